/*
 * Builds the shared menu bar by name. The constructor calls one builder per top-level menu, so
 * File, Edit, Compute, Window and Help appear in that order; each builder appends menus, submenus,
 * items and separators to NamedMenuBar by name with their text, shortcuts and a flag. Two entries,
 * the Recent Documents clear item and the Window menu's template entry, are custom item objects
 * created here and appended whole. Some items also get a menu role or a platform command for
 * CommandRouter. The accessors look items up by name through Exceptions::nonNull, so a missing
 * item raises instead of returning null.
 */
#include "menus/menu.h"

#include "menus/crecentmenuitem.h"
#include "menus/cwindowmenuitem.h"
#include "platform/commandrouter.h"
#include "platform/exceptions.h"
#include "texts/texts.h"

#include <QMenu>

namespace {

using PlatformCommand = CommandRouter::PlatformCommand;

// One shortcut from its portable text; Qt maps "Ctrl" to the Command key on macOS, so one string
// serves every platform.
QList<QKeySequence> keys(const char *portable)
{
    return {QKeySequence(QString::fromLatin1(portable), QKeySequence::PortableText)};
}

// Item names are ASCII literals, read as Latin-1.
QString name(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

Menu &Menu::instance()
{
    // Never destroyed: the menus live as long as the program, and their
    // widgets must not outlive the application object in a static
    // destructor.
    static Menu *shared = [] {
        auto *bar = new Menu();
        // The router gets the bar at creation, so any caller of instance() sees a bar that is
        // already registered.
        CommandRouter::instance().setMenuBar(bar);
        return bar;
    }();
    return *shared;
}

Menu::Menu()
{
    // Menus appear on the bar in the order these builders are called.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
}

void Menu::Untitled0()
{
    const QString file = name("FileMenu");
    appendMenu(file, StandardMenus::kFileMenu(), false);
    appendItem(file, name("FileNew"), StandardMenus::kFileNewMenu(), keys("Ctrl+N"), false);
    appendItem(file, name("FileOpen"), StandardMenus::kFileOpenMenu(), keys("Ctrl+O"), false);
    appendItem(file, name("FileClose"), StandardMenus::kFileCloseMenu(), keys("Ctrl+W"), false);
    appendItem(file, name("FileSave"), StandardMenus::kFileSaveMenu(), keys("Ctrl+S"), false);
    appendItem(file, name("FileSaveas"), StandardMenus::kFileSaveasMenu(), keys("Ctrl+Shift+S"),
               false);
    appendSeparator(file, name("UntitledMenu8"), false);

    const QString recent = name("FileMenuRecentDocuments");
    appendSubmenu(file, recent, StandardMenus::kWindowRecentDocumentsMenu(), false);
    // The placeholder item and the separator come before the Clear item in the submenu.
    appendItem(recent, name("RecentDocumentNoneMenu"), GenericMenus::kNoneItem(), {}, false);
    appendSeparator(recent, name("RecentDocumentsSeparator"), false);
    // The Clear item is created as a cRecentMenuItem so that choosing it runs
    // Event_MenuItemSelected, which recognises it by the object name set on the next line;
    // changing that name breaks the clearing.
    auto *clear = new cRecentMenuItem();
    clear->setObjectName(name("RecentDocumentsClearMenu"));
    MenuItems::setAutoEnabled(clear, false);
    MenuItems::setText(clear, GenericMenus::kClearRecentMenu());
    appendItem(recent, clear);

    appendSeparator(file, name("UntitledMenu7"), false);
    const QString exports = name("kFileMenukExportMenu");
    appendSubmenu(file, exports, GenericMenus::kFileExportMenu(), true);
    appendItem(exports, name("FileExportAsText"), Multilingua::kAsText(), {}, true);
    appendItem(exports, name("FileExportAsExcelSheet"), Multilingua::kAsExcelSheet(), {}, true);
    appendItem(exports, name("FileExportAsHTML"), Multilingua::kAsHTML(), {}, true);

    appendSeparator(file, name("UntitledMenu6"), false);
    appendItem(file, name("FilePageSetup"), StandardMenus::kFilePageSetupMenu(), {}, false);
    appendItem(file, name("FilePrint"), StandardMenus::kFilePrintMenu(), keys("Ctrl+P"), false);
    appendSeparator(file, name("UntitledMenu5"), false);
    // Quit closes the File menu; a macOS build moves it to the application
    // menu by its role.
    MenuItem *quit =
        appendItem(file, name("FileQuit"), StandardMenus::kFileQuitMenu(), keys("Ctrl+Q"), true);
    quit->setMenuRole(QAction::QuitRole);
    // Routes the item to the platform's Quit command through CommandRouter.
    CommandRouter::setPlatformCommand(quit, PlatformCommand::Quit);
}

void Menu::Untitled1()
{
    const QString edit = name("EditMenu");
    appendMenu(edit, StandardMenus::kEditMenu(), false);
    MenuItem *undo =
        appendItem(edit, name("EditUndo"), StandardMenus::kEditUndoMenu(), keys("Ctrl+Z"), false);
    // Undo, Cut, Copy and Paste are each tied to a PlatformCommand in the same way, while Clear
    // and Select All are left as plain items.
    CommandRouter::setPlatformCommand(undo, PlatformCommand::Undo);
    appendSeparator(edit, name("UntitledMenu4"), false);
    MenuItem *cut =
        appendItem(edit, name("EditCut"), StandardMenus::kEditCutMenu(), keys("Ctrl+X"), false);
    CommandRouter::setPlatformCommand(cut, PlatformCommand::Cut);
    MenuItem *copy =
        appendItem(edit, name("EditCopy"), StandardMenus::kEditCopyMenu(), keys("Ctrl+C"), false);
    CommandRouter::setPlatformCommand(copy, PlatformCommand::Copy);
    MenuItem *paste =
        appendItem(edit, name("EditPaste"), StandardMenus::kEditPasteMenu(), keys("Ctrl+V"), false);
    CommandRouter::setPlatformCommand(paste, PlatformCommand::Paste);
    appendItem(edit, name("EditClear"), StandardMenus::kEditClearMenu(), {}, false);
    appendSeparator(edit, name("UntitledMenu3"), false);
    appendItem(edit, name("EditSelectAllMenu"), StandardMenus::kEditSelectAllMenu(), keys("Ctrl+A"),
               false);
    appendSeparator(edit, name("UntitledMenu2"), false);
    // Preferences stays at the end of the Edit menu: its role is NoRole, so
    // Qt never moves it by its text.
    appendItem(edit, name("EditPreferences"), StandardMenus::kEditPreferencesMenu(), {}, false);
}

void Menu::Untitled2()
{
    const QString compute = name("ComputeMenu");
    appendMenu(compute, GenericMenus::kComputeMenu(), false);
    appendItem(compute, name("ComputeCompute"), GenericMenus::kComputeMenu(), keys("Ctrl+K"),
               false);
}

void Menu::Untitled3()
{
    const QString window = name("WindowMenu");
    appendMenu(window, StandardMenus::kWindowMenu(), false);
    // The template entry is a cWindowMenuItem with index -1 and auto-enabling on;
    // WindowMenuUntitled finds it again by this name and that index.
    auto *untitled = new cWindowMenuItem();
    untitled->setObjectName(name("WindowMenuUntitled"));
    // Set before appendItem so the item is already configured when it joins the menu.
    MenuItems::setAutoEnabled(untitled, true);
    MenuItems::setIndex(untitled, -1);
    MenuItems::setText(untitled, GenericStrings::kUntitled());
    appendItem(window, untitled);
}

void Menu::Untitled4()
{
    const QString help = name("HelpMenu");
    appendMenu(help, StandardMenus::kHelpMenu(), true);
    // "Cmd+?" of other desktops; F1 is where Linux users look for help.
    appendItem(help, name("HelpAppMenu"), StandardMenus::kHelpAppHelpMenu(),
               {QKeySequence(QStringLiteral("Ctrl+?"), QKeySequence::PortableText),
                QKeySequence(Qt::Key_F1)},
               true);
    appendItem(help, name("HelpWhatsNewMenu"), kStandardButtons::kWhatsNewBtn(), {}, true);
    appendSeparator(help, name("UntitledMenu1"), true);
    appendItem(help, name("HelpHomePageMenu"), StandardMenus::kHelpHomePageMenu(), {}, true);
    appendItem(help, name("HelpSupportMenu"), StandardMenus::kHelpSupportMenu(), {}, true);
    appendSeparator(help, name("UntitledMenu0"), true);
    // The application-menu items close the Help menu; a macOS build moves
    // them to the application menu by their roles.
    MenuItem *about = appendItem(help, name("AppleAboutMenu"), StandardMenus::kAppleAboutMenu(), {},
                                 false);
    // About is appended with the flag false, unlike the rest of the Help menu, and takes the About
    // role.
    about->setMenuRole(QAction::AboutRole);
    MenuItem *updates = appendItem(help, name("AppleCheckForUpdatesMenu"),
                                   kCheckForUpdates::kCheckForUpdatesMenu(), {}, true);
    // ApplicationSpecificRole marks the update check for the application menu without tying it to
    // a standard role.
    updates->setMenuRole(QAction::ApplicationSpecificRole);
}

QAction *Menu::named(const char *itemName) const
{
    // Every accessor goes through here, so a name with no item raises from nonNull instead of
    // returning null.
    return Exceptions::nonNull(item(QString::fromLatin1(itemName)));
}

QAction *Menu::AppleAboutMenu() const
{
    return named("AppleAboutMenu");
}

QAction *Menu::HelpAppMenu() const
{
    return named("HelpAppMenu");
}

QAction *Menu::HelpHomePageMenu() const
{
    return named("HelpHomePageMenu");
}

QAction *Menu::EditSelectAllMenu() const
{
    return named("EditSelectAllMenu");
}

QMenu *Menu::WindowMenu() const
{
    // Submenu accessors also require the named item to carry a menu, so a plain item with that
    // name raises as well.
    return Exceptions::nonNull(named("WindowMenu")->menu());
}

QMenu *Menu::FileMenuRecentDocuments() const
{
    return Exceptions::nonNull(named("FileMenuRecentDocuments")->menu());
}

cWindowMenuItem *Menu::WindowMenuUntitled(int index) const
{
    // The lookup uses both the name and the index; a found item that is not a cWindowMenuItem
    // raises IllegalCastException, so callers receive either the entry or an exception, never
    // null.
    QAction *found = Exceptions::nonNull(item(QStringLiteral("WindowMenuUntitled"), index));
    auto *entry = qobject_cast<cWindowMenuItem *>(found);
    if (!entry)
        throw IllegalCastException();
    return entry;
}
