// The loan window's construction and its life from opening to closing.
#include "loan/dlg_loan.h"

#include "app/mainapp.h"
#include "loan/loanpopups.h"
#include "loan/resultsgrid.h"
#include "menus/cwindowmenuitem.h"
#include "menus/menu.h"
#include "menus/toolbar_main.h"
#include "platform/anchors.h"
#include "platform/clock.h"
#include "platform/commandrouter.h"
#include "platform/exceptions.h"
#include "platform/windowplacement.h"
#include "texts/texts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>

#include <algorithm>

// Order matters: the menu bar and toolbar exist before any size is set, because windowSizeFor()
// adds their heights, and CreateControls() runs before Event_Opening(), which writes into the
// fields and pop-ups it makes.
Dlg_Loan::Dlg_Loan()
{
    // An accepted close releases the window; discard() relies on this by ending with close().
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Dlg_Loan"));
    setTitle(GenericStrings::kUntitled());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);

    setMenuBar(Menu::instance().createMenuBar());
    m_toolbar = new Toolbar_Main(this);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    // Toolbar presses reach ToolbarMain_Pressed() through guardEntry(), like the window's other
    // event entries.
    connect(m_toolbar, &Toolbar_Main::pressed, this,
            [this](QAction *item) { guardEntry([&] { ToolbarMain_Pressed(item); }); });

    CreateControls();

    // The form's sizes are those of the content area; the window adds its
    // menu bar and toolbar.
    setMinimumSize(windowSizeFor(QSize(kMinFormWidth, kMinFormHeight)));
    // The 32000 limit matches the clamp in setContentGeometry().
    setMaximumSize(windowSizeFor(QSize(32000, 32000)));
    resize(windowSizeFor(QSize(kFormWidth, kFormHeight)));

    registerCommands();
    Event_Opening();
}

Dlg_Loan::~Dlg_Loan() = default;

// Example: "Loan [*]" becomes "Loan [*][*]", which Qt shows as "Loan [*]".
QString Dlg_Loan::titleBarText(const QString &title)
{
    // Qt drops an odd "[*]" of a run and shows "[*][*]" as "[*]".
    QString text = title;
    return text.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

void Dlg_Loan::setTitle(const QString &title)
{
    // m_title keeps the unescaped text, which Title() returns.
    m_title = title;
    setWindowTitle(titleBarText(title));
}

QSize Dlg_Loan::windowSizeFor(const QSize &size) const
{
    // A native menu bar and a hidden toolbar take no height from the window. Example: with a
    // 22-pixel menu bar and a 40-pixel toolbar, a 540x529 form gives a 540x591 window.
    int chrome = 0;
    if (QMenuBar *bar = menuBar(); bar && !bar->isNativeMenuBar())
        chrome += bar->sizeHint().height();
    if (m_toolbar && !m_toolbar->isHidden())
        chrome += m_toolbar->sizeHint().height();
    return QSize(size.width(), size.height() + chrome);
}

QSize Dlg_Loan::contentSize() const
{
    // The chrome height is what windowSizeFor() adds to a zero size, so the form's height is the
    // window's height minus it.
    const QSize chrome = windowSizeFor(QSize(0, 0));
    return QSize(width(), height() - chrome.height());
}

void Dlg_Loan::setContentSize(const QSize &size)
{
    // Only the minimum is enforced here; there is no upper clamp, unlike setContentGeometry().
    resize(windowSizeFor(QSize(std::max(size.width(), kMinFormWidth), std::max(size.height(), kMinFormHeight))));
}

QRect Dlg_Loan::contentGeometry() const
{
    // The form sits below the menu bar and the toolbar, across the whole
    // width of the window.
    const int chrome = windowSizeFor(QSize(0, 0)).height();
    // geometry() excludes the frame, so the form's corner is the window's client corner moved down
    // by the chrome.
    return QRect(geometry().topLeft() + QPoint(0, chrome), contentSize());
}

void Dlg_Loan::setContentGeometry(const QRect &area)
{
    const QSize form(std::clamp(area.width(), kMinFormWidth, 32000), std::clamp(area.height(), kMinFormHeight, 32000));
    // An unchanged corner means only a resize, which leaves a not-yet-placed window to the
    // desktop.
    if (area.topLeft() == contentGeometry().topLeft()) {
        resize(windowSizeFor(form));
        return;
    }
    // The form's corner is kept as far as the window's frame, title bar
    // included, still fits on the screen.
    const int chrome = windowSizeFor(QSize(0, 0)).height();
    // The window's rectangle starts one chrome height above the form's corner.
    WindowPlacement::place(this, QRect(area.topLeft() - QPoint(0, chrome), windowSizeFor(form)));
}

void Dlg_Loan::Event_Opening()
{
    Main *app = App();
    // The count goes down once, in Event_Closing() or in discard(); m_closed keeps both from
    // running.
    app->MainWindowCount += 1;

    // The loan starts today.
    const QDate today = Clock::today();
    m_startDay->setText(QString::number(today.day()));
    // Pop-up rows are zero-based and months start at 1, so January is row 0.
    selectPopupRow(m_startMonth, today.month() - 1);
    m_startYear->setText(QString::number(today.year()));

    // The number format is made before any field shows a number.
    app->Prefs_NumberFormatStr = app->Interface_GenerateNumberFormat();
    // This is the height after the constructor's resize; ShowList(true) restores it.
    FullHeight = height();
    Changed = false;

    selectDefaultRows();

    // These rows are grid rows 0 to 2. Compute() writes their values into columns 1 and 3.
    m_results->addLabelRow(Multilingua::kRepaymentLabel(), Multilingua::kInterestLabel());
    m_results->addLabelRow(Multilingua::kTotalPaymentsLabel(), Multilingua::kMonthlyInterestLabel());
    m_results->addLabelRow(Multilingua::kTotalTermsLabel(), Multilingua::kTotalInterestLabel());

    Interface_ShowStatus(Multilingua::kStatus_PleaseEnterRequiredData(), false);
    // focusNumberField() runs the focus handling even though the window is not active yet.
    focusNumberField(m_amount);

    // The default rows above marked the window changed; a new window is not.
    Changed = false;
    CommandRouter::instance().refresh();
}

cWindowMenuItem *Dlg_Loan::WindowMenuUntitled(int index) const
{
    return Menu::instance().WindowMenuUntitled(index);
}

cWindowMenuItem *Dlg_Loan::windowMenuEntry() const
{
    const auto &items = App()->WindowMenuItem;
    // A negative, out-of-range or null slot falls back to the shared template entry.
    if (WindowNumber >= 0 && WindowNumber < items.size() && items.at(WindowNumber))
        return items.at(WindowNumber);
    return WindowMenuUntitled(-1);
}

void Dlg_Loan::Event_Activated()
{
    MenuItems::setCheckMark(windowMenuEntry(), true);
    CommandRouter::instance().refresh();
    // The mask is regenerated on each activation, so the window uses what
    // Interface_GenerateNumberFormat() gives at that moment.
    App()->Prefs_NumberFormatStr = App()->Interface_GenerateNumberFormat();
}

void Dlg_Loan::Event_Deactivated()
{
    MenuItems::setCheckMark(windowMenuEntry(), false);
}

void Dlg_Loan::Event_Moved()
{
    update();
}

void Dlg_Loan::Event_Closing()
{
    Main *app = App();
    app->MainWindowCount -= 1;
    // These bounds exclude the frame. They are saved before leaveApplication(), which may end the
    // application.
    const QRect bounds = geometry();
    app->Prefs_Window_Left = bounds.left();
    app->Prefs_Window_Top = bounds.top();
    app->Prefs_Window_Height = bounds.height();
    app->Prefs_Window_Width = bounds.width();
    app->Prefs_Save();
    leaveApplication();
}

void Dlg_Loan::discard()
{
    // This guard makes a second discard() do nothing. Setting m_closed also makes closeEvent()
    // accept without asking.
    if (m_closed)
        return;
    m_closed = true;
    App()->MainWindowCount -= 1;
    leaveApplication();
    // Released as a closed window is; closeEvent() lets a closed window go
    // without a question.
    close();
}

void Dlg_Loan::leaveApplication()
{
    Main *app = App();
    const auto &items = app->WindowMenuItem;
    if (WindowNumber >= 0 && WindowNumber < items.size() && items.at(WindowNumber)) {
        // The entry leaves the menu; the array keeps its element.
        cWindowMenuItem *entry = items.at(WindowNumber);
        MenuItems::setCheckMark(entry, false);
        Menu::instance().WindowMenu()->removeAction(entry);
    } else {
        // The template entry is shared, so it is hidden rather than removed.
        cWindowMenuItem *templateItem = WindowMenuUntitled(-1);
        MenuItems::setCheckMark(templateItem, false);
        templateItem->setVisible(false);
    }
    // LoanDlg is cleared without checking which window it names.
    app->LoanDlg = nullptr;
    if (DocumentNumber >= 0 && DocumentNumber < app->OpenedDoc.size())
        app->OpenedDoc[DocumentNumber] = nullptr;
    // This runs last, after every reference to this window has been cleared.
    app->quitWhenNoWindowLeft();
}

bool Dlg_Loan::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        guardEntry([this] { Event_Activated(); });
        break;
    case QEvent::WindowDeactivate:
        guardEntry([this] { Event_Deactivated(); });
        break;
    default:
        break;
    }
    // The base class always runs, so Qt's own handling of activation events continues.
    return QMainWindow::event(event);
}

void Dlg_Loan::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    guardEntry([this] { Event_Moved(); });
}

void Dlg_Loan::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        // Closed already (or discarded): nothing is left to ask or record.
        event->accept();
        return;
    }
    bool cancel = false;
    // cancel starts false, so the close goes on unless the handler answers true.
    guardEntry([&] { cancel = Event_CancelClosing(); });
    if (cancel) {
        event->ignore();
        return;
    }
    // m_closed is set before Event_Closing(), so any closeEvent that arrives during or after it is
    // accepted at once.
    m_closed = true;
    guardEntry([this] { Event_Closing(); });
    event->accept();
}
