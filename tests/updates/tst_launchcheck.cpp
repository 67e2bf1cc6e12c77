/*
 * Tests the update check the program makes when a document opens, with the clock pinned to a fixed
 * day by init. Each test opens the program through AppFixture, sets preferences on Main and calls
 * Prefs_CheckForUpdates. CheckFixture's fake server counts version requests, and its seam, or a
 * QuestionSeam, answers and records alerts. Preferences are read back both from Main and from the
 * saved file.
 */
#include "checkfixture.h"

#include "app/mainapp.h"
#include "platform/clock.h"
#include "support/appfixture.h"
#include "support/testmain.h"
#include "updates/cversionchecker.h"
#include "updates/dlg_progress.h"

#include <QtTest>

namespace {

const QString kVersionPath = QStringLiteral("/pads/getversion.php");
const QDate kToday(2026, 3, 14);
// Must equal Date_ConvertToNumber(kToday), since the stored last-check day is compared in this
// number form.
constexpr qint64 kTodayNumber = 20260314;

// A seam that also notes what the preferences file held when the question
// was asked.
class QuestionSeam : public ScriptedInteraction
{
public:
    explicit QuestionSeam(QString preferencesFile)
        : m_file(std::move(preferencesFile))
    {
    }
    // Reads the file at the moment the alert is raised, before the scripted answer is returned, so
    // the test can prove the day was saved before asking.
    int alert(const AlertSpec &spec) override
    {
        storedDateAtQuestion = storedPreference(m_file, QStringLiteral("LastUpdateCheckDate"));
        return ScriptedInteraction::alert(spec);
    }
    QString storedDateAtQuestion;

private:
    QString m_file;
};

} // namespace

// The update check at launch: once a day, off when turned off, asking
// while the user has not decided.
class LaunchCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void onceADay_data();
    void onceADay();
    void question_data();
    void question();
    void offUnlessTheProgramStarted();
};

void LaunchCheckTest::init()
{
    Clock::setToday(kToday);
}

void LaunchCheckTest::cleanup()
{
    // Clears the day pinned by init so it does not carry into other tests.
    Clock::setToday(QDate());
}

void LaunchCheckTest::onceADay_data()
{
    QTest::addColumn<qint64>("preference");
    QTest::addColumn<qint64>("lastDate");
    QTest::addColumn<bool>("checks");

    // Preference 1 is on, 0 off and -1 undecided. The rows expect a check only when the preference
    // is not off and the stored day differs from today. A later stored day also counts as
    // different, so a clock set back still checks, and an undecided user is not asked twice on one
    // day.
    QTest::newRow("on, already today") << qint64(1) << kTodayNumber << false;
    QTest::newRow("undecided, already today") << qint64(-1) << kTodayNumber << false;
    QTest::newRow("off, new day") << qint64(0) << qint64(20260313) << false;
    QTest::newRow("on, new day") << qint64(1) << qint64(20260313) << true;
    QTest::newRow("on, first time") << qint64(1) << qint64(0) << true;
    QTest::newRow("on, clock set back") << qint64(1) << qint64(20260401) << true;
}

void LaunchCheckTest::onceADay()
{
    QFETCH(qint64, preference);
    QFETCH(qint64, lastDate);
    QFETCH(bool, checks);
    AppFixture app;
    app.open();
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    f.fake.setReply(kVersionPath, FakeReply().body("2.9.2"));
    Main &main = app.app();
    main.CheckForUpdatesAtLaunchAllowed = true;
    main.Prefs_CheckForUpdatesAtLaunch = preference;
    main.Prefs_LastUpdateCheckDate = lastDate;
    // Saving writes the preferences file so the file checks below compare against a known start.
    main.Prefs_Save();

    main.Prefs_CheckForUpdates();
    // An automatic check: no window, and nothing said when up to date.
    QVERIFY(!Dlg_Progress::existing());
    QVERIFY(f.waitForEnd());
    // Nothing is expected on the seam, not even an up-to-date alert, because this check is not the
    // user's own.
    QVERIFY(f.seam.calls().isEmpty());
    QCOMPARE(f.fake.requests(kVersionPath).size(), checks ? 1 : 0);
    // A check stores today; no check leaves the old day both in memory and in the file.
    const qint64 stored = checks ? kTodayNumber : lastDate;
    QCOMPARE(main.Prefs_LastUpdateCheckDate, stored);
    QCOMPARE(storedPreference(app.preferencesFile(), QStringLiteral("LastUpdateCheckDate")), QString::number(stored));
    QCOMPARE(main.Prefs_CheckForUpdatesAtLaunch, preference);

    // Later in the day (another document opened): nothing more.
    main.Prefs_CheckForUpdates();
    QVERIFY(f.waitForEnd());
    // A short wait gives a wrongly started second check time to send its request, so the count
    // below would catch it.
    QTest::qWait(50);
    QCOMPARE(f.fake.requests(kVersionPath).size(), checks ? 1 : 0);
}

void LaunchCheckTest::question_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<qint64>("preferenceAfter");
    QTest::addColumn<bool>("checks");
    QTest::addColumn<bool>("manual");
    // Answer 1 turns checking on and checks, 0 turns it off without checking, and 2 checks now
    // with the progress window while leaving the preference undecided.
    QTest::newRow("Activate") << 1 << qint64(1) << true << false;
    QTest::newRow("Deactivate") << 0 << qint64(0) << false << false;
    QTest::newRow("Check Now") << 2 << qint64(-1) << true << true;
}

void LaunchCheckTest::question()
{
    QFETCH(int, answer);
    QFETCH(qint64, preferenceAfter);
    QFETCH(bool, checks);
    QFETCH(bool, manual);
    AppFixture app;
    app.open();
    CheckFixture f;
    QVERIFY2(f.fake.isRunning(), qPrintable(f.fake.errorString()));
    f.fake.setReply(kVersionPath, FakeReply().body("2.9.2"));
    QuestionSeam seam(app.preferencesFile());
    seam.answer(answer);
    Main &main = app.app();
    main.CheckForUpdatesAtLaunchAllowed = true;
    QCOMPARE(main.Prefs_CheckForUpdatesAtLaunch, qint64(-1)); // a first run
    QCOMPARE(main.Prefs_LastUpdateCheckDate, qint64(0));

    main.Prefs_CheckForUpdates();
    // Only Check Now shows the progress window at once.
    QCOMPARE(manual, Dlg_Progress::existing() != nullptr);
    QVERIFY(f.waitForEnd());

    const QList<ScriptedInteraction::Call> alerts = seam.callsOf(QStringLiteral("alert"));
    QVERIFY(!alerts.isEmpty());
    const AlertSpec q = alerts.first().alert;
    QCOMPARE(q.iconKind, 3);
    QCOMPARE(q.title, QStringLiteral("Software Update"));
    QCOMPARE(q.message, CheckTexts::question());
    QCOMPARE(q.explanation, QStringLiteral("This helps make sure that you always have the latest version. This check "
                                           "may be turned off in the General preferences."));
    QCOMPARE(q.actionCaption, QStringLiteral("Activate"));
    QCOMPARE(q.cancelCaption, QStringLiteral("Deactivate"));
    QCOMPARE(q.alternateCaption, QStringLiteral("Check Now"));
    QVERIFY(q.cancelVisible && q.alternateVisible);
    QCOMPARE(seam.count(QStringLiteral("beep")), 0);
    // The day was stored before the question came.
    QCOMPARE(seam.storedDateAtQuestion, QString::number(kTodayNumber));

    QCOMPARE(main.Prefs_CheckForUpdatesAtLaunch, preferenceAfter);
    QCOMPARE(storedPreference(app.preferencesFile(), QStringLiteral("CheckForUpdatesAtLaunch")),
             QString::number(preferenceAfter));
    QCOMPARE(f.fake.requests(kVersionPath).size(), checks ? 1 : 0);
    // Only the user's own check tells that the version is the latest.
    QCOMPARE(alerts.size(), manual ? 2 : 1);
    if (manual)
        QCOMPARE(alerts.at(1).alert.message, CheckTexts::upToDate());

    // Not again today; the next day asks again unless the user decided.
    main.Prefs_CheckForUpdates();
    QCOMPARE(seam.count(QStringLiteral("alert")), alerts.size());
    // Day 14 to 15 stays within the month, so kTodayNumber + 1 is the next day's number. Answering
    // 0 then turns checking off for a user who is still undecided.
    Clock::setToday(kToday.addDays(1));
    seam.answer(0);
    main.Prefs_CheckForUpdates();
    QVERIFY(f.waitForEnd());
    const bool askedAgain = preferenceAfter == -1;
    QCOMPARE(seam.count(QStringLiteral("alert")), alerts.size() + (askedAgain ? 1 : 0));
    // A turned-off preference leaves the stored day at the first day; otherwise the next day is
    // stored, either by the check or before the repeated question.
    QCOMPARE(main.Prefs_LastUpdateCheckDate, preferenceAfter == 0 ? kTodayNumber : kTodayNumber + 1);
}

void LaunchCheckTest::offUnlessTheProgramStarted()
{
    // A window opened by a test that did not start the program asks nothing.
    AppFixture app;
    app.open();
    ScriptedInteraction seam;
    // AppFixture leaves CheckForUpdatesAtLaunchAllowed false, which gates the whole launch check.
    QVERIFY(!app.app().CheckForUpdatesAtLaunchAllowed);
    // Creating a document would otherwise lead to a check; here it must ask nothing, store no day
    // and start no checker.
    app.app().Event_DocumentCreated();
    QCOMPARE(seam.count(QStringLiteral("alert")), 0);
    QCOMPARE(app.app().Prefs_LastUpdateCheckDate, qint64(0));
    QVERIFY(!cVersionChecker::running());
}

BRELLUM_TEST(LaunchCheckTest)
#include "tst_launchcheck.moc"
