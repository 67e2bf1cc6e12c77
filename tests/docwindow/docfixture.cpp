/*
 * Drives the running application for window tests. The AppFixture member starts it, windows are
 * created or opened through Main's document events, and commands reach them through Menu and the
 * CommandRouter as a menu choice does. Helpers read back the Window menu text, the Recent
 * Documents entries and the visible loan windows, and read or write files in the fixture's
 * temporary folder.
 */
#include "docfixture.h"

#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "menus/crecentmenuitem.h"
#include "menus/cwindowmenuitem.h"
#include "menus/menu.h"
#include "platform/commandrouter.h"
#include "platform/menuitems.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

DocFixture::DocFixture()
{
    m_app.open();
}

DocFixture::~DocFixture()
{
    // What a test leaves in its windows is not the user's: the windows go
    // without their closing question.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *loan = qobject_cast<Dlg_Loan *>(window))
            loan->Changed = false;
    }
}

QString DocFixture::path(const QString &name) const
{
    return m_dir.filePath(name);
}

Dlg_Loan *DocFixture::newWindow()
{
    app().Document_Create(QString(), true, false, QString());
    // The new window is taken from LoanDlg. If it does not become active, only a warning is
    // issued, so tests that do not need focus can go on.
    Dlg_Loan *window = app().LoanDlg.data();
    if (window && !activate(window))
        qWarning("the new loan window did not become active");
    return window;
}

Dlg_Loan *DocFixture::openDocument(const QString &file)
{
    app().Event_DocumentOpened(file);
    Dlg_Loan *window = app().LoanDlg.data();
    // A window that exists but is hidden counts as none, as happens when opening the file failed.
    if (!window || !window->isVisible())
        return nullptr;
    if (!activate(window))
        qWarning("the document's window did not become active");
    return window;
}

bool DocFixture::activate(Dlg_Loan *window)
{
    window->show();
    window->activateWindow();
    // Waits for the window system to report the window active, and returns false if that times
    // out.
    return QTest::qWaitForWindowActive(window);
}

void DocFixture::choose(Dlg_Loan *window, const char *name)
{
    QVERIFY(activate(window));
    QAction *item = Menu::instance().item(QString::fromLatin1(name));
    QVERIFY2(item, name);
    // Refreshes before the enabled check so the item's state reflects the window now in front.
    CommandRouter::instance().refresh();
    QVERIFY2(item->isEnabled(), name);
    CommandRouter::instance().dispatch(item);
}

void DocFixture::quit()
{
    QAction *item = Menu::instance().item(QStringLiteral("FileQuit"));
    QVERIFY(item);
    CommandRouter::instance().dispatch(item);
}

void DocFixture::releaseClosed()
{
    // Runs pending deleteLater deletions now, so a QPointer to a closed window becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void DocFixture::type(QLineEdit *field, const QString &text)
{
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClicks(field, text);
}

QString DocFixture::windowMenuText(const Dlg_Loan *window)
{
    return MenuItems::text(window->windowMenuEntry());
}

QStringList DocFixture::recentFiles() const
{
    QStringList files;
    for (cRecentMenuItem *entry : app().RecentMenuItem) {
        // Null entries are skipped; each remaining entry's tag holds its file path.
        if (entry)
            files << MenuItems::tag(entry).toString();
    }
    return files;
}

int DocFixture::visibleLoanWindows()
{
    int count = 0;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<Dlg_Loan *>(window) && window->isVisible())
            ++count;
    }
    return count;
}

QByteArray DocFixture::contentOf(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened from matching an expected empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool DocFixture::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
