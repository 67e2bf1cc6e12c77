/*
 * Reads the preferences file as lines of backslash, key, equals sign, tab and value, and writes a
 * complete file of such lines. storedText Base64-decodes what storedValue finds. stars builds a
 * five-character rating. openReviewWindow shows and activates the single Dlg_Review instance, and
 * closeReviewWindows deletes every Dlg_Review top-level window, then runs pending deferred
 * deletions so none carry over to the next test.
 */
#include "reviewtesthelpers.h"

#include "support/dlg_review.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace ReviewTests {

QString storedValue(const QString &preferencesFile, const QString &key)
{
    QFile file(preferencesFile);
    // A file that cannot be read gives the same null result as a missing key.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The first matching line wins, and the value is everything after the tab up to the newline.
    const QByteArray head = "\\" + key.toUtf8() + "=\t";
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(head))
            return QString::fromUtf8(line.mid(head.size()));
    }
    return QString();
}

QString storedText(const QString &preferencesFile, const QString &key)
{
    const QString value = storedValue(preferencesFile, key);
    // A missing key stays null instead of being passed to the Base64 decoder.
    if (value.isNull())
        return QString();
    return QString::fromUtf8(QByteArray::fromBase64(value.toLatin1()));
}

void writePreferences(const QString &preferencesFile, const QByteArray &lines)
{
    // Creates the folder first. If the file cannot be opened, nothing is written and no error is
    // reported.
    QDir().mkpath(QFileInfo(preferencesFile).absolutePath());
    QFile file(preferencesFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(lines);
}

QString stars(int lit)
{
    // lit filled stars followed by 5 - lit empty ones; 3 gives three filled and two empty.
    return QString(lit, QChar(0x2605)) + QString(5 - lit, QChar(0x2606));
}

Dlg_Review *openReviewWindow()
{
    Dlg_Review *window = Dlg_Review::instance();
    window->show();
    window->activateWindow();
    // If the window does not become active, this only warns and still returns the window.
    if (!QTest::qWaitForWindowActive(window))
        qWarning("The review window did not become active");
    return window;
}

void closeReviewWindows()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<Dlg_Review *>(window))
            delete window;
    }
    // Runs any pending deleteLater deletions now, before the caller goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ReviewTests
