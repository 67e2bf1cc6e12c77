/*
 * Implements the shared update-check test fixture, a watcher for version-history windows, the
 * expected English alert texts and a reader for stored preferences. CheckFixture points HOME at a
 * temporary folder and counts quits instead of quitting. It starts a checker with new and waits
 * for cVersionChecker::running() to become null, and its destructor undoes all of this.
 * VersionHistoryWatcher filters every event of the application and notes each version-history
 * window when it is shown.
 */
#include "checkfixture.h"

#include "platform/networkaccess.h"
#include "updates/cversionchecker.h"
#include "updates/dlg_progress.h"
#include "updates/dlg_versionhistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTest>

// m_previousHome is read before the body replaces HOME, so the destructor can put the old value
// back.
CheckFixture::CheckFixture()
    : m_previousHome(qgetenv("HOME"))
{
    qputenv("HOME", m_home.path().toLocal8Bit());
    QDir().mkpath(desktop());
    // The lambda captures this, so it must be cleared before the fixture dies, which the
    // destructor does.
    cVersionChecker::setQuitForTests([this] { ++quits; });
}

CheckFixture::~CheckFixture()
{
    // A check still under way is deleted here so it cannot outlive the fixture and call the quit
    // lambda.
    if (cVersionChecker *left = cVersionChecker::running())
        delete left;
    Dlg_Progress::closeIfOpen();
    // Flushing deferred deletions makes anything queued with deleteLater go before HOME is
    // restored and the temporary folder is removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    cVersionChecker::setQuitForTests({});
    qputenv("HOME", m_previousHome);
}

QString CheckFixture::desktop() const
{
    return m_home.filePath(QStringLiteral("Desktop"));
}

// The checker is not kept; it is reached only through cVersionChecker::running().
void CheckFixture::start(bool manual)
{
    (new cVersionChecker())->Check(QStringLiteral("2"), QStringLiteral("Brellum"), manual);
}

bool CheckFixture::waitForEnd(int timeoutMs)
{
    // qWaitFor keeps processing events while it waits, which lets the check progress; it returns
    // false if the timeout passes first.
    return QTest::qWaitFor([] { return cVersionChecker::running() == nullptr; }, timeoutMs);
}

bool CheckFixture::run(bool manual, int timeoutMs)
{
    start(manual);
    return waitForEnd(timeoutMs);
}

QStringList CheckFixture::alertMessages() const
{
    QStringList result;
    // Only calls named alert count; other seam calls are skipped.
    for (const ScriptedInteraction::Call &call : seam.callsOf(QStringLiteral("alert")))
        result << call.alert.message;
    return result;
}

VersionHistoryWatcher::VersionHistoryWatcher()
{
    QCoreApplication::instance()->installEventFilter(this);
}

VersionHistoryWatcher::~VersionHistoryWatcher()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool VersionHistoryWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Each window is a new one, shown once.
    if (event->type() == QEvent::Show) {
        // Show events for other objects are ignored, and returning false lets every event carry on
        // to its target.
        if (auto *window = qobject_cast<Dlg_VersionHistory *>(watched))
            opened.append({window->windowTitle(), window->mSKU, window->mFromVersion, window->mToVersion});
    }
    return false;
}

namespace CheckTexts {

QString corruptData()
{
    return QStringLiteral("Could not retrieve version Data. Corrupt data.");
}

QString upToDate()
{
    return QStringLiteral("You are using the latest version of Brellum.");
}

QString contactingServer()
{
    return QStringLiteral("The Orvanto update server could not be contacted. Please check your Internet "
                          "connection or try again later.");
}

QString offer(const QString &offered)
{
    // The current version in the text is fixed; only the offered one is filled in.
    return QStringLiteral("Version %1 is now available. You are using version 2.9.2. This is a free upgrade. "
                          "Would you like to automatically download this update?")
        .arg(offered);
}

QString downloadSuccessful()
{
    return QStringLiteral("Download successful. Press 'Ok' to quit Brellum and complete the update process.");
}

QString creatingFile()
{
    return QStringLiteral("Error creating file!");
}

QString question()
{
    return QStringLiteral("Brellum can inform you when new versions are available.");
}

} // namespace CheckTexts

QString storedPreference(const QString &file, const QString &key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Lines hold a backslash, the key, "=" and a tab, then the value; because "=\t" is part of the
    // prefix, key A does not match a line for key AB. The first match wins, and a missing file or
    // key gives an empty string.
    const QByteArray prefix = "\\" + key.toUtf8() + "=\t";
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.mid(prefix.size()));
    }
    return {};
}
