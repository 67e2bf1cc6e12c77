// Chromium ends the whole program when it is started as root with its
// sandbox on. Run as root (as the tests here are), the view must then take
// the text browser instead, so that opening a web page window never ends
// Brellum with its unsaved documents.
#include "platform/htmlengines.h"
#include "platform/htmlview.h"
#include "support/testmain.h"

#include <QProcess>
#include <QtTest>

#include <unistd.h>

class RootFallbackTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs this test program again as the user would run Brellum: as root,
    // with the sandbox on, where only the child below does the work.
    void asRootWithTheSandboxTheTextBrowserShows()
    {
        if (geteuid() != 0)
            QSKIP("not running as root");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        env.insert(QStringLiteral("BRELLUM_TEST_CLASS"), QStringLiteral("RootFallbackChild"));
        env.insert(QStringLiteral("BRELLUM_ROOT_FALLBACK_CHILD"), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : RootFallbackChild::makesAView()"), output.constData());
        QVERIFY2(output.contains("Chromium does not run as root with its sandbox"), output.constData());
    }
};

// The child's part: a view made as root with the sandbox on.
class RootFallbackChild : public QObject
{
    Q_OBJECT

private slots:
    void makesAView()
    {
        if (qEnvironmentVariable("BRELLUM_ROOT_FALLBACK_CHILD") != QLatin1String("1"))
            QSKIP("only in the child of RootFallbackTest");
        HtmlEngines::setPluginFolderForTests(QStringLiteral(BRELLUM_BINARY_DIR));
        HtmlView view;
        QCOMPARE(view.engineName(), QStringLiteral("QTextBrowser"));
        QSignalSpy complete(&view, &HtmlView::documentComplete);
        view.loadHtml(QStringLiteral("<html><head><title>Still here</title></head></html>"));
        QTRY_COMPARE(complete.size(), 1);
        QCOMPARE(view.title(), QStringLiteral("Still here"));
    }
};

BRELLUM_TEST(RootFallbackTest)
BRELLUM_TEST(RootFallbackChild)
#include "tst_rootfallback.moc"
