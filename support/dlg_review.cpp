// The rate-and-review window: its form, the counter, the anonymous box,
// Not yet, the stars, the rating summary and the submission. What these do
// without widgets lives in reviewform.h and ratingsummary.h.
#include "support/dlg_review.h"

#include "app/mainapp.h"
#include "platform/exceptions.h"
#include "platform/fixedcolour.h"
#include "platform/picturecanvas.h"
#include "platform/pictures.h"
#include "support/formsending.h"
#include "support/moreview.h"
#include "support/ratingsummary.h"
#include "support/supportservice.h"
#include "support/whiteboxes.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"
#include "widgets/dodivezohtmllabel.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>
#include <functional>

int Dlg_Review::SubmitTimeoutMs = 10000;

namespace {

// The form is laid out in logical pixels for the system font and the small
// system font; their text gets sizes in the same pixels, so that a desktop
// with larger fonts cannot push the texts out of their places.
constexpr int kSystemFontPixels = 13;
constexpr int kSmallSystemFontPixels = 11;

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kRatingGrey(0x71, 0x79, 0x80);

using WhiteBoxes::makeWhite;

QPointer<Dlg_Review> &theWindow()
{
    static QPointer<Dlg_Review> window;
    return window;
}

QLineEdit *makeField(QWidget *window, const char *name, const QString &hint, const QRect &place)
{
    auto *field = new QLineEdit(window);
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(hint);
    field->setFrame(true);
    makeWhite(field);
    field->setGeometry(place);
    return field;
}

QFont pixelFont(const QFont &base, int pixels, bool bold = false)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel *makeRatingLabel(QWidget *window, const char *name, const QRect &place, const QFont &font)
{
    auto *label = new QLabel(window);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    setFixedColour(label, QPalette::WindowText, kRatingGrey, true);
    label->setGeometry(place);
    label->setVisible(false);
    return label;
}

// One star: shows its picture and reports the mouse entering it and a
// press anywhere on it.
class StarCanvas : public PictureCanvas
{
public:
    StarCanvas(QWidget *parent, std::function<void()> entered, std::function<void()> pressed)
        : PictureCanvas(parent)
        , m_entered(std::move(entered))
        , m_pressed(std::move(pressed))
    {
    }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        PictureCanvas::enterEvent(event);
        guardEntry(m_entered);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // The press is not claimed: it goes on to the window as well.
        event->ignore();
        if (event->button() == Qt::LeftButton)
            guardEntry(m_pressed);
    }

private:
    std::function<void()> m_entered;
    std::function<void()> m_pressed;
};

// The header: the application's icon, or the default one when the
// application has none, filling the canvas.
class HeaderCanvas : public QWidget
{
public:
    explicit HeaderCanvas(QWidget *parent)
        : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        guardEntry([this] {
            const QIcon appIcon = App()->Prefs_AppIcon;
            const QIcon picture = appIcon.isNull() ? Pictures::icon(QStringLiteral("Icon_App_Default")) : appIcon;
            QPainter painter(this);
            picture.paint(&painter, rect());
        });
    }
};

} // namespace

Dlg_Review *Dlg_Review::instance()
{
    QPointer<Dlg_Review> &window = theWindow();
    if (!window)
        window = new Dlg_Review();
    return window;
}

Dlg_Review::Dlg_Review()
{
    Layout();
    CreateControls();
    Event_Opening();
}

Dlg_Review::~Dlg_Review() = default;

void Dlg_Review::Layout()
{
    setObjectName(QStringLiteral("Dlg_Review"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ReviewForm::windowTitle(GenericStrings::kWriteReview()));
    // A movable dialog with a title bar and no buttons in it: it closes
    // through Not yet and Submit only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kWidth, kHeight);
    setSizeGripEnabled(false);
    setFont(pixelFont(font(), kSystemFontPixels));
}

QWidget *Dlg_Review::CV_Star(int k) const
{
    return k >= 1 && k <= 5 ? m_star[k - 1] : nullptr;
}

void Dlg_Review::CreateControls()
{
    const QFont systemFont = font();
    const QFont smallFont = pixelFont(systemFont, kSmallSystemFontPixels);

    m_header = new HeaderCanvas(this);
    m_header->setObjectName(QStringLiteral("Canvas1"));
    m_header->setGeometry(20, 18, 60, 60);

    for (int k = 1; k <= 5; ++k) {
        auto *star = new StarCanvas(
            this, [this, k] { CV_Star_MouseEnter(k); }, [this, k] { CV_Star_MouseDown(k); });
        star->setObjectName(QStringLiteral("CV_Star_%1").arg(k));
        star->setGeometry(101 + 27 * (k - 1), 21, 23, 23);
        star->setPicture(m_stars.pictureName(k));
        m_star[k - 1] = star;
    }

    // The title's hint is the same word in every localisation.
    m_title = makeField(this, "ED_Title", QStringLiteral("Title"), QRect(101, 58, 299, 22));

    m_review = new QPlainTextEdit(this);
    m_review->setObjectName(QStringLiteral("ED_Review"));
    m_review->setGeometry(101, 87, 299, 162);
    m_review->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_review->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_review->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_review->setTabChangesFocus(true);
    makeWhite(m_review);
    {
        // The selection shows only while the box has the focus.
        QPalette palette = m_review->palette();
        palette.setColor(QPalette::Inactive, QPalette::Highlight, kWhite);
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, kBlack);
        m_review->setPalette(palette);
    }
    connect(m_review, &QPlainTextEdit::textChanged, this, [this] { guardEntry([this] { ED_Review_TextChanged(); }); });

    m_cancel = new QPushButton(kStandardButtons::kNotYetBtn(), this);
    m_cancel->setObjectName(QStringLiteral("PB_Cancel"));
    m_cancel->setGeometry(155, 339, 119, 20);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { guardEntry([this] { PB_Cancel_Pressed(); }); });

    m_submit = new QPushButton(kStandardButtons::kSubmitReviewBtn(), this);
    m_submit->setObjectName(QStringLiteral("PB_Submit"));
    m_submit->setGeometry(281, 339, 119, 20);
    m_submit->setAutoDefault(false);
    m_submit->setDefault(true);
    m_submit->setEnabled(false);
    connect(m_submit, &QPushButton::clicked, this, [this] { guardEntry([this] { PB_Submit_Pressed(); }); });

    m_anonymous = new QCheckBox(GenericStrings::kAnonymousScoring(), this);
    m_anonymous->setObjectName(QStringLiteral("CK_Anonymous"));
    m_anonymous->setFont(smallFont);
    m_anonymous->setGeometry(10, 363, 390, 20);
    m_anonymous->setChecked(false);
    connect(m_anonymous, &QCheckBox::toggled, this, [this] { guardEntry([this] { CK_Anonymous_ValueChanged(); }); });

    m_name = makeField(this, "ED_Name", GenericStrings::kYourName(), QRect(101, 276, 299, 22));
    m_email = makeField(this, "ED_Email", GenericStrings::kEmailAddress(), QRect(101, 305, 299, 22));

    // The counter fills the gap between the review box (ending at 249) and
    // the name box (starting at 276) and reaches the form's right margin,
    // so its whole row shows.
    m_charCount = new DodivezoHTMLLabel(this);
    m_charCount->setObjectName(QStringLiteral("GL_CharCount"));
    m_charCount->setGeometry(101, 253, 299, 20);
    m_charCount->setFocusPolicy(Qt::NoFocus);
    m_charCount->setAttribute(Qt::WA_TranslucentBackground);
    m_charCount->setLinkColor(QColor(0x00, 0x00, 0xFF));
    m_charCount->setCharacterSpacing(1.0);
    m_charCount->setLineSpacing(1.0);
    m_charCount->setTextAlign(0);
    m_charCount->setTextAlignVertical(DodivezoHTMLLabel::VerticalAlignments::Top);

    // The rating summary's request belongs to the window: a reply that comes
    // after the window has gone finds no one to deliver to.
    m_ratingRequest = new QObject(this);
    m_ratingRequest->setObjectName(QStringLiteral("GetRatingData"));

    m_rating = makeRatingLabel(this, "ST_Rating", QRect(244, 18, 156, 20), pixelFont(systemFont, kSystemFontPixels, true));
    m_ratingCount = makeRatingLabel(this, "ST_RatingCount", QRect(244, 36, 156, 16), smallFont);
}

void Dlg_Review::Event_Opening()
{
    // Each button as wide as its caption needs, Submit at the right margin
    // and Not yet beside it.
    auto measure = [](const QPushButton *button) {
        return qint64(std::trunc(QFontMetricsF(button->font()).horizontalAdvance(button->text())));
    };
    const ReviewForm::ButtonPlaces places = ReviewForm::bottomButtons(width(), measure(m_submit), measure(m_cancel));
    m_submit->setGeometry(places.submitLeft, m_submit->y(), places.submitWidth, m_submit->height());
    m_cancel->setGeometry(places.cancelLeft, m_cancel->y(), places.cancelWidth, m_cancel->height());

    // The review begun earlier comes back. The counter stays empty until
    // the review box's text first changes.
    m_title->setText(moReview::Review_Title);
    if (m_review->toPlainText() != moReview::Review_Text)
        m_review->setPlainText(moReview::Review_Text);

    requestRatingSummary();
}

void Dlg_Review::requestRatingSummary()
{
    const QUrl address = WebForms::serviceAddress(ReviewForm::summaryPathTemplate(), ReviewForm::summaryPlaceholder(),
                                                  ReviewForm::productNumber());
    supportService().get(address, kSummaryTimeoutMs, m_ratingRequest, [this](const ServiceReply &reply) {
        guardEntry([&] { GetRatingData_ContentReceived(reply); });
    });
}

QString Dlg_Review::GetBoundary() const
{
    return WebForms::makeBoundary();
}

void Dlg_Review::EnableSubmitButton()
{
    m_submit->setEnabled(m_stars.finalRating > 0);
}

void Dlg_Review::CV_Star_MouseEnter(int k)
{
    if (!m_stars.enter(k))
        return;
    for (int i = 1; i <= 5; ++i)
        static_cast<PictureCanvas *>(m_star[i - 1])->setPicture(m_stars.pictureName(i));
}

void Dlg_Review::CV_Star_MouseDown(int k)
{
    m_stars.press(k);
    if (!m_sending)
        EnableSubmitButton();
    for (int i = 1; i <= 5; ++i)
        static_cast<PictureCanvas *>(m_star[i - 1])->setPicture(m_stars.pictureName(i));
}

void Dlg_Review::ED_Review_TextChanged()
{
    const qint64 remaining = ReviewForm::kReviewLength - ReviewForm::characterCount(m_review->toPlainText());
    m_charCount->setText(ReviewForm::counterMarkup(remaining, GenericStrings::kCharactersRemaining()));
}

void Dlg_Review::CK_Anonymous_ValueChanged()
{
    if (m_anonymous->isChecked()) {
        m_name->setEnabled(false);
        m_email->setEnabled(false);
    } else {
        m_name->setEnabled(true);
        m_email->setEnabled(true);
        m_name->setFocus(Qt::OtherFocusReason);
    }
}

void Dlg_Review::storeUnsentReview()
{
    moReview::Review_Title = m_title->text();
    moReview::Review_Text = m_review->toPlainText();
    App()->Prefs_Save();
}

void Dlg_Review::PB_Cancel_Pressed()
{
    if (m_sending)
        return;
    storeUnsentReview();
    if (theWindow() == this)
        theWindow() = nullptr;
    done(QDialog::Rejected);
}

void Dlg_Review::reject()
{
    guardEntry([this] { PB_Cancel_Pressed(); });
}

void Dlg_Review::PB_Submit_Pressed()
{
    // Return reaches here only through the enabled button; the second test
    // keeps a press that arrives while the service is still being waited
    // for from sending the review twice.
    if (m_stars.finalRating <= 0 || m_sending)
        return;

    ReviewForm::Entry entry;
    entry.score = m_stars.finalRating;
    entry.title = m_title->text();
    entry.review = m_review->toPlainText();
    entry.language = Version::kLanguageCode();
    entry.name = m_name->text();
    entry.email = m_email->text();
    entry.anonymous = m_anonymous->isChecked();

    const QString boundary = GetBoundary();
    const QByteArray body = WebForms::formBody(boundary, ReviewForm::fields(entry));

    const std::optional<ServiceReply> answer = FormSending::postAndWait(
        this, m_sending, m_submit, m_cancel, ReviewForm::submissionPath(), boundary, body, SubmitTimeoutMs);
    if (!answer)
        return;
    const ServiceReply &reply = *answer;
    EnableSubmitButton();

    // The alert below runs the event loop too.
    QPointer<Dlg_Review> guard(this);
    const ReviewForm::Outcome outcome = ReviewForm::outcomeOf(reply);
    if (outcome == ReviewForm::Outcome::Accepted) {
        moReview::Reviewed = true;
        moToolbox::Interface_ShowAlert(moToolbox::kIconNote, GenericStrings::kThankYou(),
                                       ReviewForm::thankYouMessage(entry.score, entry.title), entry.review,
                                       kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr,
                                       false);
    } else {
        moToolbox::Interface_ShowAlert(moToolbox::kIconStop, GenericStrings::kError(),
                                       GenericErrors::kError_UnableToPostReview(), QString(),
                                       kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr,
                                       true);
    }
    if (!guard)
        return;

    storeUnsentReview();
    // When the service could not be reached the window stays, with
    // everything the user typed and chose, to be sent again or put off.
    if (outcome == ReviewForm::Outcome::Failed)
        return;
    if (theWindow() == this)
        theWindow() = nullptr;
    done(QDialog::Accepted);
}

void Dlg_Review::GetRatingData_ContentReceived(const ServiceReply &reply)
{
    const std::optional<RatingSummary::Labels> labels = RatingSummary::labelsForReply(QString::fromUtf8(reply.body));
    if (!labels)
        return;
    m_rating->setText(labels->rating);
    m_ratingCount->setText(labels->count);
    m_rating->setVisible(true);
    m_ratingCount->setVisible(true);
}
