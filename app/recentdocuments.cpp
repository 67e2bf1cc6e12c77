// The Recent Documents list: newest first, at most 26 entries.
#include "app/mainapp.h"

#include "app/preferencesformat.h"
#include "menus/crecentmenuitem.h"
#include "menus/menu.h"
#include "platform/commandrouter.h"
#include "platform/exceptions.h"
#include "platform/pictures.h"

#include <QFileInfo>
#include <QMenu>

void Main::Interface_UpdateRecentItemMenu(const QString &file)
{
    catchUnexpected(QStringLiteral("[Main] Interface_UpdateRecentItemMenu (method) inFile"),
                    ExceptionReport::Log, [&] {
        // A name of no existing file changes nothing. The path is made absolute so that it
        // compares with the absolute paths kept as tags.
        if (file.isEmpty() || !QFileInfo::exists(file))
            return;
        // The stored reference is the absolute path.
        const QString path = QFileInfo(file).absoluteFilePath();

        // If an entry names a file that samePath takes as this one, it is hidden and detached
        // before the new entry goes on top, so that a reopened file moves to the head instead of
        // showing twice. Entries whose file is gone are passed over.
        for (cRecentMenuItem *entry : std::as_const(RecentMenuItem)) {
            if (!entry)
                continue;
            const QString stored = MenuItems::tag(entry).toString();
            if (stored.isEmpty() || !QFileInfo::exists(stored))
                continue;
            if (samePath(stored, path)) {
                entry->setVisible(false);
                entry->detach();
                break;
            }
        }

        auto *entry = new cRecentMenuItem(&Menu::instance());
        RecentMenuItem.prepend(entry);
        entry->setIcon(Pictures::icon(QStringLiteral("Icon_Menu_TextFile")));
        MenuItems::setAutoEnabled(entry, true);
        MenuItems::setText(entry, documentTitle(path));
        MenuItems::setTag(entry, path);
        Menu::instance().insertItemAtTop(QStringLiteral("FileMenuRecentDocuments"), entry);

        // Beyond kRecentDocumentsKept, the list's last entry, its oldest, leaves the list and the
        // menu and is deleted once the event loop reaches it.
        if (RecentMenuItem.size() > kRecentDocumentsKept) {
            cRecentMenuItem *oldest = RecentMenuItem.takeLast();
            oldest->setVisible(false);
            oldest->detach();
            oldest->deleteLater();
        }
        CommandRouter::instance().refresh();
    });
}

QByteArray Main::recentDocumentLines() const
{
    QByteArray lines;
    // The list is walked from the end, so the lines come out oldest first. This is the order in
    // which addRecentDocuments reads them back and adds each one to the top. Hidden entries are
    // left out.
    for (qsizetype i = RecentMenuItem.size() - 1; i >= 0; --i) {
        const cRecentMenuItem *entry = RecentMenuItem.at(i);
        if (!entry || !entry->isVisible())
            continue;
        const QString stored = MenuItems::tag(entry).toString();
        if (stored.isEmpty())
            continue;
        lines += PreferencesFormat::line(QStringLiteral("Recent_Document"), PreferencesFormat::toBase64(stored));
    }
    return lines;
}
