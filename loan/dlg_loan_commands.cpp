// The loan window's commands: its toolbar, the menu items it handles while
// it is in front, and the items it makes available.
#include "loan/dlg_loan.h"

#include "app/mainapp.h"
#include "menus/cwindowmenuitem.h"
#include "menus/menu.h"
#include "platform/commandrouter.h"
#include "preferences/dlg_prefs.h"
#include "toolbox/motoolbox.h"

#include <QAction>

void Dlg_Loan::registerCommands()
{
    auto &router = CommandRouter::instance();
    const std::pair<const char *, bool (Dlg_Loan::*)()> handlers[] = {
        {"EditClear", &Dlg_Loan::_EditClear_Action},
        {"EditSelectAllMenu", &Dlg_Loan::_EditSelectAllMenu_Action},
        {"FileSave", &Dlg_Loan::_FileSave_Action},
        {"FileSaveas", &Dlg_Loan::_FileSaveas_Action},
        {"FileClose", &Dlg_Loan::_FileClose_Action},
        {"ComputeCompute", &Dlg_Loan::_ComputeCompute_Action},
        {"FileExportAsText", &Dlg_Loan::_FileExportAsText_Action},
        {"FileExportAsExcelSheet", &Dlg_Loan::_FileExportAsExcelSheet_Action},
        {"FilePrint", &Dlg_Loan::_FilePrint_Action},
        {"EditPreferences", &Dlg_Loan::_EditPreferences_Action},
        {"FileExportAsHTML", &Dlg_Loan::_FileExportAsHTML_Action},
    };
    // No structured binding here: clang 14 (the fuzz build) cannot capture one.
    for (const auto &entry : handlers) {
        const auto handler = entry.second;
        router.addWindowHandler(this, QString::fromLatin1(entry.first), [this, handler] { return (this->*handler)(); });
    }
    router.setWindowEnabler(this, [this] { Event_MenuBarSelected(); });
}

void Dlg_Loan::ToolbarMain_Pressed(QAction *item)
{
    if (!item)
        return;
    const QString name = item->objectName();
    if (name == QLatin1String("ComputeButton")) {
        Compute(false);
        // The toolbar's Compute counts as a change of the document.
        Changed = true;
        CommandRouter::instance().refresh();
    } else if (name == QLatin1String("ClearButton")) {
        Interface_ResetAll();
    } else if (name == QLatin1String("ExportButton")) {
        showExportOptions();
        Main *app = App();
        if (!app->Transfer_Bool_Data)
            return;
        if (app->Prefs_ExportFormat == QLatin1String("xls"))
            Export_Excel();
        else if (app->Prefs_ExportFormat == QLatin1String("txt"))
            Export_Text();
        else if (app->Prefs_ExportFormat == QLatin1String("html"))
            Export_HTML();
    } else if (name == QLatin1String("PrintButton")) {
        Repayment_PrintList();
    } else if (name == QLatin1String("HelpButton")) {
        showSupportWindow();
    } else if (name == QLatin1String("PreferencesButton")) {
        showPreferencesWindow();
    }
}

void Dlg_Loan::Event_MenuBarSelected()
{
    const char *const names[] = {"EditClear", "EditPreferences", "FileSave", "FileSaveas", "FileClose",
                                 "FilePrint", "FileExportAsText", "FileExportAsExcelSheet", "ComputeCompute"};
    Menu &menu = Menu::instance();
    for (const char *name : names) {
        if (QAction *item = menu.item(QString::fromLatin1(name)))
            item->setEnabled(true);
    }
    WindowMenuUntitled(-1)->setEnabled(true);
    moToolbox::Interface_Control_SelectAll_Enable(focusWidget(), menu.EditSelectAllMenu());
}

bool Dlg_Loan::_EditClear_Action()
{
    Interface_ResetAll();
    return false;
}

bool Dlg_Loan::_EditSelectAllMenu_Action()
{
    moToolbox::Interface_Control_SelectAll(focusWidget());
    return true;
}

bool Dlg_Loan::_FileClose_Action()
{
    // A window whose document is being written stays until the save ends.
    if (!Status_Saving_Document)
        close();
    return false;
}

bool Dlg_Loan::_ComputeCompute_Action()
{
    // Unlike the toolbar's Compute, the menu's leaves the changed mark.
    Compute(false);
    return false;
}

bool Dlg_Loan::_FileExportAsText_Action()
{
    Export_Text();
    return false;
}

bool Dlg_Loan::_FileExportAsExcelSheet_Action()
{
    Export_Excel();
    return false;
}

bool Dlg_Loan::_FileExportAsHTML_Action()
{
    Export_HTML();
    return false;
}

bool Dlg_Loan::_FilePrint_Action()
{
    Repayment_PrintList();
    return false;
}

bool Dlg_Loan::_EditPreferences_Action()
{
    showPreferencesWindow();
    return false;
}

void Dlg_Loan::showPreferencesWindow()
{
    // The one preferences window, made when none is open; modeless, so this
    // window stays usable beside it.
    Dlg_Prefs::instance()->Show();
}
