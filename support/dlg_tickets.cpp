// The support window: its form, the knowledge-base list and article, the
// layout around the splitter, the stored bounds and the Contact button.
// What these do without widgets lives in knowledgebase.h, supportlayout.h
// and knowledgebasemodel.h.
#include "support/dlg_tickets.h"

#include "app/mainapp.h"
#include "platform/anchors.h"
#include "platform/exceptions.h"
#include "platform/htmlview.h"
#include "platform/interaction.h"
#include "platform/screens.h"
#include "platform/webservice.h"
#include "platform/windowplacement.h"
#include "support/dlg_newticket.h"
#include "support/knowledgebase.h"
#include "support/knowledgebaselist.h"
#include "support/knowledgebasemodel.h"
#include "support/reviewform.h"
#include "support/supportlayout.h"
#include "support/supportservice.h"
#include "support/webforms.h"
#include "texts/texts.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QSplitterHandle>

#include <cmath>

int Dlg_Tickets::RequestTimeoutMs = 60000;

namespace {

using namespace SupportLayout;

// The form is laid out in logical pixels; its text gets a size in the same
// pixels, so that a desktop with larger fonts cannot push it out of place.
constexpr int kSystemFontPixels = 13;

QPointer<Dlg_Tickets> &theWindow()
{
    static QPointer<Dlg_Tickets> window;
    return window;
}

// The bar between the list and the article: a plain band with a small grip
// in its middle, so that it shows where to take hold of it.
class GripHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent *) override
    {
        guardEntry([this] {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Mid));
            const QPointF centre = QRectF(rect()).center();
            for (int i = -1; i <= 1; ++i)
                painter.drawEllipse(centre + QPointF(i * 7.0, 0.0), 1.6, 1.6);
        });
    }
};

class GripSplitter : public QSplitter
{
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle *createHandle() override { return new GripHandle(orientation(), this); }
};

QString escapedParagraph(const QString &text)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                          "<body style=\"font-family: sans-serif; font-size: 13px; color: #555555\"><p>")
           + text.toHtmlEscaped() + QStringLiteral("</p></body></html>");
}

} // namespace

Dlg_Tickets *Dlg_Tickets::instance()
{
    QPointer<Dlg_Tickets> &window = theWindow();
    if (!window) {
        window = new Dlg_Tickets();
        window->Event_Opening();
    }
    return window;
}

Dlg_Tickets *Dlg_Tickets::existing()
{
    return theWindow();
}

Dlg_Tickets::Dlg_Tickets()
{
    Layout();
    CreateControls();
}

Dlg_Tickets::~Dlg_Tickets()
{
    if (theWindow() == this)
        theWindow() = nullptr;
}

void Dlg_Tickets::Layout()
{
    setObjectName(QStringLiteral("Dlg_Tickets"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(kStandardButtons::kHelpBtn());
    QFont font = this->font();
    font.setPixelSize(kSystemFontPixels);
    setFont(font);
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(kMaximumSize, kMaximumSize);
}

void Dlg_Tickets::CreateControls()
{
    using namespace Anchors;

    // The requests belong to the window: a reply that comes after it has
    // gone finds no one to deliver to.
    m_listRequest = new QObject(this);
    m_listRequest->setObjectName(QStringLiteral("KnowledgeBase_List"));
    m_entryRequest = new QObject(this);
    m_entryRequest->setObjectName(QStringLiteral("KnowledgeBase_Entry"));

    m_panel = new AnchoredArea(QSize(kWidth, kHeight), this);
    m_panel->setObjectName(QStringLiteral("PagePanel1"));
    m_panel->setFocusPolicy(Qt::NoFocus);

    // The splitter holds two panes: the busy bar and the list above its
    // bar, the article below it. It ends where the row of the Contact
    // button begins.
    m_splitter = new GripSplitter(Qt::Vertical, m_panel);
    m_splitter->setObjectName(QStringLiteral("Window_Splitter"));
    m_splitter->setHandleWidth(kSplitterHeight);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setOpaqueResize(true);
    m_panel->anchor(m_splitter, QRect(0, 0, kWidth, kHeight - kBottomRow), LockLeft | LockTop | LockRight | LockBottom);

    m_listPane = new AnchoredArea(QSize(kWidth, kSplitterTop), m_splitter);
    m_listPane->setMinimumHeight(kMinBeforeArea);
    const int viewPaneHeight = kHeight - kBottomRow - kSplitterTop - kSplitterHeight;
    m_viewPane = new AnchoredArea(QSize(kWidth, viewPaneHeight), m_splitter);
    m_viewPane->setMinimumHeight(kMinAfterArea - kSplitterHeight - kBottomRow);
    m_splitter->addWidget(m_listPane);
    m_splitter->addWidget(m_viewPane);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitterTop = kSplitterTop;
    connect(m_splitter, &QSplitter::splitterMoved, this,
            [this](int top, int) { guardEntry([&] { Window_Splitter_SplitterMoved(top); }); });

    m_progress = new QProgressBar(m_listPane);
    m_progress->setObjectName(QStringLiteral("Progress_Bar"));
    m_progress->setRange(0, 0);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFocusPolicy(Qt::NoFocus);
    m_listPane->anchor(m_progress, QRect(20, 0, kWidth - 40, 20), LockLeft | LockTop | LockRight);

    m_contact = new QPushButton(StandardMenus::kHelpSupportMenu(), m_panel);
    m_contact->setObjectName(QStringLiteral("PB_Contact"));
    m_contact->setDefault(true);
    m_contact->setAutoDefault(false);
    connect(m_contact, &QPushButton::clicked, this, [this] { guardEntry([this] { PB_Contact_Pressed(); }); });
    m_contactWidth = 127;
    placeContactButton();

    // The article view; it shows nothing until the first article comes.
    // Articles are pages of the web service and browse as safely as any.
    m_view = new HtmlView(m_viewPane);
    m_view->setObjectName(QStringLiteral("HTMLViewer_Ticket"));
    m_viewPane->anchor(m_view, QRect(20, kViewGap, kWidth - 40, viewPaneHeight - kViewGap),
                       LockLeft | LockTop | LockRight | LockBottom);

    m_articles = new KnowledgeBaseModel(this);
    m_list = new KnowledgeBaseList(m_listPane);
    m_list->setObjectName(QStringLiteral("LB_KnowledgeBase"));
    m_list->setModel(m_articles);
    m_listPane->anchor(m_list, QRect(20, kListTop, kWidth - 40, kSplitterTop - kListTop - kListGap),
                       LockLeft | LockTop | LockRight | LockBottom);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { guardEntry([this] { LB_KnowledgeBase_SelectionChanged(); }); });

    setTabOrder(m_contact, m_view);
    setTabOrder(m_view, m_list);

    m_panel->setGeometry(rect());
    m_panel->applyLocks();
    Interface_SplitterHasMoved();
}

// ---- Opening and the list ---------------------------------------------------------

void Dlg_Tickets::Event_Opening()
{
    Interface_RestoreState();
    requestList();
}

void Dlg_Tickets::requestList()
{
    const QUrl address = WebForms::serviceAddress(KnowledgeBase::listPathTemplate(), KnowledgeBase::listPlaceholder(),
                                                  ReviewForm::productNumber());
    supportService().get(
        address, RequestTimeoutMs, m_listRequest,
        [this](const ServiceReply &reply) { guardEntry([&] { KnowledgeBase_List_ContentReceived(reply); }); },
        [this](const QString &) { guardEntry([this] { KnowledgeBase_List_Failed(); }); });
}

void Dlg_Tickets::KnowledgeBase_List_ContentReceived(const ServiceReply &reply)
{
    m_articles->append(KnowledgeBase::parseList(reply.body));
    m_progress->hide();
}

void Dlg_Tickets::KnowledgeBase_List_Failed()
{
    m_progress->hide();
    showUnreachable();
}

// ---- The article ------------------------------------------------------------------

void Dlg_Tickets::LB_KnowledgeBase_SelectionChanged()
{
    m_progress->show();
    const int row = m_list->selectedRow();
    if (row < 0) {
        // The selection was cleared: nothing to ask for. An article on its
        // way still comes and shows.
        interaction().beep();
        m_progress->hide();
        return;
    }
    requestArticle(m_articles->article(row).id);
    m_articles->markOpened(row);
}

void Dlg_Tickets::requestArticle(const QString &id)
{
    // Only the article of the row chosen last may show: the one asked for
    // before it is stopped, so that a late reply cannot replace it.
    delete m_articleUnderWay;
    QObject *request = new QObject(m_entryRequest);
    m_articleUnderWay = request;
    const QUrl address =
        WebForms::serviceAddress(KnowledgeBase::articlePathTemplate(), KnowledgeBase::articlePlaceholder(), id);
    supportService().get(
        address, RequestTimeoutMs, request,
        [this, request](const ServiceReply &reply) {
            request->deleteLater();
            guardEntry([&] { KnowledgeBase_Entry_ContentReceived(reply); });
        },
        [this, request](const QString &) {
            request->deleteLater();
            guardEntry([this] { KnowledgeBase_Entry_Failed(); });
        });
}

void Dlg_Tickets::KnowledgeBase_Entry_ContentReceived(const ServiceReply &reply)
{
    showPage(KnowledgeBase::articlePage(reply.body));
    m_progress->hide();
}

void Dlg_Tickets::KnowledgeBase_Entry_Failed()
{
    m_progress->hide();
    showUnreachable();
}

void Dlg_Tickets::showPage(const QString &html)
{
    // Shown as it came, with the service's address as its base: its
    // relative pictures and links point at the service, and nothing is
    // written to a file to show it.
    m_view->loadHtml(html, WebService::url(QStringLiteral("/")));
}

void Dlg_Tickets::showUnreachable()
{
    showPage(escapedParagraph(GenericErrors::kError_KnowledgeBaseUnreachable()));
}

// ---- Layout -----------------------------------------------------------------------

void Dlg_Tickets::setSplitterTop(int top)
{
    m_splitterTop = clampSplitterTop(top, height());
    Interface_SplitterHasMoved();
}

void Dlg_Tickets::Window_Splitter_SplitterMoved(int top)
{
    m_splitterTop = top;
    Interface_SplitterHasMoved();
}

void Dlg_Tickets::Interface_SplitterHasMoved()
{
    // The splitter's panes hold the list and the article with their gaps;
    // giving the panes their heights lays both out.
    const int below = qMax(0, height() - kBottomRow - m_splitterTop - kSplitterHeight);
    m_splitter->setSizes({m_splitterTop, below});
}

void Dlg_Tickets::Interface_Resized()
{
    m_splitterTop = splitterTopAfterResize(m_splitterTop, height());
    // Set again in any case: the splitter would share a change of height
    // between its panes by its own rules.
    Interface_SplitterHasMoved();
}

void Dlg_Tickets::Event_Resized()
{
    Interface_Resized();
}

void Dlg_Tickets::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    guardEntry([this] {
        m_panel->setGeometry(rect());
        m_panel->applyLocks();
        placeContactButton();
        Event_Resized();
    });
}

void Dlg_Tickets::Event_Activated()
{
    const qint64 caption = qint64(std::trunc(QFontMetricsF(m_contact->font()).horizontalAdvance(m_contact->text())));
    m_contactWidth = contactButton(width(), caption).width;
    placeContactButton();
}

void Dlg_Tickets::placeContactButton()
{
    // Its right and bottom edges 20 points inside the window's.
    m_contact->setGeometry(width() - m_contactWidth - 20, height() - 40, m_contactWidth, 20);
}

void Dlg_Tickets::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        guardEntry([this] { Event_Activated(); });
}

void Dlg_Tickets::keyPressEvent(QKeyEvent *event)
{
    // Return presses Contact Support, unless the control with the focus
    // took the key for itself.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_contact->isEnabled()) {
        event->accept();
        m_contact->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- Stored state -------------------------------------------------------------------

void Dlg_Tickets::Interface_SaveState()
{
    Main *app = App();
    const QRect bounds = geometry();
    app->Prefs_KnowledgeBaseWindow_Top = bounds.top();
    app->Prefs_KnowledgeBaseWindow_Left = bounds.left();
    app->Prefs_KnowledgeBaseWindow_Width = bounds.width();
    app->Prefs_KnowledgeBaseWindow_Height = bounds.height();
    app->Prefs_KnowledgeBaseWindow_Splitter_Top = m_splitterTop;
    app->Prefs_Save();
}

void Dlg_Tickets::Interface_RestoreState()
{
    Main *app = App();
    Stored stored;
    stored.left = app->Prefs_KnowledgeBaseWindow_Left;
    stored.top = app->Prefs_KnowledgeBaseWindow_Top;
    stored.width = app->Prefs_KnowledgeBaseWindow_Width;
    stored.height = app->Prefs_KnowledgeBaseWindow_Height;
    stored.splitterTop = app->Prefs_KnowledgeBaseWindow_Splitter_Top;

    const std::optional<QRect> bounds =
        restoredBounds(stored, minimumSize(), WindowPlacement::frameMargins(this), Screens::all());
    if (bounds) {
        // What was applied is what is stored; where the desktop's frame
        // moves the window once it shows, the new place is stored instead.
        auto keep = [app](const QRect &placed) {
            app->Prefs_KnowledgeBaseWindow_Top = placed.top();
            app->Prefs_KnowledgeBaseWindow_Left = placed.left();
            app->Prefs_KnowledgeBaseWindow_Width = placed.width();
            app->Prefs_KnowledgeBaseWindow_Height = placed.height();
        };
        keep(WindowPlacement::place(this, *bounds, keep));
    }
    // Kept where both panes stay in sight, whatever the file holds.
    if (stored.splitterTop != 0) {
        m_splitterTop = clampSplitterTop(stored.splitterTop, height());
        Interface_SplitterHasMoved();
    }
}

// ---- Contact and closing ----------------------------------------------------------------

void Dlg_Tickets::PB_Contact_Pressed()
{
    QPointer<Dlg_NewTicket> sheet = Dlg_NewTicket::instance(this);
    interaction().runDialog(*sheet);
    delete sheet;
}

void Dlg_Tickets::Event_Closing()
{
    Interface_SaveState();
}

void Dlg_Tickets::closeEvent(QCloseEvent *event)
{
    guardEntry([this] { Event_Closing(); });
    event->accept();
    if (theWindow() == this)
        theWindow() = nullptr;
    QWidget::closeEvent(event);
    // With the last loan window gone before this one, nothing else is left
    // to reach the program.
    guardEntry([] { App()->quitWhenNoWindowLeft(); });
}
