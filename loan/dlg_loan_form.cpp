// The loan window's form: its 28 controls in creation order (which is also
// the keyboard's tab order), with their places on the content area, the
// window edges they keep their distance to, fonts, colours and texts, and
// the rows the pop-ups start with.
#include "loan/dlg_loan.h"

#include "loan/loanpopups.h"
#include "loan/numberfields.h"
#include "loan/resultsgrid.h"
#include "loan/schedulemodel.h"
#include "loan/scheduleview.h"
#include "menus/toolbar_main.h"
#include "platform/anchors.h"
#include "platform/busywheel.h"
#include "platform/exceptions.h"
#include "platform/fixedcolour.h"
#include "platform/picturecanvas.h"
#include "texts/texts.h"

#include <QComboBox>
#include <QStyle>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QValidator>

namespace {

using Anchors::LockBottom;
using Anchors::LockLeft;
using Anchors::LockRight;
using Anchors::LockTop;

const Anchors::Locks kLeftTop = LockLeft | LockTop;

// The form is laid out in logical pixels for a small system font; its text
// gets a size in the same pixels, so that a desktop with larger point
// sizes cannot push captions out of their places.
constexpr int kFormFontPixels = 11;

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kStatusText(0x4C, 0x4C, 0x4C);

QLineEdit *makeField(QWidget *area, const char *name)
{
    auto *field = new QLineEdit(area);
    field->setObjectName(QString::fromLatin1(name));
    // White with black text in light and dark desktop themes alike.
    setFixedColour(field, QPalette::Base, kWhite);
    setFixedColour(field, QPalette::Text, kBlack);
    field->setFrame(true);
    field->setClearButtonEnabled(false);
    field->setTextMargins(1, 0, 1, 0);
    return field;
}

// The four number fields take what NumberFields::cleanInput keeps, typed,
// pasted or dropped: a change it refuses leaves the field as it was.
class NumberFieldValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override
    {
        int cursor = position;
        const std::optional<QString> kept = NumberFields::cleanInput(input, QLocale(), &cursor);
        if (!kept)
            return Invalid;
        input = *kept;
        position = cursor;
        return Acceptable;
    }
};

QLineEdit *makeNumberField(QWidget *area, const char *name)
{
    QLineEdit *field = makeField(area, name);
    field->setValidator(new NumberFieldValidator(field));
    return field;
}

QComboBox *makePopup(QWidget *area, const char *name)
{
    auto *popup = new QComboBox(area);
    popup->setObjectName(QString::fromLatin1(name));
    popup->setEditable(false);
    popup->setMaxVisibleItems(16);
    // A click opens the list without taking the keyboard focus from the
    // field the user typed in (which decides what Compute solves); the
    // keyboard still reaches the pop-up with Tab.
    popup->setFocusPolicy(Qt::TabFocus);
    return popup;
}

QLabel *makeLabel(QWidget *area, const char *name, const QString &text, bool bold, Qt::Alignment alignment)
{
    auto *label = new QLabel(area);
    label->setObjectName(QString::fromLatin1(name));
    setFixedColour(label, QPalette::WindowText, kBlack);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QFrame *makeSeparator(QWidget *area, const char *name)
{
    auto *line = new QFrame(area);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void fillRows(QComboBox *popup, const QList<LoanPopups::Row> &rows)
{
    const QSignalBlocker quiet(popup);
    popup->clear();
    for (const LoanPopups::Row &row : rows) {
        if (row.separator)
            popup->insertSeparator(popup->count());
        else
            popup->addItem(row.text, row.value);
    }
    popup->setCurrentIndex(-1);
}

} // namespace

void Dlg_Loan::CreateControls()
{
    m_area = new AnchoredArea(QSize(kFormWidth, kFormHeight), this);
    m_area->setObjectName(QStringLiteral("ContentArea"));
    // The form's captions and fields have fixed dark-on-light colours, so the
    // form keeps the style's light palette under a dark desktop theme too;
    // the menu bar and the toolbar follow the desktop.
    m_area->setPalette(m_area->style()->standardPalette());
    m_area->setAutoFillBackground(true);
    QFont formFont = m_area->font();
    formFont.setPixelSize(kFormFontPixels);
    m_area->setFont(formFont);
    setCentralWidget(m_area);
    AnchoredArea *area = m_area;

    m_amount = makeNumberField(area, "ImportePrestadoField");
    area->anchor(m_amount, QRect(78, 31, 90, 20), kLeftTop);
    m_years = makeNumberField(area, "AnosField");
    area->anchor(m_years, QRect(243, 31, 50, 20), kLeftTop);
    m_period = makePopup(area, "Popup_Period");
    area->anchor(m_period, QRect(399, 33, 128, 18), kLeftTop);
    m_rate = makeNumberField(area, "InteresField");
    area->anchor(m_rate, QRect(78, 61, 50, 20), kLeftTop);
    m_interestType = makePopup(area, "Popup_InterestType");
    area->anchor(m_interestType, QRect(150, 61, 116, 18), kLeftTop);
    m_compounding = makePopup(area, "Popup_Compounding");
    area->anchor(m_compounding, QRect(399, 61, 128, 20), kLeftTop);

    // The start day and year take digits only: two and four of them.
    m_startDay = makeField(area, "ED_StartDay");
    m_startDay->setMaxLength(2);
    m_startDay->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), m_startDay));
    area->anchor(m_startDay, QRect(79, 90, 24, 20), kLeftTop);
    m_startMonth = makePopup(area, "Popup_StartMonth");
    area->anchor(m_startMonth, QRect(110, 90, 100, 21), kLeftTop);
    m_startYear = makeField(area, "ED_StartYear");
    m_startYear->setMaxLength(4);
    m_startYear->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_startYear));
    area->anchor(m_startYear, QRect(216, 90, 40, 20), kLeftTop);

    // The payment timing is never shown: payments fall at the end of each
    // period.
    m_timing = makePopup(area, "Popup_StartOrEnd");
    area->anchor(m_timing, QRect(261, 90, 90, 20), kLeftTop);
    m_timing->setVisible(false);
    m_timing->setFocusPolicy(Qt::NoFocus);

    m_instalment = makeNumberField(area, "ImportePlazoField");
    area->anchor(m_instalment, QRect(446, 90, 80, 20), kLeftTop);

    m_results = new ResultsGrid(area);
    m_results->setObjectName(QStringLiteral("LB_Results"));
    area->anchor(m_results, QRect(14, 118, 512, 55), kLeftTop);

    m_schedule = new ScheduleModel(this);
    m_schedule->setObjectName(QStringLiteral("ScheduleModel"));
    m_payments = new ScheduleView(area);
    m_payments->setObjectName(QStringLiteral("LB_Payments"));
    m_payments->setScheduleModel(m_schedule);
    area->anchor(m_payments, QRect(14, 183, 512, 332), LockLeft | LockTop | LockRight | LockBottom);

    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment natural = Qt::AlignLeft;
    m_captionAmount = makeLabel(area, "StaticText1", Multilingua::kAmountLabel(), true, right);
    area->anchor(m_captionAmount, QRect(6, 34, 69, 16), kLeftTop);
    m_captionRate = makeLabel(area, "StaticText2", Multilingua::kInterestLabel(), true, right);
    area->anchor(m_captionRate, QRect(6, 64, 69, 15), kLeftTop);
    m_captionYears = makeLabel(area, "StaticText3", Multilingua::kLoanLengthLabel(), true, right);
    area->anchor(m_captionYears, QRect(172, 34, 66, 16), kLeftTop);
    m_captionPeriod = makeLabel(area, "StaticText4", Multilingua::kPeriodLabel(), true, right);
    area->anchor(m_captionPeriod, QRect(334, 34, 60, 16), kLeftTop);
    m_captionInstalment = makeLabel(area, "StaticText6", Multilingua::kRepaymentLabel(), true, right);
    area->anchor(m_captionInstalment, QRect(324, 90, 118, 20), kLeftTop);
    m_captionStart = makeLabel(area, "StaticText12", Multilingua::kStartLabel(), true, right);
    area->anchor(m_captionStart, QRect(9, 90, 66, 20), kLeftTop);
    m_captionCompounding = makeLabel(area, "StaticText13", Multilingua::kCompoundingLabel(), true, right);
    area->anchor(m_captionCompounding, QRect(268, 60, 127, 20), kLeftTop);
    m_unitYears = makeLabel(area, "StaticText11", Multilingua::kYears(), false, natural);
    area->anchor(m_unitYears, QRect(296, 34, 43, 16), kLeftTop);
    m_unitPercent = makeLabel(area, "StaticText15", QStringLiteral("%"), false, natural);
    area->anchor(m_unitPercent, QRect(132, 62, 16, 20), kLeftTop);

    m_wheel = new BusyWheel(area);
    m_wheel->setObjectName(QStringLiteral("ProgressWheel1"));
    area->anchor(m_wheel, QRect(519, 4, 16, 16), LockTop | LockRight);
    m_wheel->setVisible(false);

    // One pixel past each side, so the line runs from edge to edge.
    m_separator = makeSeparator(area, "Separator1");
    area->anchor(m_separator, QRect(-1, 22, 542, 4), LockLeft | LockTop | LockRight);

    m_status = makeLabel(area, "ST_Status", QStringLiteral("-"), false, natural);
    setFixedColour(m_status, QPalette::WindowText, kStatusText);
    area->anchor(m_status, QRect(25, 4, 482, 16), kLeftTop);

    m_statusIcon = new PictureCanvas(area);
    m_statusIcon->setObjectName(QStringLiteral("CV_Status"));
    area->anchor(m_statusIcon, QRect(4, 3, 16, 16), kLeftTop);

    // Lies outside the visible form and is never shown.
    m_toolbarSeparator = makeSeparator(area, "ToolbarSeparator");
    area->anchor(m_toolbarSeparator, QRect(955, -27, 40, 21), kLeftTop);
    m_toolbarSeparator->setVisible(false);

    // Keyboard order: the creation order of the controls that take the focus.
    QWidget *const order[] = {m_amount,    m_years,      m_period,     m_rate,      m_interestType,
                              m_compounding, m_startDay, m_startMonth, m_startYear, m_instalment,
                              m_results,   m_payments};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Reactions of the fields and pop-ups.
    for (QLineEdit *field : {m_amount, m_years, m_rate, m_startDay, m_startYear, m_instalment})
        field->installEventFilter(this);
    for (QComboBox *popup : {m_period, m_interestType, m_compounding, m_startMonth, m_timing}) {
        connect(popup, &QComboBox::currentIndexChanged, this,
                [this, popup] { guardEntry([&] { popupSelectionChanged(popup); }); });
    }

    // The controls' own openings, before the window's.
    Popup_Period_Opening();
    Popup_InterestType_Opening();
    Popup_Compounding_Opening();
    Popup_StartMonth_Opening();
    Popup_StartOrEnd_Opening();
    LB_Results_Opening();
    LB_Payments_Opening();
    StaticText4_Opening();
}

void Dlg_Loan::StaticText4_Opening()
{
    // The German caption of the payment frequency has a word of its own.
    if (Version::kLanguageCode() == QLatin1String("DE"))
        m_captionPeriod->setText(QStringLiteral("Tilgung"));
}

void Dlg_Loan::LB_Results_Opening()
{
    // The grid aligns its labels and figures itself (ResultsGrid).
}

void Dlg_Loan::LB_Payments_Opening()
{
    const QString headings[] = {
        QStringLiteral("#/#"),       Dates::kDate(),          Multilingua::kAmortization(),
        Multilingua::kInterest(),    Multilingua::kRepayment(), Multilingua::kBalance(),
        Multilingua::kInterest(),
    };
    for (int c = 0; c < ScheduleModel::ColumnCount; ++c)
        m_schedule->setHeaderData(c, Qt::Horizontal, headings[c]);
}

void Dlg_Loan::Popup_Period_Opening()
{
    fillRows(m_period, LoanPopups::periodRows());
    selectPopupRow(m_period, LoanPopups::kInitialPeriodRow);
}

void Dlg_Loan::Popup_Compounding_Opening()
{
    fillRows(m_compounding, LoanPopups::compoundingRows());
    selectPopupRow(m_compounding, LoanPopups::kInitialCompoundingRow);
}

void Dlg_Loan::Popup_InterestType_Opening()
{
    fillRows(m_interestType, LoanPopups::interestTypeRows());
    selectPopupRow(m_interestType, LoanPopups::kInitialInterestTypeRow);
}

void Dlg_Loan::Popup_StartMonth_Opening()
{
    // No month yet: the window's opening selects the current one.
    fillRows(m_startMonth, LoanPopups::monthRows());
}

void Dlg_Loan::Popup_StartOrEnd_Opening()
{
    fillRows(m_timing, LoanPopups::timingRows());
    selectPopupRow(m_timing, LoanPopups::kEndingRow);
}
