// Start-up never loads the web engine: the real program, started as a user
// starts it, maps no Qt WebEngine library up to and past its first window.
#include "loadedlibraries.h"
#include "support/testmain.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class StartupMapsTest : public QObject
{
    Q_OBJECT

private slots:
    void startUpMapsNoWebEngine()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        QProcess brellum;
        brellum.setProcessEnvironment(env);
        brellum.setProcessChannelMode(QProcess::ForwardedChannels);
        brellum.start(QStringLiteral(BRELLUM_BINARY_DIR "/brellum"), {});
        QVERIFY(brellum.waitForStarted());
        QVERIFY(QFileInfo::exists(QStringLiteral(BRELLUM_BINARY_DIR "/brellum-webengine.so")));

        // The preferences file appears as the Opening reads it; the first
        // window follows at once. Watch the mappings well past it.
        const QString preferences = dir.filePath(QStringLiteral("config/Orvanto/Brellum/Preferences"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(preferences), 20000);
        QByteArray maps;
        QDeadlineTimer watch(1500);
        while (!watch.hasExpired() && brellum.state() == QProcess::Running) {
            maps = mapsOf(brellum.processId());
            QVERIFY2(!mapsWebEngine(maps), "start-up mapped a Qt WebEngine library");
            QTest::qWait(50);
        }
        QCOMPARE(brellum.state(), QProcess::Running);
        // It is the program's own map that was read.
        QVERIFY(maps.contains("libQt6Widgets"));

        brellum.kill();
        brellum.waitForFinished();
    }
};

BRELLUM_TEST(StartupMapsTest)
#include "tst_startupmaps.moc"
