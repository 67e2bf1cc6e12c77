/*
 * Builds an opened application for the information-window tests and removes the windows those
 * tests leave behind. The destructor closes every visible web page window and any open About
 * window. It then flushes deferred deletions, so those windows are destroyed while the application
 * object still exists.
 */
#include "infofixture.h"

#include "updates/dlg_about.h"
#include "updates/webpagewindow.h"

#include <QApplication>
#include <QtTest>

InfoFixture::InfoFixture()
{
    m_base.open();
}

InfoFixture::~InfoFixture()
{
    // Before the application object goes: the windows reach it as they close.
    for (WebPageWindow *window : webPageWindows())
        window->close();
    if (Dlg_About *about = Dlg_About::openWindow())
        about->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<WebPageWindow *> InfoFixture::webPageWindows()
{
    QList<WebPageWindow *> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Hidden windows are skipped, so a window that is closed but not yet deleted is not
        // returned.
        if (auto *page = qobject_cast<WebPageWindow *>(window); page && page->isVisible())
            windows.append(page);
    }
    return windows;
}

bool InfoFixture::activate(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void InfoFixture::reactivate(QWidget *window)
{
    QEvent away(QEvent::WindowDeactivate);
    // Both events are sent synchronously, so the window's deactivation and activation handling has
    // run by the time this returns.
    QCoreApplication::sendEvent(window, &away);
    QEvent back(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &back);
}
