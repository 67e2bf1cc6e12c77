// The application's own commands and its share of menu enabling.
#include "app/mainapp.h"

#include "app/gfiletypes.h"
#include "menus/menu.h"
#include "platform/commandrouter.h"
#include "platform/exceptions.h"
#include "platform/interaction.h"
#include "platform/webservice.h"
#include "texts/texts.h"
#include "updates/cversionchecker.h"
#include "updates/dlg_about.h"
#include "updates/dlg_versionhistory.h"

#include <QAction>
#include <QDir>

// The command table pairs each router name with a member handler, and the loop below registers one
// router entry for each pair.
void Main::registerMenuHandlers()
{
    auto &router = CommandRouter::instance();
    const std::pair<const char *, bool (Main::*)()> handlers[] = {
        {"FileNew", &Main::_FileNew_Action},
        {"AppleAboutMenu", &Main::_AppleAboutMenu_Action},
        {"FileOpen", &Main::_FileOpen_Action},
        {"FilePageSetup", &Main::_FilePageSetup_Action},
        {"EditPreferences", &Main::_EditPreferences_Action},
        {"HelpAppMenu", &Main::_HelpAppMenu_Action},
        {"HelpHomePageMenu", &Main::_HelpHomePageMenu_Action},
        {"HelpSupportMenu", &Main::_HelpSupportMenu_Action},
        {"AppleCheckForUpdatesMenu", &Main::_AppleCheckForUpdatesMenu_Action},
        {"HelpWhatsNewMenu", &Main::_HelpWhatsNewMenu_Action},
    };
    // A named copy: clang 14 cannot capture a structured binding.
    for (const auto &entry : handlers) {
        const auto handler = entry.second;
        // Each lambda holds this as a plain pointer, so it calls into this Main object and passes
        // the handler's bool answer back to the router.
        router.addApplicationHandler(this, QString::fromLatin1(entry.first),
                                     [this, handler] { return (this->*handler)(); });
    }
    // The enabling of the application's own menu items is handed to Event_MenuBarSelected.
    router.setApplicationEnabler(this, [this] { Event_MenuBarSelected(); });
}

void Main::Event_MenuBarSelected()
{
    // Any failure thrown inside ends the lambda's remaining steps and goes to catchUnexpected
    // under this label.
    catchUnexpected(QStringLiteral("[EnableMenuItem]"), ExceptionReport::Blank, [this] {
        Menu &menu = Menu::instance();
        auto item = [&menu](const char *name) {
            return Exceptions::nonNull(menu.item(QString::fromLatin1(name)));
        };
        item("AppleAboutMenu")->setEnabled(true);
        item("FileNew")->setEnabled(true);
        item("FileOpen")->setEnabled(true);
        item("FilePageSetup")->setEnabled(true);
        item("FileMenuRecentDocuments")->setEnabled(true);
        // With no recent entries, only the None item shows. With one or more, the Clear item and
        // the separator show and None is hidden.
        const bool anyRecent = !RecentMenuItem.isEmpty();
        item("RecentDocumentsClearMenu")->setVisible(anyRecent);
        if (anyRecent)
            item("RecentDocumentsClearMenu")->setEnabled(true);
        item("RecentDocumentsSeparator")->setVisible(anyRecent);
        item("RecentDocumentNoneMenu")->setVisible(!anyRecent);
    });
}

bool Main::_FileNew_Action()
{
    // An empty path with newDocument true makes an untitled window with no bookmark.
    Document_Create(QString(), true, false, QString());
    return false;
}

bool Main::_AppleAboutMenu_Action()
{
    Dlg_About::instance()->Show();
    return false;
}

bool Main::_FileOpen_Action()
{
    // An empty answer, as from a cancelled dialog, leaves Document_Create with nothing to open,
    // because it returns on an empty path.
    const QString file = interaction().openFileName(nullptr, StandardMenus::kFileOpenMenu(),
                                                    gFileTypes::filterFor(Version::kAppDocTypeDisplayName()),
                                                    QDir::homePath());
    Document_Create(file, false, false, QString());
    return false;
}

bool Main::_FilePageSetup_Action()
{
    // The dialog works on a copy, so the stored settings change and the preferences file is saved
    // only when pageSetup answers true.
    QString setup = Prefs_PrinterSettings;
    if (interaction().pageSetup(nullptr, setup)) {
        Prefs_PrinterSettings = setup;
        Prefs_Save();
    }
    return false;
}

bool Main::_EditPreferences_Action()
{
    return false;
}

bool Main::_HelpAppMenu_Action()
{
    Help_Show();
    return true;
}

bool Main::_HelpHomePageMenu_Action()
{
    openWebPage(WebService::url(QStringLiteral("/")));
    return false;
}

bool Main::_HelpSupportMenu_Action()
{
    openWebPage(WebService::url(QStringLiteral("/site/support/dashboard.php")));
    return false;
}

bool Main::_AppleCheckForUpdatesMenu_Action()
{
    (new cVersionChecker())->Check(QStringLiteral("2"), QStringLiteral("Brellum"), true);
    return false;
}

bool Main::_HelpWhatsNewMenu_Action()
{
    ShowWhatsNew();
    return true;
}

void Main::ShowWhatsNew()
{
    auto *window = new Dlg_VersionHistory(kStandardButtons::kWhatsNewBtn(), QStringLiteral("2"), QString(),
                                          QStringLiteral("2.9.2"));
    window->Show();
}
