#pragma once

#include "support/fakeservice.h"
#include "support/scriptedinteraction.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

// What an update check test needs: the fake service, the scripted seam, a
// home folder of its own (with a Desktop folder) for the save dialog, and
// quitting replaced by a count. Destroying it ends a check still under
// way and closes the progress window.
class CheckFixture
{
public:
    CheckFixture();
    ~CheckFixture();
    CheckFixture(const CheckFixture &) = delete;
    CheckFixture &operator=(const CheckFixture &) = delete;

    FakeService fake;
    ScriptedInteraction seam;
    int quits = 0;

    QString home() const { return m_home.path(); }
    QString desktop() const;

    // Starts a check of product "2", "Brellum".
    void start(bool manual);
    // Waits until no check is under way.
    bool waitForEnd(int timeoutMs = 15000);
    // Both.
    bool run(bool manual, int timeoutMs = 15000);

    // The alerts shown so far, by their message.
    QStringList alertMessages() const;

private:
    QTemporaryDir m_home;
    QByteArray m_previousHome;
};

// Records each version-history window opened while it lives: its title,
// product and versions.
class VersionHistoryWatcher : public QObject
{
public:
    VersionHistoryWatcher();
    ~VersionHistoryWatcher() override;

    struct Opened
    {
        QString title;
        QString sku;
        QString fromVersion;
        QString toVersion;
    };
    QList<Opened> opened;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The texts of the update check's alerts in English.
namespace CheckTexts {
QString corruptData();
QString upToDate();
QString contactingServer();
QString offer(const QString &offered);
QString downloadSuccessful();
QString creatingFile();
QString question();
} // namespace CheckTexts

// The value of `key` in a preferences file ("" when absent).
QString storedPreference(const QString &file, const QString &key);
