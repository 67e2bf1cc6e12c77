/*
 * Handles the choice of an item in the Recent Documents submenu. The Clear Menu item hides,
 * detaches and schedules deletion of every listed entry, empties the application's list and saves
 * the preferences. Any other entry opens the document named by its tag, asking the user for a file
 * when the tag is empty or relative. detach removes the item from each QMenu it is associated
 * with.
 */
#include "menus/crecentmenuitem.h"

#include "app/gfiletypes.h"
#include "app/mainapp.h"
#include "platform/exceptions.h"
#include "platform/interaction.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

cRecentMenuItem::cRecentMenuItem(QObject *parent)
    : MenuItem(parent)
{
}

bool cRecentMenuItem::Event_MenuItemSelected()
{
    catchUnexpected(QStringLiteral("[cRecentMenuItem] Action (event)"), ExceptionReport::Log, [this] {
        Main *app = App();
        // The Clear Menu item is known by its name, never by its text: a
        // document called "Clear Menu" must open, not empty the list.
        if (objectName() == QLatin1String("RecentDocumentsClearMenu")) {
            // Iterates a const view of the list, which is cleared only after the loop ends; null
            // slots are skipped.
            for (cRecentMenuItem *entry : std::as_const(app->RecentMenuItem)) {
                if (!entry)
                    continue;
                entry->setVisible(false);
                entry->detach();
                // deleteLater defers destruction to the event loop, so no entry is destroyed while
                // this handler is still running.
                entry->deleteLater();
            }
            app->RecentMenuItem.clear();
            app->Prefs_Save();
            return;
        }

        QString file = MenuItems::tag(this).toString();
        // An empty or relative tag opens the file dialog, starting in the home directory.
        if (file.isEmpty() || !QFileInfo(file).isAbsolute()) {
            // The reference cannot be read: let the user locate the document.
            file = interaction().openFileName(nullptr, StandardMenus::kFileOpenMenu(),
                                              Exceptions::nonNull(gFileTypes::Document())->dialogFilter(),
                                              QDir::homePath());
        }
        // A cancelled dialog yields an empty name and ends in the same not-found alert as a file
        // that no longer exists.
        if (!file.isEmpty() && QFileInfo::exists(file)) {
            app->Document_Create(file, false, false, QString());
        } else {
            moToolbox::Interface_ShowAlert(1, GenericStrings::kWarning(),
                                           GenericErrors::kGenericError_FileNotFoundUndefined(), QString(),
                                           kStandardButtons::kOkBtn(), QString(), QString(), false, false,
                                           nullptr, true);
        }
    });
    return false;
}

void cRecentMenuItem::detach()
{
    const auto widgets = associatedObjects();
    // Only associated objects that are menus are touched; other widgets showing the action are
    // skipped.
    for (QObject *object : widgets) {
        if (auto *menu = qobject_cast<QMenu *>(object))
            menu->removeAction(this);
    }
}
