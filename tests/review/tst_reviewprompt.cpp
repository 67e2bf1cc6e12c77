/*
 * Checks when the review prompt appears and where it goes. It covers isReviewDue over launch
 * counts and the reviewed flag, the truncation in centredPosition, Show_Dialog with and without a
 * parent, and Ask_For_Review from a new window and from an opened document at due launches.
 * ScriptedSupportService replaces the real service so that the summary GET is only recorded.
 * ReviewWatcher polls for the window while the prompt's modal loop runs, inspects it and presses
 * Not yet. cleanup deletes leftover review windows and resets the static count and flag that the
 * tests change.
 */
#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "reviewtesthelpers.h"
#include "scriptedsupportservice.h"
#include "platform/exceptions.h"
#include "support/appfixture.h"
#include "support/dlg_review.h"
#include "support/moreview.h"
#include "support/scriptedinteraction.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

Dlg_Review *shownReviewWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *review = qobject_cast<Dlg_Review *>(window); review && review->isVisible())
            return review;
    }
    return nullptr;
}

// Watches for the review window while the code under test waits in its
// modal loop: once it shows, `look` runs on it and Not yet closes it.
class ReviewWatcher
{
public:
    explicit ReviewWatcher(std::function<void(Dlg_Review *)> look)
        : m_look(std::move(look))
    {
        // A 5 ms timer keeps firing inside the modal loop, because that loop also processes timer
        // events.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            Dlg_Review *window = shownReviewWindow();
            if (!window)
                return;
            // Stopping first means each watcher handles a single window.
            m_timer.stop();
            ++m_seen;
            // The check runs before look and before the cancel click, while the window is still
            // the modal one.
            m_modalWhileShown = QApplication::activeModalWidget() == window;
            if (m_look)
                m_look(window);
            // Cancel is pressed even without a look function, so that the prompt's loop always
            // ends.
            window->PB_Cancel()->click();
        });
        m_timer.start();
    }

    int seen() const { return m_seen; }
    bool wasActiveModal() const { return m_modalWhileShown; }

private:
    QTimer m_timer;
    std::function<void(Dlg_Review *)> m_look;
    int m_seen = 0;
    bool m_modalWhileShown = false;
};

} // namespace

class ReviewPromptTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void due_data();
    void due();
    void centredPosition_data();
    void centredPosition();
    void askShowsNothingWhenNotDue();
    void askShowsTheWindowModallyOverTheParent();
    void showDialogWithoutParentKeepsPlace();
    void showDialogModeless();
    void newWindowAtDueLaunch();
    void documentAtDueLaunch();
};

void ReviewPromptTest::cleanup()
{
    // Review windows are deleted directly, and deferred deletions are then flushed so that none
    // reaches the next test.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<Dlg_Review *>(window))
            delete window;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    moReview::LaunchCount = 0;
    moReview::Reviewed = false;
}

void ReviewPromptTest::due_data()
{
    QTest::addColumn<qint64>("launchCount");
    QTest::addColumn<bool>("reviewed");
    QTest::addColumn<bool>("expected");

    // Launches 1 to 14 are not due, and 15 is.
    for (qint64 n = 1; n <= 14; ++n)
        QTest::addRow("launch %lld", n) << n << false << false;
    QTest::newRow("launch 15") << 15ll << false << true;
    // After 15, a launch is due only at multiples of 25.
    for (qint64 n = 16; n <= 24; ++n)
        QTest::addRow("launch %lld", n) << n << false << false;
    QTest::newRow("launch 25") << 25ll << false << true;
    QTest::newRow("launch 30") << 30ll << false << false;
    QTest::newRow("launch 40") << 40ll << false << false;
    QTest::newRow("launch 50") << 50ll << false << true;
    QTest::newRow("launch 75") << 75ll << false << true;
    QTest::newRow("launch 1000") << 1000ll << false << true;
    // 0 and -25 are multiples of 25 and are due. -15 is not due, which shows that 15 is matched
    // exactly and not by its size alone.
    QTest::newRow("count 0") << 0ll << false << true;
    QTest::newRow("count -25") << -25ll << false << true;
    QTest::newRow("count -15") << -15ll << false << false;
    // The largest multiple of 25 that fits in qint64 must still be detected without overflow.
    QTest::newRow("largest multiple of 25")
        << std::numeric_limits<qint64>::max() / 25 * 25 << false << true;
    // Once reviewed, no launch is due, not even 15 or a multiple of 25.
    QTest::newRow("reviewed at 15") << 15ll << true << false;
    QTest::newRow("reviewed at 25") << 25ll << true << false;
    QTest::newRow("reviewed at 50") << 50ll << true << false;
}

void ReviewPromptTest::due()
{
    QFETCH(qint64, launchCount);
    QFETCH(bool, reviewed);
    QFETCH(bool, expected);
    moReview::LaunchCount = launchCount;
    moReview::Reviewed = reviewed;
    QCOMPARE(moReview::isReviewDue(), expected);
}

void ReviewPromptTest::centredPosition_data()
{
    QTest::addColumn<QRect>("parent");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QPoint>("expected");

    // The top is 100 + (400 - 391) / 2 = 104.5, truncated to 104.
    QTest::newRow("top 104.5 truncated") << QRect(0, 100, 420, 400) << QSize(420, 391) << QPoint(0, 104);
    // The left is -501 + (601 - 420) / 2 = -410.5, truncated toward zero to -410 and not down to
    // -411.
    QTest::newRow("left -410.5 toward zero") << QRect(-501, 0, 601, 391) << QSize(420, 391) << QPoint(-410, 0);
    // The left is 2 + 280 / 2 = 142, and the top is 2 + 209 / 2 = 106.5, truncated to 106.
    QTest::newRow("even halves") << QRect(2, 2, 700, 600) << QSize(420, 391) << QPoint(142, 106);
    // A dialog larger than its parent moves up and left: 10 + (100 - 420) / 2 = -150 and 10 + (100
    // - 391) / 2 = -135.5, which becomes -135.
    QTest::newRow("dialog larger than parent") << QRect(10, 10, 100, 100) << QSize(420, 391) << QPoint(-150, -135);
    // The top is -300 + (1 - 392) / 2 = -495.5, truncated toward zero to -495.
    QTest::newRow("negative top toward zero") << QRect(0, -300, 420, 1) << QSize(420, 392) << QPoint(0, -495);
}

void ReviewPromptTest::centredPosition()
{
    QFETCH(QRect, parent);
    QFETCH(QSize, dialog);
    QFETCH(QPoint, expected);
    QCOMPARE(moReview::centredPosition(parent, dialog), expected);
}

void ReviewPromptTest::askShowsNothingWhenNotDue()
{
    AppFixture fixture;
    ScriptedSupportService service;
    // A count of 24 is not due, so no window appears and no summary GET is made.
    moReview::LaunchCount = 24;
    QWidget parent;
    parent.setGeometry(100, 100, 600, 500);
    ReviewWatcher watcher(nullptr);
    moReview::Ask_For_Review(&parent);
    QTest::qWait(30);
    QCOMPARE(watcher.seen(), 0);
    QVERIFY(service.gets().isEmpty());
}

void ReviewPromptTest::askShowsTheWindowModallyOverTheParent()
{
    AppFixture fixture;
    fixture.open();
    ScriptedInteraction seam;
    ScriptedSupportService service;
    moReview::LaunchCount = 25;
    QWidget parent;
    // Kept on the screen: the headless platform nudges a window whose
    // frame would leave it, which says nothing about our placing. Off-screen
    // places are in centredPosition's table.
    parent.setGeometry(3, 101, 421, 400);

    QRect placed;
    // owner starts as non-null, so the check below proves that the window had no parent.
    QWidget *owner = &parent;
    Qt::WindowModality modality = Qt::NonModal;
    ReviewWatcher watcher([&](Dlg_Review *window) {
        placed = window->geometry();
        owner = window->parentWidget();
        modality = window->windowModality();
    });
    // Returns only after the watcher has cancelled the window.
    moReview::Ask_For_Review(&parent);

    QCOMPARE(watcher.seen(), 1);
    QVERIFY(watcher.wasActiveModal());
    // The window is application modal and has no parent, yet it is still placed over the parent.
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(owner, nullptr);
    QCOMPARE(placed, QRect(3, 105, 420, 391)); // 3.5 and 105.5, truncated
    // The shown window asked for the summary once.
    QCOMPARE(service.gets().size(), 1);
    // Closed and released by the time the prompt returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shownReviewWindow());
}

void ReviewPromptTest::showDialogWithoutParentKeepsPlace()
{
    QWidget dialog;
    dialog.setGeometry(333, 222, 200, 100);
    // Without a parent, the dialog keeps the place it already had.
    moReview::Show_Dialog(&dialog, nullptr, false);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.geometry().topLeft(), QPoint(333, 222));
}

void ReviewPromptTest::showDialogModeless()
{
    QWidget parent;
    parent.setGeometry(0, 100, 420, 400);
    QWidget dialog;
    dialog.resize(420, 391);
    moReview::Show_Dialog(&dialog, &parent, false);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowModality(), Qt::NonModal);
    // 104.5 is truncated, as in the centredPosition table.
    QCOMPARE(dialog.geometry(), QRect(0, 104, 420, 391));

    // A null dialog raises NilObjectException.
    QVERIFY_THROWS_EXCEPTION(NilObjectException, moReview::Show_Dialog(nullptr, &parent, false));
}

void ReviewPromptTest::newWindowAtDueLaunch()
{
    AppFixture fixture;
    ScriptedInteraction seam;
    ScriptedSupportService service;
    // Preferences counting 14 launches make this open the 15th, which is a due launch.
    ReviewTests::writePreferences(fixture.preferencesFile(), "\\FileVersion=\t2\n\\LaunchCount=\t14\n");
    fixture.open();
    QCOMPARE(moReview::LaunchCount, 15);

    bool loanShown = false;
    QRect loanPlace;
    QRect reviewPlace;
    ReviewWatcher watcher([&](Dlg_Review *window) {
        Dlg_Loan *loan = fixture.app().LoanDlg;
        loanShown = loan && loan->isVisible();
        loanPlace = loan ? loan->geometry() : QRect();
        reviewPlace = window->geometry();
    });
    // Creating the first document window brings up the prompt, with the loan window already
    // visible beneath it.
    fixture.app().Event_DocumentCreated();

    QCOMPARE(watcher.seen(), 1);
    QVERIFY(loanShown);
    QCOMPARE(reviewPlace.topLeft(), moReview::centredPosition(loanPlace, QSize(420, 391)));
    // Startup has finished by the time the first window's call returns.
    QVERIFY(!fixture.app().Startingup);
    // Not yet saved the preferences, the count of this launch with them.
    QCOMPARE(ReviewTests::storedValue(fixture.preferencesFile(), QStringLiteral("LaunchCount")), QStringLiteral("15"));

    // Later windows of the launch never ask again.
    ReviewWatcher again(nullptr);
    fixture.app().Event_DocumentCreated();
    QTest::qWait(30);
    QCOMPARE(again.seen(), 0);
}

void ReviewPromptTest::documentAtDueLaunch()
{
    AppFixture fixture;
    ScriptedInteraction seam;
    ScriptedSupportService service;
    // Preferences counting 24 launches make this open the 25th, which is a due launch.
    ReviewTests::writePreferences(fixture.preferencesFile(), "\\FileVersion=\t2\n\\LaunchCount=\t24\n");
    fixture.open();
    QCOMPARE(moReview::LaunchCount, 25);
    const QString document = QDir(fixture.configRoot()).filePath(QStringLiteral("Budget.loan"));
    {
        QFile file(document);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Loan_Amount\t100000\nLoan_Interest\t6\nLoan_Years\t30\n");
    }

    bool loanHidden = false;
    QRect loanPlace;
    QRect reviewPlace;
    ReviewWatcher watcher([&](Dlg_Review *window) {
        Dlg_Loan *loan = fixture.app().LoanDlg;
        loanHidden = loan && !loan->isVisible();
        loanPlace = loan ? loan->geometry() : QRect();
        reviewPlace = window->geometry();
    });
    // Opening a document at a due launch brings up the prompt while the loan window is hidden but
    // already has a valid place, and the prompt is centred on that place.
    fixture.app().Event_DocumentOpened(document);

    QCOMPARE(watcher.seen(), 1);
    QVERIFY(loanHidden);
    QVERIFY(loanPlace.isValid());
    QCOMPARE(reviewPlace.topLeft(), moReview::centredPosition(loanPlace, QSize(420, 391)));
}

BRELLUM_TEST(ReviewPromptTest)
#include "tst_reviewprompt.moc"
