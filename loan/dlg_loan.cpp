#include "loan/dlg_loan.h"

#include "app/mainapp.h"
#include "menus/cwindowmenuitem.h"
#include "menus/menu.h"
#include "menus/toolbar_main.h"
#include "platform/commandrouter.h"
#include "platform/exceptions.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

namespace {
constexpr int kFormWidth = 540;
constexpr int kFormHeight = 529;
constexpr int kMinWidth = 540;
constexpr int kMinHeight = 500;
} // namespace

Dlg_Loan::Dlg_Loan()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(GenericStrings::kUntitled());
    resize(kFormWidth, kFormHeight);
    setMinimumSize(kMinWidth, kMinHeight);
    setMaximumSize(32000, 32000);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);

    setMenuBar(Menu::instance().createMenuBar());
    m_toolbar = new Toolbar_Main(this);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    setCentralWidget(new QWidget(this));

    registerCommands();
    Event_Opening();
}

Dlg_Loan::~Dlg_Loan() = default;

void Dlg_Loan::registerCommands()
{
    auto &router = CommandRouter::instance();
    router.addWindowHandler(this, QStringLiteral("EditPreferences"), [this] { return _EditPreferences_Action(); });
    router.addWindowHandler(this, QStringLiteral("FileClose"), [this] {
        close();
        return true;
    });
    router.setWindowEnabler(this, [this] { Event_MenuBarSelected(); });
}

void Dlg_Loan::Event_Opening()
{
    App()->MainWindowCount += 1;
    App()->Prefs_NumberFormatStr = App()->Interface_GenerateNumberFormat();
    FullHeight = height();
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
    if (WindowNumber >= 0 && WindowNumber < items.size() && items.at(WindowNumber))
        return items.at(WindowNumber);
    return WindowMenuUntitled(-1);
}

void Dlg_Loan::Event_Activated()
{
    MenuItems::setCheckMark(windowMenuEntry(), true);
    CommandRouter::instance().refresh();
    App()->Prefs_NumberFormatStr = App()->Interface_GenerateNumberFormat();
}

void Dlg_Loan::Event_Deactivated()
{
    MenuItems::setCheckMark(windowMenuEntry(), false);
}

bool Dlg_Loan::Event_CancelClosing()
{
    // Documents and their closing question arrive with the loan documents.
    return false;
}

void Dlg_Loan::Event_Closing()
{
    Main *app = App();
    app->MainWindowCount -= 1;
    const QRect bounds = geometry();
    app->Prefs_Window_Left = bounds.left();
    app->Prefs_Window_Top = bounds.top();
    app->Prefs_Window_Height = bounds.height();
    app->Prefs_Window_Width = bounds.width();
    app->Prefs_Save();

    const auto &items = app->WindowMenuItem;
    if (WindowNumber >= 0 && WindowNumber < items.size() && items.at(WindowNumber)) {
        // The entry leaves the menu; the array keeps its element.
        cWindowMenuItem *entry = items.at(WindowNumber);
        MenuItems::setCheckMark(entry, false);
        Menu::instance().WindowMenu()->removeAction(entry);
    } else {
        cWindowMenuItem *templateItem = WindowMenuUntitled(-1);
        MenuItems::setCheckMark(templateItem, false);
        templateItem->setVisible(false);
    }
    app->LoanDlg = nullptr;
    if (DocumentNumber >= 0 && DocumentNumber < app->OpenedDoc.size())
        app->OpenedDoc[DocumentNumber] = nullptr;
    app->quitWhenNoWindowLeft();
}

void Dlg_Loan::Event_MenuBarSelected()
{
    const char *const names[] = {"EditClear", "EditPreferences", "FileSave", "FileSaveas", "FileClose",
                                 "FilePrint", "FileExportAsText", "FileExportAsExcelSheet", "ComputeCompute"};
    for (const char *name : names) {
        if (QAction *item = Menu::instance().item(QString::fromLatin1(name)))
            item->setEnabled(true);
    }
    WindowMenuUntitled(-1)->setEnabled(true);
    moToolbox::Interface_Control_SelectAll_Enable(QApplication::focusWidget(), Menu::instance().EditSelectAllMenu());
}

bool Dlg_Loan::_EditPreferences_Action()
{
    // The preferences window arrives later; the application's handler runs next.
    return false;
}

void Dlg_Loan::OpenLoanFile()
{
    // Reading documents arrives with the loan documents; until then the
    // window only shows itself.
    show();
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
    return QMainWindow::event(event);
}

void Dlg_Loan::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    guardEntry([&] { cancel = Event_CancelClosing(); });
    if (cancel) {
        event->ignore();
        return;
    }
    if (!m_closed) {
        m_closed = true;
        guardEntry([this] { Event_Closing(); });
    }
    event->accept();
}
