/*
 * Builds the export options dialog at fixed positions and keeps the application's export
 * preferences in step with its radio buttons and delimiter pop-up. The constructor lays out the
 * form, creates the controls and connects the handlers. Only then do the Opening steps run, which
 * reset Prefs_ExportFormat to xls and Prefs_ExportDelimiter to TAB. Every handler runs inside
 * guardEntry. Export and Cancel record the answer in Transfer_Bool_Data before closing, and reject
 * sends Escape through Cancel.
 */
#include "reports/dlg_exportformat.h"

#include "app/mainapp.h"
#include "platform/exceptions.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// A guarded pointer that turns null when the caller deletes the dialog, so the next instance()
// builds a fresh one and resets the preferences again.
QPointer<Dlg_ExportFormat> Dlg_ExportFormat::s_open;

namespace {

// The form is laid out in logical pixels; its text gets a size in the same
// pixels, as the loan window's form does, so that a large desktop font
// cannot push the captions out of their places.
constexpr int kFormFontPixels = 13;

// Takes out every period, so a caption such as "Text..." becomes "Text".
QString withoutPeriods(QString caption)
{
    caption.remove(QLatin1Char('.'));
    return caption;
}

} // namespace

Dlg_ExportFormat *Dlg_ExportFormat::instance(QWidget *over)
{
    // A dialog that is still alive is handed back as it is; `over` is used only when a new one is
    // built.
    if (!s_open)
        s_open = new Dlg_ExportFormat(over);
    return s_open;
}

Dlg_ExportFormat::Dlg_ExportFormat(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Dlg_ExportFormat"));
    // The font is set before the controls exist, so every control picks up the fixed pixel size.
    Layout();
    CreateControls();
    connectHandlers();
    // The Opening steps run after the handlers are connected. Their only control change sets the
    // pop-up to index 0, which it already holds, so no handler runs and the preferences are
    // written here directly.
    Radio_Excel_Opening();
    Radio_PlainText_Opening();
    Radio_HTML_Opening();
    Popup_Delimiter_Opening();
    Event_Opening();
}

Dlg_ExportFormat::~Dlg_ExportFormat() = default;

void Dlg_ExportFormat::Layout()
{
    setWindowTitle(Multilingua::kFormat());
    // A fixed form without a close box: it is left through its buttons
    // (or Escape).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kWidth, kHeight);
    setSizeGripEnabled(false);
    // Keeps the inherited font's family and fixes only its pixel size.
    QFont formFont = font();
    formFont.setPixelSize(kFormFontPixels);
    setFont(formFont);
}

void Dlg_ExportFormat::CreateControls()
{
    // Positions are the form's, in the window's content coordinates; the
    // radio buttons sit inside the group box, so theirs are taken relative
    // to it.
    const QPoint groupOrigin(14, 13);
    m_group = new QGroupBox(kStandardButtons::kExportBtn(), this);
    m_group->setObjectName(QStringLiteral("GroupBox1"));
    m_group->setGeometry(QRect(groupOrigin, QSize(281, 126)));

    // Converts each form position to the group's own coordinates; Excel's form point (33, 42)
    // becomes (19, 29) inside the group.
    auto radio = [this, groupOrigin](const char *name, const QString &text, int top) {
        auto *button = new QRadioButton(text, m_group);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(QRect(QPoint(33, top) - groupOrigin, QSize(251, 20)));
        return button;
    };
    m_excel = radio("Radio_Excel", Multilingua::kAsExcelSheet(), 42);
    // This is checked before connectHandlers runs, so it starts no Radio_Excel_ValueChanged.
    m_excel->setChecked(true);
    m_plainText = radio("Radio_PlainText", Multilingua::kAsText(), 72);
    m_html = radio("Radio_HTML", Multilingua::kAsHTML(), 102);

    m_export = new QPushButton(kStandardButtons::kExportBtn(), this);
    m_export->setObjectName(QStringLiteral("Push_Export"));
    m_export->setGeometry(205, 187, 90, 20);
    // Return presses Export wherever the focus is.
    m_export->setAutoDefault(false);
    m_export->setDefault(true);

    m_cancel = new QPushButton(kStandardButtons::kCancelBtn(), this);
    m_cancel->setObjectName(QStringLiteral("Push_Cancel"));
    m_cancel->setGeometry(101, 187, 92, 20);
    m_cancel->setAutoDefault(false);

    m_delimiterLabel = new QLabel(Multilingua::kFieldDelimiter(), this);
    m_delimiterLabel->setObjectName(QStringLiteral("ST_Delimiter"));
    m_delimiterLabel->setGeometry(2, 151, 173, 20);
    m_delimiterLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_delimiterLabel->setTextFormat(Qt::PlainText);
    m_delimiterLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    // The label and the pop-up start disabled because the checked spreadsheet format takes no
    // delimiter; enableDelimiter switches the two together.
    m_delimiterLabel->setEnabled(false);

    m_delimiter = new QComboBox(this);
    m_delimiter->setObjectName(QStringLiteral("Popup_Delimiter"));
    m_delimiter->setGeometry(180, 151, 115, 19);
    // The rows come as one text, separated by carriage returns.
    const QString rows = GenericStrings::kDelTab() + QChar(13) + GenericStrings::kDelComma()
        + QChar(13) + GenericStrings::kDelColon() + QChar(13) + GenericStrings::kDelSemicolon();
    // The row order must match delimiterOfRow: 0 TAB, 1 comma, 2 colon, 3 semicolon.
    m_delimiter->addItems(rows.split(QChar(13)));
    m_delimiter->setCurrentIndex(0);
    m_delimiter->setEnabled(false);
    m_delimiterLabel->setBuddy(m_delimiter);

    // Keyboard order: the format buttons, Export, Cancel, the pop-up.
    setTabOrder(m_excel, m_export);
    setTabOrder(m_export, m_cancel);
    setTabOrder(m_cancel, m_delimiter);
}

void Dlg_ExportFormat::connectHandlers()
{
    // Connected after the form's settings, so that these run no handler.
    auto onSelected = [this](QRadioButton *button, void (Dlg_ExportFormat::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
            // toggled also fires for the button that loses the check. Only the newly checked one
            // runs its handler, so each change of format runs a single handler.
            if (checked)
                guardEntry([&] { (this->*handler)(); });
        });
    };
    onSelected(m_excel, &Dlg_ExportFormat::Radio_Excel_ValueChanged);
    onSelected(m_plainText, &Dlg_ExportFormat::Radio_PlainText_ValueChanged);
    onSelected(m_html, &Dlg_ExportFormat::Radio_HTML_ValueChanged);
    connect(m_export, &QPushButton::clicked, this, [this] { guardEntry([&] { Push_Export_Pressed(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { guardEntry([&] { Push_Cancel_Pressed(); }); });
    connect(m_delimiter, &QComboBox::currentIndexChanged, this,
            [this] { guardEntry([&] { Popup_Delimiter_SelectionChanged(); }); });
}

QString Dlg_ExportFormat::delimiterOfRow(int row)
{
    switch (row) {
    // An unknown row, such as -1 from an empty pop-up, gives an empty string, and the callers then
    // leave the delimiter as it was.
    case 0: return QStringLiteral("\t");
    case 1: return QStringLiteral(",");
    case 2: return QStringLiteral(":");
    case 3: return QStringLiteral(";");
    default: return QString();
    }
}

void Dlg_ExportFormat::enableDelimiter(bool enabled)
{
    m_delimiter->setEnabled(enabled);
    m_delimiterLabel->setEnabled(enabled);
}

void Dlg_ExportFormat::Radio_Excel_Opening()
{
    // Matches the checked Excel button; Popup_Delimiter_Opening resets the delimiter.
    App()->Prefs_ExportFormat = QStringLiteral("xls");
    m_excel->setText(withoutPeriods(m_excel->text()));
}

void Dlg_ExportFormat::Radio_PlainText_Opening()
{
    m_plainText->setText(withoutPeriods(m_plainText->text()));
}

void Dlg_ExportFormat::Radio_HTML_Opening()
{
    m_html->setText(withoutPeriods(m_html->text()));
}

void Dlg_ExportFormat::Popup_Delimiter_Opening()
{
    m_delimiter->setCurrentIndex(0);
    App()->Prefs_ExportDelimiter = QStringLiteral("\t");
}

void Dlg_ExportFormat::Event_Opening()
{
    moToolbox::Interface_SetButtonHeight(m_export);
    moToolbox::Interface_SetButtonHeight(m_cancel);
}

void Dlg_ExportFormat::Radio_Excel_ValueChanged()
{
    Main *app = App();
    app->Prefs_ExportFormat = QStringLiteral("xls");
    // Spreadsheet and HTML both put the delimiter back to TAB, whatever the pop-up shows.
    app->Prefs_ExportDelimiter = QStringLiteral("\t");
    enableDelimiter(false);
}

void Dlg_ExportFormat::Radio_HTML_ValueChanged()
{
    Main *app = App();
    app->Prefs_ExportFormat = QStringLiteral("html");
    app->Prefs_ExportDelimiter = QStringLiteral("\t");
    enableDelimiter(false);
}

void Dlg_ExportFormat::Radio_PlainText_ValueChanged()
{
    Main *app = App();
    app->Prefs_ExportFormat = QStringLiteral("txt");
    // The pop-up keeps the row the user left while other formats were chosen, so going back to
    // plain text restores that delimiter.
    const QString delimiter = delimiterOfRow(m_delimiter->currentIndex());
    if (!delimiter.isEmpty())
        app->Prefs_ExportDelimiter = delimiter;
    enableDelimiter(true);
}

void Dlg_ExportFormat::Popup_Delimiter_SelectionChanged()
{
    // Only the user changes the row, and the user can reach the pop-up only while plain text is
    // chosen.
    const QString delimiter = delimiterOfRow(m_delimiter->currentIndex());
    if (!delimiter.isEmpty())
        App()->Prefs_ExportDelimiter = delimiter;
}

void Dlg_ExportFormat::Push_Export_Pressed()
{
    // Set before done(), so the caller finds the answer once the modal run returns.
    App()->Transfer_Bool_Data = true;
    done(Accepted);
}

void Dlg_ExportFormat::Push_Cancel_Pressed()
{
    App()->Transfer_Bool_Data = false;
    done(Rejected);
}

void Dlg_ExportFormat::reject()
{
    // Escape and the window's close thus leave Transfer_Bool_Data false, as the Cancel button
    // does.
    guardEntry([&] { Push_Cancel_Pressed(); });
}
