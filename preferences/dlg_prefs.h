#pragma once

#include "preferences/prefsvalues.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UpDownArrows;

// The preferences window: the defaults for new loan documents, the number
// format of amounts (with a preview of 1500 in it) and the update check at
// launch. One shared, modeless window, opened from a loan window; its
// controls are the working copy of the values until Apply hands them to
// the application object, which stores them. Nothing is sent to the loan
// windows: each takes the number format when it is next activated, and
// the defaults apply to windows opened later and to Clear.
//
// It has no menu bar: File > Close and Edit > Select All reach it by their
// shortcuts, through the command routing. Return presses Apply while it is
// enabled, Escape presses Close.
//
// The code is split by job: dlg_prefs.cpp (the one window, opening,
// loading, applying, commands) and dlg_prefs_form.cpp (the controls and
// their reactions); the values themselves are PrefsValues.
class Dlg_Prefs : public QWidget
{
    Q_OBJECT

public:
    // The size of the window's content, fixed.
    static constexpr int kContentWidth = 529;
    static constexpr int kContentHeight = 356;

    // The one preferences window: while one is open that very window,
    // untouched (unapplied edits and Apply's state stay); otherwise a new
    // one, built from the form, loaded from the preferences and shown.
    static Dlg_Prefs *instance();
    // The open preferences window, or nullptr.
    static Dlg_Prefs *openWindow();

    // Shows the window and brings it to the front.
    void Show();

    // ---- Controls, by name ---------------------------------------------
    QLabel *StaticText16() const { return m_titleNewDocuments; }
    QFrame *Separator1() const { return m_separatorNewDocuments; }
    QLabel *StaticText1() const { return m_captionPeriod; }
    QComboBox *Popup_DefaultPeriod() const { return m_period; }
    QLabel *StaticText2() const { return m_captionInterestType; }
    QComboBox *Popup_DefaultInterestType() const { return m_interestType; }
    QLabel *StaticText3() const { return m_captionCompounding; }
    QComboBox *Popup_DefaultCompounding() const { return m_compounding; }
    QLabel *StaticText17() const { return m_titleNumbers; }
    QFrame *Separator2() const { return m_separatorNumbers; }
    QCheckBox *CK_UseThousandsSeparator() const { return m_thousands; }
    QLabel *StaticText15() const { return m_captionDecimals; }
    QLineEdit *ED_Decimals() const { return m_decimals; }
    UpDownArrows *UpDownArrows1() const { return m_arrows; }
    QCheckBox *CK_Currency() const { return m_currency; }
    QLabel *StaticText13() const { return m_captionSymbol; }
    QComboBox *CB_CurrencySymbol() const { return m_symbol; }
    QComboBox *Popup_SymbolPosition() const { return m_position; }
    QGroupBox *GroupBox7() const { return m_previewBox; }
    QLabel *ST_NumberPreview() const { return m_preview; }
    QCheckBox *CK_CheckUpdatesAtLaunch() const { return m_checkUpdates; }
    QPushButton *PB_Close() const { return m_close; }
    QPushButton *PB_Apply() const { return m_apply; }

    // ---- Number format ----------------------------------------------------
    // The mask the number controls stand for, as they are now; the same
    // that Main::Interface_GenerateNumberFormat gives once Apply stored them.
    QString GenerateNumberFormat() const;
    // 1500 through that mask into the preview; enables Apply.
    void PreviewNumber();

    // ---- Loading and applying -----------------------------------------------
    // The nine stored values into the controls.
    void Prefs_Populate();
    // The controls into the application object's preferences, then the
    // preferences file written.
    void Prefs_Save();

    // ---- Commands -------------------------------------------------------------
    void Event_MenuBarSelected();
    bool _FileClose_Action();
    bool _EditSelectAllMenu_Action();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Dlg_Prefs();

    void Layout();
    void CreateControls();
    void connectHandlers();
    void openControls();
    void AddMenuHandlers();
    void Event_Opening();
    PrefsValues::NumberControls numberControls() const;

    // Handlers of the controls (dlg_prefs_form.cpp).
    void CK_UseThousandsSeparator_ValueChanged();
    void ED_Decimals_TextChanged();
    bool ED_Decimals_KeyDown(int key);
    void UpDownArrows1_UpPressed();
    void UpDownArrows1_DownPressed();
    void CK_Currency_ValueChanged();
    void CB_CurrencySymbol_Opening();
    void CB_CurrencySymbol_TextChanged();
    void Popup_SymbolPosition_Opening();
    void Popup_SymbolPosition_SelectionChanged();
    void PB_Apply_Pressed();
    void Popup_DefaultPeriod_Opening();
    void Popup_DefaultPeriod_SelectionChanged();
    void Popup_DefaultInterestType_Opening();
    void Popup_DefaultInterestType_SelectionChanged();
    void Popup_DefaultCompounding_Opening();
    void Popup_DefaultCompounding_SelectionChanged();
    void PB_Close_Pressed();
    void CK_CheckUpdatesAtLaunch_ValueChanged();

    // The decimals field stepped by one within 0 ... 9; answers whether the
    // value changed.
    bool stepDecimals(int step);
    // The symbol label, combo box and position pop-up follow the Currency
    // check box.
    void enableSymbolControls();

    QLabel *m_titleNewDocuments = nullptr;
    QFrame *m_separatorNewDocuments = nullptr;
    QLabel *m_captionPeriod = nullptr;
    QComboBox *m_period = nullptr;
    QLabel *m_captionInterestType = nullptr;
    QComboBox *m_interestType = nullptr;
    QLabel *m_captionCompounding = nullptr;
    QComboBox *m_compounding = nullptr;
    QLabel *m_titleNumbers = nullptr;
    QFrame *m_separatorNumbers = nullptr;
    QCheckBox *m_thousands = nullptr;
    QLabel *m_captionDecimals = nullptr;
    QLineEdit *m_decimals = nullptr;
    UpDownArrows *m_arrows = nullptr;
    QCheckBox *m_currency = nullptr;
    QLabel *m_captionSymbol = nullptr;
    QComboBox *m_symbol = nullptr;
    QComboBox *m_position = nullptr;
    QGroupBox *m_previewBox = nullptr;
    QLabel *m_preview = nullptr;
    QCheckBox *m_checkUpdates = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_apply = nullptr;
};
