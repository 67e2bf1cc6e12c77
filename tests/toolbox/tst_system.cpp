/*
 * Tests moToolbox's system helpers as they behave on Linux. It covers release names for macOS
 * version numbers, the version text built from a kernel string and a distribution name, and the
 * running system's name and version. It also covers the App Nap switch backed by counted
 * PowerActivity objects, and the sandbox helpers, which are expected to return empty results here.
 */
#include "platform/poweractivity.h"
#include "support/testmain.h"
#include "toolbox/motoolbox.h"

#include <QtTest>

class SystemHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void macReleaseNames_data();
    void macReleaseNames();
    void versionText_data();
    void versionText();
    void runningSystem();
    void powerActivityLivesWhileHeld();
    void neverSandboxed();
};

void SystemHelpersTest::macReleaseNames_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("name");

    // Only known major and minor pairs get a name; unknown minors, majors beyond the table or
    // below 10, and a negative minor all give an empty string.
    QTest::newRow("10.0") << 10 << 0 << "Cheetah";
    QTest::newRow("10.15") << 10 << 15 << "Catalina";
    QTest::newRow("10.16") << 10 << 16 << "";
    QTest::newRow("11.6") << 11 << 6 << "Big Sur";
    QTest::newRow("12.0") << 12 << 0 << "Monterey";
    QTest::newRow("13.4") << 13 << 4 << "Ventura";
    QTest::newRow("14.0") << 14 << 0 << "Sonoma";
    QTest::newRow("15.1") << 15 << 1 << "Sequoia";
    QTest::newRow("26.0") << 26 << 0 << "";
    QTest::newRow("9.2") << 9 << 2 << "";
    QTest::newRow("10.-1") << 10 << -1 << "";
}

void SystemHelpersTest::macReleaseNames()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, name);
    QCOMPARE(moToolbox::System_MacReleaseName(major, minor), name);
}

void SystemHelpersTest::versionText_data()
{
    QTest::addColumn<QString>("kernel");
    QTest::addColumn<QString>("distribution");
    QTest::addColumn<QString>("expected");

    // The rows expect the leading dotted numbers of the kernel string, padded to three parts with
    // anything after them dropped, then a space and the distribution when it is not blank; text
    // with no numbers gives 0.0.0.
    QTest::newRow("Debian") << "6.1.0-18-amd64" << "Debian GNU/Linux 12 (bookworm)"
                            << "6.1.0 Debian GNU/Linux 12 (bookworm)";
    QTest::newRow("patch 0 written out") << "6.8.0" << "Ubuntu 24.04 LTS" << "6.8.0 Ubuntu 24.04 LTS";
    QTest::newRow("two numbers") << "5.15" << "" << "5.15.0";
    QTest::newRow("nothing known") << "" << "" << "0.0.0";
    QTest::newRow("not a version") << "unknown" << "  " << "0.0.0";
}

void SystemHelpersTest::versionText()
{
    QFETCH(QString, kernel);
    QFETCH(QString, distribution);
    QFETCH(QString, expected);
    QCOMPARE(moToolbox::System_VersionText(kernel, distribution), expected);
}

void SystemHelpersTest::runningSystem()
{
    // These expectations hold only on Linux, where the name is fixed and the version begins with
    // the kernel's own three numbers.
    QCOMPARE(moToolbox::System_GetName(), QStringLiteral("Linux"));
    const QString version = moToolbox::System_GetOSVersionStr();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+( .+)?$")).match(version).hasMatch(),
             qPrintable(version));
    // Passing an empty distribution yields the kernel-only part, which must be a prefix of the
    // full text.
    QVERIFY(version.startsWith(moToolbox::System_VersionText(QSysInfo::kernelVersion(), QString())));
}

void SystemHelpersTest::powerActivityLivesWhileHeld()
{
    // liveCount counts the PowerActivity objects in existence, so every check is made relative to
    // the count at the start rather than to zero.
    const int before = PowerActivity::liveCount();
    std::shared_ptr<PowerActivity> activity;
    ProcessInfo *info = nullptr;

    // Passing true allows napping: nothing is held, yet the process info pointer is still filled
    // in.
    moToolbox::Application_SetAppNapStatus(true, activity, info);
    QVERIFY(info);
    QVERIFY(!activity);
    QCOMPARE(PowerActivity::liveCount(), before);

    // Passing false starts an activity held by the shared pointer, with the options and reason
    // checked below.
    moToolbox::Application_SetAppNapStatus(false, activity, info);
    QVERIFY(activity);
    QCOMPARE(activity->options(), quint64(0xFFFFFF));
    QCOMPARE(activity->reason(), QStringLiteral("User-requested action initiated"));
    QCOMPARE(PowerActivity::liveCount(), before + 1);

    // A second start without an end replaces the first: still one.
    const PowerActivity *first = activity.get();
    moToolbox::Application_SetAppNapStatus(false, activity, info);
    // The new object takes the old one's place in the pointer, so the old one is released and the
    // count stays one above the start.
    QVERIFY(activity.get() != first);
    QCOMPARE(PowerActivity::liveCount(), before + 1);

    // Two windows each hold their own.
    std::shared_ptr<PowerActivity> other;
    ProcessInfo *otherInfo = nullptr;
    moToolbox::Application_SetAppNapStatus(false, other, otherInfo);
    // Each caller gets its own activity, but both receive the same process info object.
    QCOMPARE(otherInfo, info);
    QCOMPARE(PowerActivity::liveCount(), before + 2);

    // Ending both releases them, bringing the count back to where it began.
    moToolbox::Application_SetAppNapStatus(true, activity, info);
    moToolbox::Application_SetAppNapStatus(true, other, otherInfo);
    QVERIFY(!activity && !other);
    QCOMPARE(PowerActivity::liveCount(), before);
}

void SystemHelpersTest::neverSandboxed()
{
    QVERIFY(!moToolbox::Sandbox_isSandboxed());
    // Outside a sandbox the bookmark helpers return empty strings, and stopping access must simply
    // return.
    QCOMPARE(moToolbox::Sandbox_Bookmark_Create(QStringLiteral("/tmp/a.loan")), QString());
    QCOMPARE(moToolbox::Sandbox_Bookmark_Access_Start(QStringLiteral("/tmp/a.loan")), QString());
    moToolbox::Sandbox_Bookmark_Access_Stop(QStringLiteral("/tmp/a.loan"));
}

BRELLUM_TEST(SystemHelpersTest)
#include "tst_system.moc"
