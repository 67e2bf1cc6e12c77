// The preferences window's form: its controls in creation order (which is
// also their stacking order) with their places, texts and settings, the
// keyboard order, and the controls' reactions.
#include "preferences/dlg_prefs.h"

#include "loan/loanpopups.h"
#include "platform/fixedcolour.h"
#include "platform/exceptions.h"
#include "platform/numbermask.h"
#include "platform/updownarrows.h"
#include "texts/texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyle>

namespace {

// The form is laid out in logical pixels; its text gets a size in the same
// pixels, so that a desktop with larger point sizes cannot push captions
// out of their places or cut them off.
constexpr int kFormFontPixels = 13;

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kRule(0xC6, 0xC6, 0xC6);

template<typename Control>
Control *place(Control *control, const char *name, const QRect &frame)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(frame);
    return control;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &frame, const QString &text, bool bold,
                  Qt::Alignment alignment)
{
    auto *label = place(new QLabel(parent), name, frame);
    setFixedColour(label, QPalette::WindowText, kBlack);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(false);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QCheckBox *makeCheckBox(QWidget *parent, const char *name, const QRect &frame, const QString &text)
{
    auto *box = place(new QCheckBox(parent), name, frame);
    box->setText(text);
    box->setChecked(false);
    return box;
}

QComboBox *makePopup(QWidget *parent, const char *name, const QRect &frame)
{
    auto *popup = place(new QComboBox(parent), name, frame);
    popup->setEditable(false);
    popup->setMaxVisibleItems(16);
    return popup;
}

QFrame *makeSeparator(QWidget *parent, const char *name, const QRect &frame)
{
    auto *line = place(new QFrame(parent), name, frame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    setFixedColour(line, QPalette::WindowText, kRule);
    return line;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QRect &frame, const QString &text)
{
    auto *button = place(new QPushButton(parent), name, frame);
    button->setText(text);
    button->setAutoDefault(false);
    return button;
}

// Rows added without running the pop-up's selection handling; its Opening
// then selects the row it starts on.
void fillRows(QComboBox *popup, const QList<LoanPopups::Row> &rows)
{
    const QSignalBlocker quiet(popup);
    popup->clear();
    for (const LoanPopups::Row &row : rows) {
        if (row.separator)
            popup->insertSeparator(popup->count());
        else
            popup->addItem(row.text);
    }
    popup->setCurrentIndex(-1);
}

} // namespace

void Dlg_Prefs::CreateControls()
{
    // The captions have fixed dark-on-light colours, so the window keeps the
    // style's light palette under a dark desktop theme too.
    setPalette(style()->standardPalette());
    setAutoFillBackground(true);
    QFont formFont = font();
    formFont.setPixelSize(kFormFontPixels);
    setFont(formFont);

    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment left = Qt::AlignLeft;

    m_thousands = makeCheckBox(this, "CK_UseThousandsSeparator", QRect(27, 181, 308, 20),
                               kNumbersPrefs::kUseThousandsSeparators());

    // One digit: 0 to 9 decimals.
    m_decimals = place(new QLineEdit(this), "ED_Decimals", QRect(462, 180, 29, 22));
    m_decimals->setFrame(true);
    m_decimals->setMaxLength(1);
    m_decimals->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), m_decimals));
    m_decimals->setClearButtonEnabled(false);
    m_decimals->setTextMargins(1, 0, 0, 0);
    setFixedColour(m_decimals, QPalette::Base, kWhite);
    setFixedColour(m_decimals, QPalette::Text, kBlack);

    m_arrows = place(new UpDownArrows(this), "UpDownArrows1", QRect(496, 180, 13, 23));

    m_currency = makeCheckBox(this, "CK_Currency", QRect(27, 211, 120, 20), kNumbersPrefs::kCurrency());

    // The user types any symbol or picks one of the four; what is typed is
    // never completed from the rows and never becomes a row.
    m_symbol = place(new QComboBox(this), "CB_CurrencySymbol", QRect(289, 210, 60, 22));
    m_symbol->setEditable(true);
    m_symbol->setCompleter(nullptr);
    m_symbol->setInsertPolicy(QComboBox::NoInsert);
    m_symbol->setDuplicatesEnabled(false);
    m_symbol->lineEdit()->setPlaceholderText(QString());
    m_symbol->lineEdit()->setClearButtonEnabled(false);

    m_position = makePopup(this, "Popup_SymbolPosition", QRect(358, 210, 151, 22));

    m_captionSymbol = makeLabel(this, "StaticText13", QRect(216, 212, 70, 20),
                                kNumbersPrefs::kCurrencySymbolLabel(), false, right);

    m_previewBox = place(new QGroupBox(this), "GroupBox7", QRect(177, 251, 173, 42));
    m_previewBox->setTitle(QString());
    // The preview sits inside the group box, at 188, 262 of the window.
    m_preview = makeLabel(m_previewBox, "ST_NumberPreview", QRect(188 - 177, 262 - 251, 150, 20),
                          QStringLiteral("1500"), false, Qt::AlignHCenter);

    m_captionDecimals = makeLabel(this, "StaticText15", QRect(289, 181, 169, 20),
                                  kNumbersPrefs::kDecimalsLabel(), false, right);

    m_apply = makeButton(this, "PB_Apply", QRect(424, 316, 85, 20), kStandardButtons::kApplyBtn());
    m_apply->setDefault(true);
    m_apply->setEnabled(false);

    m_captionPeriod = makeLabel(this, "StaticText1", QRect(0, 49, 155, 20), Multilingua::kPeriodLabel(), false,
                                right);
    m_captionInterestType = makeLabel(this, "StaticText2", QRect(0, 78, 155, 20),
                                      Multilingua::kInterestTypeLabel(), false, right);
    m_captionCompounding = makeLabel(this, "StaticText3", QRect(0, 107, 155, 20),
                                     Multilingua::kCompoundingLabel(), false, right);

    m_period = makePopup(this, "Popup_DefaultPeriod", QRect(158, 49, 152, 20));
    m_interestType = makePopup(this, "Popup_DefaultInterestType", QRect(158, 78, 152, 20));
    m_compounding = makePopup(this, "Popup_DefaultCompounding", QRect(158, 107, 152, 20));

    m_close = makeButton(this, "PB_Close", QRect(331, 316, 85, 20), kStandardButtons::kCloseBtn());

    m_checkUpdates = makeCheckBox(this, "CK_CheckUpdatesAtLaunch", QRect(20, 316, 305, 20),
                                  kCheckForUpdates::kCheckforUpdatesatLaunch());

    m_titleNewDocuments = makeLabel(this, "StaticText16", QRect(20, 14, 476, 20), Multilingua::kNewDocuments(),
                                    true, left);
    m_separatorNewDocuments = makeSeparator(this, "Separator1", QRect(20, 35, 489, 1));
    m_titleNumbers = makeLabel(this, "StaticText17", QRect(20, 146, 476, 20), kNumbersPrefs::kNumbers(), true,
                               left);
    m_separatorNumbers = makeSeparator(this, "Separator2", QRect(20, 167, 489, 1));

    // Keyboard order.
    QWidget *const order[] = {m_thousands, m_decimals,     m_currency,    m_symbol,
                              m_position,  m_apply,        m_period,      m_interestType,
                              m_compounding, m_close,      m_checkUpdates};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connectHandlers();
}

void Dlg_Prefs::connectHandlers()
{
    auto on = [this](auto *sender, auto signal, void (Dlg_Prefs::*handler)()) {
        connect(sender, signal, this, [this, handler] { guardEntry([&] { (this->*handler)(); }); });
    };
    on(m_thousands, &QCheckBox::toggled, &Dlg_Prefs::CK_UseThousandsSeparator_ValueChanged);
    on(m_decimals, &QLineEdit::textChanged, &Dlg_Prefs::ED_Decimals_TextChanged);
    m_decimals->installEventFilter(this);
    on(m_arrows, &UpDownArrows::upPressed, &Dlg_Prefs::UpDownArrows1_UpPressed);
    on(m_arrows, &UpDownArrows::downPressed, &Dlg_Prefs::UpDownArrows1_DownPressed);
    on(m_currency, &QCheckBox::toggled, &Dlg_Prefs::CK_Currency_ValueChanged);
    on(m_symbol, &QComboBox::editTextChanged, &Dlg_Prefs::CB_CurrencySymbol_TextChanged);
    on(m_position, &QComboBox::currentIndexChanged, &Dlg_Prefs::Popup_SymbolPosition_SelectionChanged);
    on(m_apply, &QPushButton::clicked, &Dlg_Prefs::PB_Apply_Pressed);
    on(m_period, &QComboBox::currentIndexChanged, &Dlg_Prefs::Popup_DefaultPeriod_SelectionChanged);
    on(m_interestType, &QComboBox::currentIndexChanged, &Dlg_Prefs::Popup_DefaultInterestType_SelectionChanged);
    on(m_compounding, &QComboBox::currentIndexChanged, &Dlg_Prefs::Popup_DefaultCompounding_SelectionChanged);
    on(m_close, &QPushButton::clicked, &Dlg_Prefs::PB_Close_Pressed);
    on(m_checkUpdates, &QCheckBox::toggled, &Dlg_Prefs::CK_CheckUpdatesAtLaunch_ValueChanged);

    // Return presses Apply while it is enabled, Escape presses Close: the
    // default and the cancel button of the window.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_apply->isEnabled())
                m_apply->click();
        });
    }
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, m_close, &QPushButton::click);
}

void Dlg_Prefs::openControls()
{
    // The pop-ups and the combo box get their rows here, before the
    // window's own Opening loads the stored values.
    Popup_DefaultPeriod_Opening();
    Popup_DefaultInterestType_Opening();
    Popup_DefaultCompounding_Opening();
    Popup_SymbolPosition_Opening();
    CB_CurrencySymbol_Opening();
}

// ---- Number format ---------------------------------------------------------

QString Dlg_Prefs::GenerateNumberFormat() const
{
    return PrefsValues::maskFor(numberControls());
}

void Dlg_Prefs::PreviewNumber()
{
    m_preview->setText(formatWithMask(1500.0, GenerateNumberFormat()));
    // Not compared with the stored values: any edit can be applied.
    m_apply->setEnabled(true);
}

// ---- The controls' reactions -------------------------------------------------

void Dlg_Prefs::CK_UseThousandsSeparator_ValueChanged()
{
    PreviewNumber();
}

void Dlg_Prefs::ED_Decimals_TextChanged()
{
    PreviewNumber();
}

bool Dlg_Prefs::stepDecimals(int step)
{
    const qint64 value = PrefsValues::decimalsOf(m_decimals->text());
    const qint64 next = value + step;
    if (next < 0 || next > PrefsValues::kMaxDecimals)
        return false;
    // Writing the text runs its change handling: preview and Apply.
    m_decimals->setText(QString::number(next));
    return true;
}

bool Dlg_Prefs::ED_Decimals_KeyDown(int key)
{
    int step = 0;
    if (key == Qt::Key_Up)
        step = 1;
    else if (key == Qt::Key_Down)
        step = -1;
    if (step != 0 && stepDecimals(step))
        m_decimals->setSelection(0, int(m_decimals->text().size()));
    // The field goes on with the key as usual.
    return false;
}

void Dlg_Prefs::UpDownArrows1_UpPressed()
{
    if (!stepDecimals(1))
        return;
    m_decimals->setFocus(Qt::OtherFocusReason);
    m_decimals->setSelection(0, int(m_decimals->text().size()));
    PreviewNumber();
}

void Dlg_Prefs::UpDownArrows1_DownPressed()
{
    if (!stepDecimals(-1))
        return;
    m_decimals->setFocus(Qt::OtherFocusReason);
    m_decimals->setSelection(0, int(m_decimals->text().size()));
    PreviewNumber();
}

void Dlg_Prefs::enableSymbolControls()
{
    const bool on = m_currency->isChecked();
    m_captionSymbol->setEnabled(on);
    m_symbol->setEnabled(on);
    m_position->setEnabled(on);
}

void Dlg_Prefs::CK_Currency_ValueChanged()
{
    enableSymbolControls();
    PreviewNumber();
}

void Dlg_Prefs::CB_CurrencySymbol_Opening()
{
    const QSignalBlocker quiet(m_symbol);
    // Dollar, euro, pound and yen; no row is chosen.
    for (const char16_t sign : {u'$', u'\u20AC', u'\u00A3', u'\u00A5'})
        m_symbol->addItem(QString(QChar(sign)));
    m_symbol->setCurrentIndex(-1);
    m_symbol->setEditText(QString());
}

void Dlg_Prefs::CB_CurrencySymbol_TextChanged()
{
    PreviewNumber();
}

void Dlg_Prefs::Popup_SymbolPosition_Opening()
{
    fillRows(m_position, {{kNumbersPrefs::kBeforeNumber(), 0, false}, {kNumbersPrefs::kAfterNumber(), 1, false}});
    m_position->setCurrentIndex(0);
}

void Dlg_Prefs::Popup_SymbolPosition_SelectionChanged()
{
    PreviewNumber();
}

void Dlg_Prefs::PB_Apply_Pressed()
{
    Prefs_Save();
    m_apply->setEnabled(false);
}

// The rows are the loan window's own, in its order: the stored defaults are
// row numbers that a new loan window selects in its pop-ups.
void Dlg_Prefs::Popup_DefaultPeriod_Opening()
{
    fillRows(m_period, LoanPopups::periodRows());
    m_period->setCurrentIndex(LoanPopups::kInitialPeriodRow);
}

void Dlg_Prefs::Popup_DefaultPeriod_SelectionChanged()
{
    // A separator is a divider, not a period.
    if (PrefsValues::isPeriodSeparator(m_period->currentIndex())) {
        m_period->setCurrentIndex(0);
        return;
    }
    m_apply->setEnabled(true);
}

void Dlg_Prefs::Popup_DefaultInterestType_Opening()
{
    fillRows(m_interestType, LoanPopups::interestTypeRows());
    m_interestType->setCurrentIndex(LoanPopups::kInitialInterestTypeRow);
}

void Dlg_Prefs::Popup_DefaultInterestType_SelectionChanged()
{
    m_apply->setEnabled(true);
}

void Dlg_Prefs::Popup_DefaultCompounding_Opening()
{
    fillRows(m_compounding, LoanPopups::compoundingRows());
    m_compounding->setCurrentIndex(LoanPopups::kInitialCompoundingRow);
}

void Dlg_Prefs::Popup_DefaultCompounding_SelectionChanged()
{
    if (PrefsValues::isCompoundingSeparator(m_compounding->currentIndex())) {
        m_compounding->setCurrentIndex(0);
        return;
    }
    m_apply->setEnabled(true);
}

void Dlg_Prefs::PB_Close_Pressed()
{
    close();
}

void Dlg_Prefs::CK_CheckUpdatesAtLaunch_ValueChanged()
{
    m_apply->setEnabled(true);
}
