// The new-ticket sheet: its form, the Send rule, the submission and Cancel.
// What these do without widgets lives in ticketform.h.
#include "support/dlg_newticket.h"

#include "platform/exceptions.h"
#include "support/formsending.h"
#include "support/reviewform.h"
#include "support/supportservice.h"
#include "support/ticketform.h"
#include "support/webforms.h"
#include "support/whiteboxes.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>

int Dlg_NewTicket::SubmitTimeoutMs = 10000;

namespace {

// Laid out in logical pixels, with text sized in the same pixels.
constexpr int kSystemFontPixels = 13;
constexpr int kButtonTop = 565;
constexpr int kButtonHeight = 20;

QPointer<Dlg_NewTicket> &theSheet()
{
    static QPointer<Dlg_NewTicket> sheet;
    return sheet;
}

QLineEdit *makeField(QWidget *sheet, const char *name, const QString &hint, const QRect &place)
{
    auto *field = new QLineEdit(sheet);
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(hint);
    field->setFrame(true);
    WhiteBoxes::makeWhite(field);
    field->setGeometry(place);
    return field;
}

} // namespace

Dlg_NewTicket *Dlg_NewTicket::instance(QWidget *parent)
{
    QPointer<Dlg_NewTicket> &sheet = theSheet();
    if (!sheet) {
        sheet = new Dlg_NewTicket(parent);
        sheet->Popup_Severity_Opening();
        sheet->Event_Opening();
    }
    return sheet;
}

Dlg_NewTicket::Dlg_NewTicket(QWidget *parent)
    : QDialog(parent)
{
    Layout();
    CreateControls();
}

Dlg_NewTicket::~Dlg_NewTicket()
{
    if (theSheet() == this)
        theSheet() = nullptr;
}

void Dlg_NewTicket::Layout()
{
    setObjectName(QStringLiteral("Dlg_NewTicket"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Modal to the support window alone: the loan windows stay usable.
    setWindowModality(Qt::WindowModal);
    // Other desktops show this form as a sheet without a title bar; here
    // its title bar says what it is for.
    setWindowTitle(StandardMenus::kHelpSupportMenu());
    QFont font = this->font();
    font.setPixelSize(kSystemFontPixels);
    setFont(font);
    resize(kWidth, kHeight);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setMaximumSize(32000, 32000);
    setSizeGripEnabled(false);
}

void Dlg_NewTicket::CreateControls()
{
    m_name = makeField(this, "ED_Name", GenericStrings::kYourName(), QRect(20, 20, 240, 22));
    m_email = makeField(this, "ED_Email", GenericStrings::kEmailAddress(), QRect(272, 20, 240, 22));
    m_subject = makeField(this, "ED_Subject", GenericStrings::kSubject(), QRect(20, 86, 492, 22));

    m_separator = new QFrame(this);
    m_separator->setObjectName(QStringLiteral("Separator1"));
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);
    m_separator->setFocusPolicy(Qt::NoFocus);
    m_separator->setGeometry(20, 124, 492, 4);

    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("ED_Message"));
    m_message->setGeometry(20, 143, 492, 402);
    m_message->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_message->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_message->setTabChangesFocus(true);
    WhiteBoxes::makeWhite(m_message);

    m_submit = new QPushButton(kStandardButtons::kSendBtn(), this);
    m_submit->setObjectName(QStringLiteral("PB_Submit"));
    m_submit->setAutoDefault(false);
    m_submit->setDefault(true);
    m_submit->setEnabled(false);
    connect(m_submit, &QPushButton::clicked, this, [this] { guardEntry([this] { PB_Submit_Pressed(); }); });

    m_cancel = new QPushButton(kStandardButtons::kCancelBtn(), this);
    m_cancel->setObjectName(QStringLiteral("PB_Cancel"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { guardEntry([this] { PB_Cancel_Pressed(); }); });

    m_ticketSubmit = new QObject(this);
    m_ticketSubmit->setObjectName(QStringLiteral("TicketSubmit"));

    m_severity = new QComboBox(this);
    m_severity->setObjectName(QStringLiteral("Popup_Severity"));
    m_severity->setGeometry(20, 54, 492, 20);
    m_severity->setEditable(false);

    for (QLineEdit *field : {m_name, m_email, m_subject})
        connect(field, &QLineEdit::textChanged, this, [this] { guardEntry([this] { EnableSubmitButton(); }); });
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] { guardEntry([this] { EnableSubmitButton(); }); });
    connect(m_severity, &QComboBox::currentIndexChanged, this,
            [this] { guardEntry([this] { EnableSubmitButton(); }); });

    // Name, e-mail, subject, message, Send, Cancel, and the category last
    // although it stands between the e-mail and the subject.
    setTabOrder(m_name, m_email);
    setTabOrder(m_email, m_subject);
    setTabOrder(m_subject, m_message);
    setTabOrder(m_message, m_submit);
    setTabOrder(m_submit, m_cancel);
    setTabOrder(m_cancel, m_severity);
}

void Dlg_NewTicket::Popup_Severity_Opening()
{
    for (const TicketForm::Category &category : TicketForm::categories())
        m_severity->addItem(category.label, category.tag);
    m_severity->setCurrentIndex(TicketForm::kInitialCategory);
}

void Dlg_NewTicket::Event_Opening()
{
    // Each button as wide as its caption needs, Send at the right margin
    // and Cancel beside it.
    auto measure = [](const QPushButton *button) {
        return qint64(std::trunc(QFontMetricsF(button->font()).horizontalAdvance(button->text())));
    };
    const ReviewForm::ButtonPlaces places = ReviewForm::bottomButtons(width(), measure(m_submit), measure(m_cancel));
    m_submit->setGeometry(places.submitLeft, kButtonTop, places.submitWidth, kButtonHeight);
    m_cancel->setGeometry(places.cancelLeft, kButtonTop, places.cancelWidth, kButtonHeight);
    m_name->setFocus(Qt::OtherFocusReason);
}

QString Dlg_NewTicket::GetSystemName() const
{
    return TicketForm::systemField();
}

QString Dlg_NewTicket::GetBoundary() const
{
    return WebForms::makeBoundary();
}

void Dlg_NewTicket::EnableSubmitButton()
{
    m_submit->setEnabled(TicketForm::sendEnabled(m_severity->currentIndex(), m_name->text(), m_email->text(),
                                                 m_subject->text(), m_message->toPlainText()));
}

void Dlg_NewTicket::PB_Submit_Pressed()
{
    // Return reaches here only through the enabled button; the second test
    // keeps a press that comes while the service is being waited for from
    // sending the ticket twice.
    if (!m_submit->isEnabled() || m_sending)
        return;

    TicketForm::Entry entry;
    entry.name = m_name->text();
    entry.email = m_email->text();
    entry.severity = m_severity->currentData().toString();
    entry.subject = m_subject->text();
    entry.message = m_message->toPlainText();

    const QString boundary = GetBoundary();
    const QByteArray body =
        WebForms::formBody(boundary, TicketForm::fields(entry, GetSystemName(), TicketForm::token()));

    const std::optional<ServiceReply> answer = FormSending::postAndWait(
        this, m_sending, m_submit, m_cancel, TicketForm::submissionPath(), boundary, body, SubmitTimeoutMs);
    if (!answer)
        return;
    const ServiceReply &reply = *answer;
    EnableSubmitButton();

    if (TicketForm::outcomeOf(reply) == TicketForm::Outcome::Filed) {
        accept();
        return;
    }
    // Not filed, or no answer: the sheet stays with everything typed, to be
    // sent again. The alert names neither the reply nor the form.
    moToolbox::Interface_ShowAlert(moToolbox::kIconStop, GenericStrings::kError(),
                                   GenericErrors::kError_UnableToSendTicket(), QString(), kStandardButtons::kOkBtn(),
                                   QString(), QString(), false, false, this, true);
}

void Dlg_NewTicket::PB_Cancel_Pressed()
{
    if (m_sending)
        return;
    QDialog::reject();
}

void Dlg_NewTicket::reject()
{
    guardEntry([this] { PB_Cancel_Pressed(); });
}
