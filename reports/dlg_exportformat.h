#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The export options dialog: the format of the export that the loan
// window's Export button runs (spreadsheet, plain text or HTML) and, for
// plain text, the field delimiter. It exports nothing itself: as the user
// works it, it writes the format and the delimiter into
// Main::Prefs_ExportFormat and Main::Prefs_ExportDelimiter, and on closing
// Main::Transfer_Bool_Data says which button closed it (true Export,
// false Cancel, Escape or closing the window). Every opening starts from the
// spreadsheet format and the TAB delimiter.
class Dlg_ExportFormat : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kWidth = 310;
    static constexpr int kHeight = 227;

    // The open dialog, or a new one shown over `over` (the loan window
    // whose Export button was pressed). The caller runs it modally through
    // the interaction seam and deletes it afterwards.
    static Dlg_ExportFormat *instance(QWidget *over = nullptr);
    ~Dlg_ExportFormat() override;

    QGroupBox *GroupBox1() const { return m_group; }
    QRadioButton *Radio_Excel() const { return m_excel; }
    QRadioButton *Radio_PlainText() const { return m_plainText; }
    QRadioButton *Radio_HTML() const { return m_html; }
    QPushButton *Push_Export() const { return m_export; }
    QPushButton *Push_Cancel() const { return m_cancel; }
    QLabel *ST_Delimiter() const { return m_delimiterLabel; }
    QComboBox *Popup_Delimiter() const { return m_delimiter; }

    // The delimiter of a row of the pop-up: 0 TAB, 1 ",", 2 ":", 3 ";";
    // nothing for any other row.
    static QString delimiterOfRow(int row);

    // Escape and closing the window answer as Cancel does.
    void reject() override;

private:
    explicit Dlg_ExportFormat(QWidget *parent);

    void Layout();
    void CreateControls();
    void connectHandlers();

    void Radio_Excel_Opening();
    void Radio_Excel_ValueChanged();
    void Radio_PlainText_ValueChanged();
    void Radio_PlainText_Opening();
    void Radio_HTML_ValueChanged();
    void Radio_HTML_Opening();
    void Push_Export_Pressed();
    void Push_Cancel_Pressed();
    void Popup_Delimiter_Opening();
    void Popup_Delimiter_SelectionChanged();
    void Event_Opening();

    void enableDelimiter(bool enabled);

    QGroupBox *m_group = nullptr;
    QRadioButton *m_excel = nullptr;
    QRadioButton *m_plainText = nullptr;
    QRadioButton *m_html = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_delimiterLabel = nullptr;
    QComboBox *m_delimiter = nullptr;

    static QPointer<Dlg_ExportFormat> s_open;
};
