#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "menus/toolbar_main.h"
#include "platform/anchors.h"
#include "platform/htmlview.h"
#include "platform/screens.h"
#include "platform/webservice.h"
#include "support/appfixture.h"
#include "support/dlg_newticket.h"
#include "support/dlg_tickets.h"
#include "support/fakehtmlengine.h"
#include "support/fakeservice.h"
#include "support/knowledgebaselist.h"
#include "support/knowledgebasemodel.h"
#include "support/scriptedinteraction.h"
#include "support/supportlayout.h"
#include "support/testmain.h"
#include "supportwindowtests.h"

#include <QFont>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTcpServer>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(FakeReply)

using namespace SupportWindowTests;

// The support window against the local fake of the web service.
class SupportWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theForm();
    void listFromTheService_data();
    void listFromTheService();
    void failedList_data();
    void failedList();
    void selectingAnArticle();
    void clearingTheSelection();
    void failedArticle();
    void layoutFollowsTheWindow();
    void draggingTheSplitter();
    void storedStateRestored_data();
    void storedStateRestored();
    void stateStoredOnClosing();
    void helpButton();
    void contactShowsTheSheet();

private:
    std::unique_ptr<SupportTestBed> m_bed;
};

void SupportWindowTest::init()
{
    m_bed = std::make_unique<SupportTestBed>();
    QVERIFY2(m_bed->fake.isRunning(), qPrintable(m_bed->fake.errorString()));
    Screens::setOverride(QList<ScreenRecord>{{QRect(0, 0, 1920, 1080), QRect(0, 30, 1920, 1050)}});
}

void SupportWindowTest::cleanup()
{
    closeSupportWindows();
    Screens::setOverride(std::nullopt);
    Dlg_Tickets::RequestTimeoutMs = 60000;
    m_bed.reset();
}

// The form as it opens: title, size, the controls in their places, the
// busy bar running while the list comes.
void SupportWindowTest::theForm()
{
    m_bed->fake.setReply(kKnowledgeBasePath, FakeReply().query("sku", "2").delay(1500));
    Dlg_Tickets *window = openSupportWindow();
    QCOMPARE(Dlg_Tickets::instance(), window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Help"));
    QCOMPARE(window->size(), QSize(600, 600));
    QCOMPARE(window->minimumSize(), QSize(600, 600));
    QVERIFY(window->Progress_Bar()->isVisible());
    QCOMPARE(window->Progress_Bar()->maximum(), 0);
    QCOMPARE(mapped(window->Progress_Bar(), window), QRect(20, 0, 560, 20));
    QCOMPARE(mapped(window->LB_KnowledgeBase(), window), QRect(20, 20, 560, 250));
    QCOMPARE(window->splitterTop(), 272);
    QCOMPARE(mapped(window->HTMLViewer_Ticket(), window), QRect(20, 292, 560, 251));
    QCOMPARE(window->PB_Contact()->text(), QStringLiteral("Contact Support"));
    const QRect contact = window->PB_Contact()->geometry();
    QCOMPARE(contact.right() + 1, 580);
    QCOMPARE(contact.bottom() + 1, 580);
    QCOMPARE(window->LB_KnowledgeBase()->model()->rowCount(), 0);
    QCOMPARE(window->LB_KnowledgeBase()->selectedRow(), -1);

    // Three columns: two of 30 points, the title taking the rest.
    KnowledgeBaseList *list = window->LB_KnowledgeBase();
    QCOMPARE(list->columnWidth(1), 30);
    QCOMPARE(list->columnWidth(2), 30);
    QCOMPARE(list->columnWidth(0) + 60, list->viewport()->width());
}

void SupportWindowTest::listFromTheService_data()
{
    QTest::addColumn<FakeReply>("served");
    QTest::addColumn<QStringList>("rows"); // id|title|flag picture|media picture

    QTest::newRow("canned") << FakeReply() << QStringList{
        "17|Installing Brellum on Linux|Flag_US|Icon_Screenshot",
        "23|Nominal, effective and compounded rates|Flag_US|",
        "42|Exporter le tableau d'amortissement|Flag_FR|Icon_Screenshot",
        "58|Darlehen mit Monatsrate berechnen|Flag_DE|Icon_YouTube",
        "61|Imprimir el cuadro de amortización|Flag_ES|",
    };
    QTest::newRow("trailing line feed, short and empty lines")
        << FakeReply().body("5\tx\t4\tStampare\t2\n\n6\tx\t3\n7\tx\t9\tOhne Flagge\t0\r\n")
        << QStringList{"5|Stampare|Flag_IT|Icon_YouTube", "7|Ohne Flagge||"};
    QTest::newRow("error status, body read") << FakeReply().status(500).body("8\tx\t0\tStill read\t1\n")
                                             << QStringList{"8|Still read|Flag_US|Icon_Screenshot"};
    QTest::newRow("empty") << FakeReply().body("") << QStringList{};
}

void SupportWindowTest::listFromTheService()
{
    QFETCH(FakeReply, served);
    QFETCH(QStringList, rows);
    m_bed->fake.setReply(kKnowledgeBasePath, served.query("sku", "2"));

    Dlg_Tickets *window = openSupportWindow();
    QVERIFY(window->Progress_Bar()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(window->Progress_Bar()->isHidden(), 10000);
    QCOMPARE(rowsOf(window), rows);
    for (int row = 0; row < rows.size(); ++row)
        QVERIFY(titleIsBold(window, row));

    const QList<RecordedRequest> requests = m_bed->fake.requests(kKnowledgeBasePath);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QStringLiteral("GET"));
    QCOMPARE(requests.first().query, QStringLiteral("sku=2"));
    QVERIFY(m_bed->seam.calls().isEmpty());
}

void SupportWindowTest::failedList_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("no answer in time") << "late";
    QTest::newRow("certificate for another host") << "other host";
    QTest::newRow("nobody listening") << "closed";
}

// The busy bar stops and the view says that the knowledge base cannot be
// reached; it did run for ever.
void SupportWindowTest::failedList()
{
    QFETCH(QString, how);
    if (how == QLatin1String("late")) {
        Dlg_Tickets::RequestTimeoutMs = 400;
        m_bed->fake.setReply(kKnowledgeBasePath, FakeReply().query("sku", "2").delay(3000));
    } else if (how == QLatin1String("other host")) {
        WebService::setHost(m_bed->fake.otherHostUrl(QStringLiteral("/")).authority());
    } else {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        const quint16 port = server.serverPort();
        server.close();
        WebService::setHost(QStringLiteral("localhost:%1").arg(port));
    }

    Dlg_Tickets *window = openSupportWindow();
    QVERIFY(window->Progress_Bar()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(window->Progress_Bar()->isHidden(), 10000);
    QCOMPARE(window->LB_KnowledgeBase()->model()->rowCount(), 0);
    QVERIFY2(pageShown(m_bed->engine).contains(QStringLiteral("The knowledge base cannot be reached.")),
             qPrintable(pageShown(m_bed->engine)));
    QVERIFY(m_bed->seam.calls().isEmpty());
    WebService::setHost(m_bed->fake.host());
}

// Choosing a row asks for its article at once, turns its title plain and
// shows the article, its non-ASCII text read as UTF-8; an article asked for
// before the last choice never replaces the one chosen last.
void SupportWindowTest::selectingAnArticle()
{
    Dlg_Tickets *window = openSupportWindow();
    QTRY_COMPARE_WITH_TIMEOUT(window->LB_KnowledgeBase()->model()->rowCount(), 5, 10000);
    m_bed->fake.clearRequests();

    // Article 17 is slow to come; 42 is chosen before it arrives.
    m_bed->fake.setReply(kKnowledgeBasePath, FakeReply().query("id", "17").delay(1500));
    clickRow(window, 0);
    QVERIFY(window->Progress_Bar()->isVisible());
    QVERIFY(!titleIsBold(window, 0));
    QVERIFY(titleIsBold(window, 2));
    QVERIFY(m_bed->fake.waitForRequests(kKnowledgeBasePath, 1));
    clickRow(window, 2);
    QVERIFY(!titleIsBold(window, 2));
    QVERIFY(m_bed->fake.waitForRequests(kKnowledgeBasePath, 2));
    const QList<RecordedRequest> requests = m_bed->fake.requests(kKnowledgeBasePath);
    QCOMPARE(requests.at(0).query, QStringLiteral("id=17"));
    QCOMPARE(requests.at(1).query, QStringLiteral("id=42"));

    QTRY_VERIFY_WITH_TIMEOUT(window->Progress_Bar()->isHidden(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(pageShown(m_bed->engine).contains(QStringLiteral("séparateur décimal")), 10000);
    // Given to the view as HTML with the service's https address as its
    // base: no file is written to show it.
    const FakeHtmlEngine::Load shown = m_bed->engine.loads().last();
    QVERIFY(shown.isHtml);
    QCOMPARE(shown.url, QUrl(QStringLiteral("https://") + m_bed->fake.host() + QStringLiteral("/")));
    QCOMPARE(m_bed->engine.loads().size(), 1);
    // Long after article 17 would have come, 42 still shows.
    QTest::qWait(1800);
    QVERIFY2(pageShown(m_bed->engine).contains(QStringLiteral("séparateur décimal")), qPrintable(pageShown(m_bed->engine)));
    QVERIFY(!pageShown(m_bed->engine).contains(QStringLiteral("Installing Brellum")));
    QVERIFY(window->Progress_Bar()->isHidden());

    // The row already chosen, clicked again: nothing is asked.
    clickRow(window, 2);
    QTest::qWait(100);
    QCOMPARE(m_bed->fake.requests(kKnowledgeBasePath).size(), 2);

    // Chosen again after another row: asked again, still plain.
    m_bed->fake.clearReplies();
    clickRow(window, 4);
    QTRY_VERIFY_WITH_TIMEOUT(pageShown(m_bed->engine).contains(QStringLiteral("amortización")), 10000);
    clickRow(window, 0);
    QVERIFY(!titleIsBold(window, 0));
    QTRY_VERIFY_WITH_TIMEOUT(pageShown(m_bed->engine).contains(QStringLiteral("Installing Brellum on Linux")), 10000);
    QCOMPARE(m_bed->fake.requests(kKnowledgeBasePath).size(), 4);
    QVERIFY(m_bed->seam.calls().isEmpty());
}

// Clearing the selection beeps and stops the bar; an article on its way
// still shows when it comes.
void SupportWindowTest::clearingTheSelection()
{
    Dlg_Tickets *window = openSupportWindow();
    QTRY_COMPARE_WITH_TIMEOUT(window->LB_KnowledgeBase()->model()->rowCount(), 5, 10000);
    m_bed->fake.setReply(kKnowledgeBasePath, FakeReply().query("id", "23").delay(500));
    clickRow(window, 1);
    QVERIFY(window->Progress_Bar()->isVisible());
    window->LB_KnowledgeBase()->clearSelection();
    QCOMPARE(m_bed->seam.kinds(), QStringList({"beep"}));
    QVERIFY(window->Progress_Bar()->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(pageShown(m_bed->engine).contains(QStringLiteral("compounded")), 10000);
}

void SupportWindowTest::failedArticle()
{
    Dlg_Tickets *window = openSupportWindow();
    QTRY_COMPARE_WITH_TIMEOUT(window->LB_KnowledgeBase()->model()->rowCount(), 5, 10000);
    Dlg_Tickets::RequestTimeoutMs = 400;
    m_bed->fake.setReply(kKnowledgeBasePath, FakeReply().query("id", "58").delay(3000));
    clickRow(window, 3);
    QVERIFY(window->Progress_Bar()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(window->Progress_Bar()->isHidden(), 10000);
    QVERIFY(pageShown(m_bed->engine).contains(QStringLiteral("The knowledge base cannot be reached.")));
    QVERIFY(!titleIsBold(window, 3));
}

// Growing the window gives the article all the room; shrinking it pushes
// the splitter up to leave the article its least room.
void SupportWindowTest::layoutFollowsTheWindow()
{
    Dlg_Tickets *window = openSupportWindow();
    window->resize(900, 800);
    QTRY_COMPARE(window->size(), QSize(900, 800));
    QCOMPARE(window->splitterTop(), 272);
    QTRY_COMPARE(mapped(window->LB_KnowledgeBase(), window), QRect(20, 20, 860, 250));
    QTRY_COMPARE(mapped(window->HTMLViewer_Ticket(), window), QRect(20, 292, 860, 451));
    QTRY_COMPARE(mapped(window->Progress_Bar(), window), QRect(20, 0, 860, 20));
    QCOMPARE(window->PB_Contact()->geometry().right() + 1, 880);
    QCOMPARE(window->PB_Contact()->geometry().bottom() + 1, 780);

    window->setSplitterTop(500);
    QTRY_COMPARE(mapped(window->LB_KnowledgeBase(), window), QRect(20, 20, 860, 478));
    window->resize(900, 700);
    QTRY_COMPARE(window->splitterTop(), 450);
    QTRY_COMPARE(mapped(window->LB_KnowledgeBase(), window), QRect(20, 20, 860, 428));
    QTRY_COMPARE(mapped(window->HTMLViewer_Ticket(), window), QRect(20, 470, 860, 173));

    // Never below the form's size.
    window->resize(400, 300);
    QTRY_COMPARE(window->size(), QSize(600, 600));
    QCOMPARE(window->splitterTop(), 350);
}

void SupportWindowTest::draggingTheSplitter()
{
    Dlg_Tickets *window = openSupportWindow();
    window->resize(600, 700);
    QTRY_COMPARE(window->height(), 700);
    // The user's drag, as the splitter reports it.
    QSplitter *splitter = window->Window_Splitter();
    splitter->setSizes({400, 700 - 57 - 400 - SupportLayout::kSplitterHeight});
    emit splitter->splitterMoved(400, 1);
    QCOMPARE(window->splitterTop(), 400);
    QTRY_COMPARE(mapped(window->LB_KnowledgeBase(), window), QRect(20, 20, 560, 378));
    QTRY_COMPARE(mapped(window->HTMLViewer_Ticket(), window), QRect(20, 420, 560, 223));
    // The splitter keeps its least room above and below.
    QCOMPARE(splitter->widget(0)->minimumHeight(), 250);
    QCOMPARE(splitter->widget(1)->minimumHeight() + SupportLayout::kSplitterHeight + 57, 250);
}

void SupportWindowTest::storedStateRestored_data()
{
    QTest::addColumn<QList<qint64>>("stored"); // left, top, width, height, splitter top
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<int>("splitterTop");

    QTest::newRow("first run") << QList<qint64>{0, 0, 0, 0, 0} << QRect(0, 30, 600, 600) << 272;
    QTest::newRow("as stored") << QList<qint64>{300, 200, 900, 700, 400} << QRect(300, 200, 900, 700) << 400;
    QTest::newRow("too narrow") << QList<qint64>{300, 200, 550, 700, 0} << QRect(300, 200, 600, 700) << 272;
    QTest::newRow("taller than the screen") << QList<qint64>{300, 200, 900, 5000, 0} << QRect(300, 30, 900, 1050)
                                            << 272;
    QTest::newRow("splitter beyond the window") << QList<qint64>{300, 200, 900, 700, 690} << QRect(300, 200, 900, 700)
                                                << 450;
    QTest::newRow("splitter above the list") << QList<qint64>{300, 200, 900, 700, -40} << QRect(300, 200, 900, 700)
                                             << 250;
    QTest::newRow("huge numbers") << QList<qint64>{300, 200, std::numeric_limits<qint64>::max(), 700,
                                                   std::numeric_limits<qint64>::max()}
                                  << QRect(0, 200, 1920, 700) << 450;
}

void SupportWindowTest::storedStateRestored()
{
    QFETCH(QList<qint64>, stored);
    QFETCH(QRect, bounds);
    QFETCH(int, splitterTop);
    Main &app = m_bed->fixture.app();
    app.Prefs_KnowledgeBaseWindow_Left = stored.at(0);
    app.Prefs_KnowledgeBaseWindow_Top = stored.at(1);
    app.Prefs_KnowledgeBaseWindow_Width = stored.at(2);
    app.Prefs_KnowledgeBaseWindow_Height = stored.at(3);
    app.Prefs_KnowledgeBaseWindow_Splitter_Top = stored.at(4);

    Dlg_Tickets *window = Dlg_Tickets::instance();
    QCOMPARE(window->geometry(), bounds);
    QCOMPARE(window->splitterTop(), splitterTop);
    // What was applied is what is stored now; the file is written on closing.
    QCOMPARE(app.Prefs_KnowledgeBaseWindow_Left, qint64(bounds.left()));
    QCOMPARE(app.Prefs_KnowledgeBaseWindow_Top, qint64(bounds.top()));
    QCOMPARE(app.Prefs_KnowledgeBaseWindow_Width, qint64(bounds.width()));
    QCOMPARE(app.Prefs_KnowledgeBaseWindow_Height, qint64(bounds.height()));

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Shown, the window may still move for the frame the desktop gives it.
    const SupportLayout::AroundSplitter places = SupportLayout::aroundSplitter(splitterTop, window->height());
    QTRY_COMPARE(mapped(window->LB_KnowledgeBase(), window).height(), places.listHeight);
    QTRY_COMPARE(mapped(window->HTMLViewer_Ticket(), window).top(), places.viewTop);
    QTRY_COMPARE(mapped(window->HTMLViewer_Ticket(), window).height(), places.viewHeight);
}

void SupportWindowTest::stateStoredOnClosing()
{
    Dlg_Tickets *window = openSupportWindow();
    window->setGeometry(250, 140, 820, 760);
    window->setSplitterTop(420);
    QTRY_COMPARE(window->geometry(), QRect(250, 140, 820, 760));
    QPointer<Dlg_Tickets> guard(window);
    window->close();
    QTRY_VERIFY(!guard);
    QVERIFY(!Dlg_Tickets::existing());

    const QString file = m_bed->fixture.preferencesFile();
    QCOMPARE(storedValue(file, "KnowledgeBaseWindow_Top"), QStringLiteral("140"));
    QCOMPARE(storedValue(file, "KnowledgeBaseWindow_Left"), QStringLiteral("250"));
    QCOMPARE(storedValue(file, "KnowledgeBaseWindow_Width"), QStringLiteral("820"));
    QCOMPARE(storedValue(file, "KnowledgeBaseWindow_Height"), QStringLiteral("760"));
    QCOMPARE(storedValue(file, "KnowledgeBaseWindow_Splitter_Top"), QStringLiteral("420"));

    // The next window comes back there, and asks for the list again.
    m_bed->fake.clearRequests();
    Dlg_Tickets *again = Dlg_Tickets::instance();
    QVERIFY(again);
    QCOMPARE(again->geometry(), QRect(250, 140, 820, 760));
    QCOMPARE(again->splitterTop(), 420);
    QVERIFY(m_bed->fake.waitForRequests(kKnowledgeBasePath, 1));
    QTRY_COMPARE_WITH_TIMEOUT(again->LB_KnowledgeBase()->model()->rowCount(), 5, 10000);
    QVERIFY(titleIsBold(again, 0));
}

// The loan window's Help button: centred over that loan window until the
// support window has a place of its own, then where it was left; one
// window for all loan windows.
void SupportWindowTest::helpButton()
{
    auto openLoan = [this](const QRect &place) {
        m_bed->fixture.app().Document_Create(QString(), true, false, QString());
        Dlg_Loan *loan = m_bed->fixture.app().LoanDlg.data();
        loan->setGeometry(place);
        return loan;
    };
    auto pressHelp = [](Dlg_Loan *loan) {
        QTest::mouseClick(loan->toolbar()->widgetForAction(loan->toolbar()->HelpButton()), Qt::LeftButton);
    };

    Dlg_Loan *first = openLoan(QRect(100, 50, 800, 700));
    QTRY_COMPARE(first->geometry(), QRect(100, 50, 800, 700));
    pressHelp(first);
    Dlg_Tickets *window = Dlg_Tickets::existing();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->geometry(), QRect(200, 100, 600, 600));

    // Pressed again in another loan window while a stored place is still
    // missing: the same window, centred over that one.
    Main &app = m_bed->fixture.app();
    app.Prefs_KnowledgeBaseWindow_Left = 0;
    Dlg_Loan *second = openLoan(QRect(700, 300, 800, 701));
    QTRY_COMPARE(second->geometry(), QRect(700, 300, 800, 701));
    pressHelp(second);
    QCOMPARE(Dlg_Tickets::existing(), window);
    QCOMPARE(window->geometry(), QRect(800, 350, 600, 600));

    // Centred over a loan window at the screen's top, it would stand above
    // the screen: its whole frame, title bar included, is kept on it.
    app.Prefs_KnowledgeBaseWindow_Left = 0;
    Dlg_Loan *high = openLoan(QRect(500, 0, 800, 301));
    high->setGeometry(500, 0, 800, 301);
    pressHelp(high);
    QCOMPARE(Dlg_Tickets::existing(), window);
    QCOMPARE(window->geometry().left(), 600);
    QTRY_VERIFY(window->frameGeometry().top() >= 30);
    QVERIFY(window->geometry().top() < 100);

    // Closed where the user left it, it opens there next time.
    window->setGeometry(900, 120, 700, 650);
    QTRY_COMPARE(window->geometry(), QRect(900, 120, 700, 650));
    QPointer<Dlg_Tickets> guard(window);
    window->close();
    QTRY_VERIFY(!guard);
    pressHelp(first);
    window = Dlg_Tickets::existing();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->geometry(), QRect(900, 120, 700, 650));
}

void SupportWindowTest::contactShowsTheSheet()
{
    Dlg_Tickets *window = openSupportWindow();
    QPointer<Dlg_NewTicket> shown;
    m_bed->seam.answerDialog([&](QDialog &dialog) {
        shown = qobject_cast<Dlg_NewTicket *>(&dialog);
        QVERIFY(shown);
        QCOMPARE(dialog.parentWidget(), window);
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    });
    QTest::mouseClick(window->PB_Contact(), Qt::LeftButton);
    QCOMPARE(m_bed->seam.kinds(), QStringList({"runDialog"}));
    QCOMPARE(m_bed->seam.calls().first().texts.first(), QStringLiteral("Dlg_NewTicket"));
    // Released once closed: the next Contact starts afresh.
    QVERIFY(!shown);

    // Return presses Contact Support too.
    m_bed->seam.clear();
    window->LB_KnowledgeBase()->setFocus();
    QTest::keyClick(window->LB_KnowledgeBase(), Qt::Key_Return);
    QCOMPARE(m_bed->seam.kinds(), QStringList({"runDialog"}));
}

BRELLUM_TEST(SupportWindowTest)
#include "tst_supportwindow.moc"
