/*
 * Drives the new-ticket sheet, opened from the support window's Contact button, against a local
 * fake helpdesk service. Each test gets a fresh SupportTestBed from init. Its seam hands the shown
 * dialog to withSheet's script, so the checks run on the live sheet before the Contact click
 * returns. cleanup closes the support windows, restores the static Dlg_NewTicket::SubmitTimeoutMs
 * and drops the bed. The submission test checks the sheet after the fake's reply or the timeout.
 * It then parses the one recorded POST body and compares its eleven fields in order. The tests
 * share only m_bed and that static timeout, which submission changes row by row.
 */
#include "app/mainapp.h"
#include "support/appfixture.h"
#include "support/dlg_newticket.h"
#include "support/dlg_tickets.h"
#include "support/fakehtmlengine.h"
#include "support/fakeservice.h"
#include "support/formparts.h"
#include "support/scriptedinteraction.h"
#include "support/testmain.h"
#include "support/ticketform.h"
#include "supportwindowtests.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

// Registers FakeReply as a meta-type so it can be a column type in submission_data and be read
// back with QFETCH.
Q_DECLARE_METATYPE(FakeReply)

using namespace SupportWindowTests;

namespace {

using FormParts::Fields;


// The texts for the sheet's four text fields, in the order typeInto enters them.
struct Typed
{
    QString name;
    QString email;
    QString subject;
    QString message;
};

// Name, email and subject are typed key by key, so the line edits see the edits a user would make;
// the message is set in one call.
void typeInto(Dlg_NewTicket &sheet, const Typed &typed)
{
    QTest::keyClicks(sheet.ED_Name(), typed.name);
    QTest::keyClicks(sheet.ED_Email(), typed.email);
    QTest::keyClicks(sheet.ED_Subject(), typed.subject);
    sheet.ED_Message()->setPlainText(typed.message);
}

} // namespace

// The new-ticket sheet on the support window, sending to the local fake.
class TicketSheetTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theSheetAsItOpens();
    void sendFollowsTheFields();
    void submission_data();
    void submission();
    void cancelSendsNothing();

private:
    // Presses Contact on the support window and runs `script` on the sheet.
    void withSheet(const std::function<void(Dlg_NewTicket &)> &script);

    // Recreated by init for each test function and destroyed in cleanup, so no fake reply or
    // recorded request carries over between tests.
    std::unique_ptr<SupportTestBed> m_bed;
};

void TicketSheetTest::init()
{
    m_bed = std::make_unique<SupportTestBed>();
    // Fails at once, with the fake's own error text, if the local service could not start.
    QVERIFY2(m_bed->fake.isRunning(), qPrintable(m_bed->fake.errorString()));
}

void TicketSheetTest::cleanup()
{
    closeSupportWindows();
    // The timeout is static and submission changes it per row, so it is put back to the value the
    // other rows use before the next test.
    Dlg_NewTicket::SubmitTimeoutMs = 10000;
    m_bed.reset();
}

void TicketSheetTest::withSheet(const std::function<void(Dlg_NewTicket &)> &script)
{
    Dlg_Tickets *window = openSupportWindow();
    bool ran = false;
    // The seam calls this with the dialog when Contact shows it. A failing QVERIFY here only
    // leaves the lambda before ran is set, so the check after the click still reports it.
    m_bed->seam.answerDialog([&](QDialog &dialog) {
        auto *sheet = qobject_cast<Dlg_NewTicket *>(&dialog);
        QVERIFY(sheet);
        ran = true;
        script(*sheet);
    });
    QTest::mouseClick(window->PB_Contact(), Qt::LeftButton);
    // Fails if clicking Contact never showed a dialog through the seam.
    QVERIFY(ran);
}

void TicketSheetTest::theSheetAsItOpens()
{
    withSheet([](Dlg_NewTicket &sheet) {
        // Checks the fixed opening size and the smaller minimum the sheet may be shrunk to.
        QCOMPARE(sheet.size(), QSize(532, 605));
        QCOMPARE(sheet.minimumSize(), QSize(500, 600));
        QStringList labels;
        QStringList tags;
        for (int row = 0; row < sheet.Popup_Severity()->count(); ++row) {
            labels << sheet.Popup_Severity()->itemText(row);
            tags << sheet.Popup_Severity()->itemData(row).toString();
        }
        QCOMPARE(labels, QStringList({"Incorrect Functionnality (Bug Report)", "Troubles with setup", "Feature Request",
                                      "Feedback", "Crash", "Cosmetic", "Miscellaneous"}));
        // Each item's data is a number and a tag joined by ';'; only the last entry's data is
        // checked exactly.
        QCOMPARE(tags.last(), QStringLiteral("8;Miscellaneous"));
        // The sheet opens on the second category, not the first.
        QCOMPARE(sheet.Popup_Severity()->currentIndex(), 1);
        QVERIFY(!sheet.PB_Submit()->isEnabled());
        for (QLineEdit *field : {sheet.ED_Name(), sheet.ED_Email(), sheet.ED_Subject()})
            QVERIFY(field->text().isEmpty());
        QCOMPARE(sheet.ED_Name()->placeholderText(), QStringLiteral("Name"));
        QCOMPARE(sheet.ED_Email()->placeholderText(), QStringLiteral("E-mail Address"));
        QCOMPARE(sheet.ED_Subject()->placeholderText(), QStringLiteral("Subject"));
        // Send at the right margin, Cancel 21 points to its left, both at
        // least 100 wide; white boxes whatever the desktop's theme.
        const QRect send = sheet.PB_Submit()->geometry();
        const QRect cancel = sheet.PB_Cancel()->geometry();
        // right() is the last pixel column, so +1 gives the right edge: 512, which is 20 short of
        // the 532-wide sheet.
        QCOMPARE(send.right() + 1, 512);
        QCOMPARE(send.top(), 565);
        QVERIFY(send.width() >= 100 && cancel.width() >= 100);
        // Cancel's right edge plus the 21-point gap must land exactly on Send's left edge.
        QCOMPARE(cancel.right() + 1 + 21, send.left());
        QCOMPARE(sheet.ED_Message()->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(sheet.ED_Name()->palette().color(QPalette::Text), QColor(Qt::black));
    });
}

// Send is enabled exactly while every text holds something besides blanks;
// the category alone never changes that.
void TicketSheetTest::sendFollowsTheFields()
{
    withSheet([](Dlg_NewTicket &sheet) {
        QPushButton *send = sheet.PB_Submit();
        // Blanks, tabs and line feeds only: each text is empty once trimmed, so Send stays off.
        typeInto(sheet, {"  ", "\t", " ", "\n\n "});
        QVERIFY(!send->isEnabled());
        QTest::keyClicks(sheet.ED_Name(), QStringLiteral("A"));
        QTest::keyClicks(sheet.ED_Email(), QStringLiteral("b"));
        QTest::keyClicks(sheet.ED_Subject(), QStringLiteral("c"));
        // Three texts now hold a letter, but the message is still only blanks, so Send is still
        // off.
        QVERIFY(!send->isEnabled());
        sheet.ED_Message()->setPlainText(QStringLiteral("d"));
        QVERIFY(send->isEnabled());
        // Changing the category alone must leave Send as it was.
        sheet.Popup_Severity()->setCurrentIndex(0);
        QVERIFY(send->isEnabled());
        sheet.ED_Subject()->clear();
        QVERIFY(!send->isEnabled());
        sheet.ED_Subject()->setText(QStringLiteral("x"));
        QVERIFY(send->isEnabled());
        // A message of a blank and a line feed counts as empty again.
        sheet.ED_Message()->setPlainText(QStringLiteral(" \n"));
        QVERIFY(!send->isEnabled());
    });
}

void TicketSheetTest::submission_data()
{
    // served is what the fake answers on the helpdesk path; timeoutMs replaces the sheet's submit
    // timeout; category is the row to pick, or -1 to keep the default; filed says whether the
    // sheet should close.
    QTest::addColumn<FakeReply>("served");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("filed");

    QTest::newRow("filed") << FakeReply() << 10000 << -1 << true;
    // A 404 status with the body "1" still counts as filed, so the status code alone does not
    // decide.
    QTest::newRow("filed, status 404") << FakeReply().status(404).body("1") << 10000 << 0 << true;
    QTest::newRow("refused") << FakeReply().body("0") << 10000 << 6 << false;
    // The body must be exactly "1": with a trailing line feed, or wrapped in an HTML page with
    // status 500, the ticket is refused.
    QTest::newRow("1 and a line feed") << FakeReply().body("1\n") << 10000 << -1 << false;
    QTest::newRow("error page") << FakeReply().status(500).body("<html><body>1</body></html>") << 10000 << -1
                                << false;
    // The fake waits 20000 ms but the sheet gives up after 400 ms, which counts as a failure.
    QTest::newRow("no answer in time") << FakeReply().delay(20000) << 400 << -1 << false;
}

// The service receives the eleven fields in order; only its "1" closes the
// sheet, anything else keeps every field and says so.
void TicketSheetTest::submission()
{
    QFETCH(FakeReply, served);
    QFETCH(int, timeoutMs);
    QFETCH(int, category);
    QFETCH(bool, filed);
    // The reply is set before the sheet opens, since the send happens inside the Contact click.
    m_bed->fake.setReply(kHelpdeskPath, served);
    Dlg_NewTicket::SubmitTimeoutMs = timeoutMs;

    // A leading blank, accented letters, a currency sign, a character beyond 16 bits and a
    // trailing line feed check that each text is sent unchanged as UTF-8.
    const Typed typed{QStringLiteral(" Ann Lee"), QStringLiteral("ann@example.org"), QStringLiteral("Ça plante"),
                      QStringLiteral("It stops at the second step.\nZweite Zeile: ünd € \U0001F600\n")};
    // This is the data of the default second category; a row with category >= 0 overwrites it with
    // the picked row's data.
    QString severity = QStringLiteral("2;Setup troubles");
    withSheet([&](Dlg_NewTicket &sheet) {
        // If a failure deletes the sheet, the guard turns null, and the short-circuit check below
        // reports that instead of touching freed memory.
        QPointer<Dlg_NewTicket> guard(&sheet);
        typeInto(sheet, typed);
        if (category >= 0) {
            sheet.Popup_Severity()->setCurrentIndex(category);
            severity = sheet.Popup_Severity()->currentData().toString();
        }
        // The checks that follow expect the reply, or the timeout, to be fully handled by the time
        // the click returns.
        QTest::mouseClick(sheet.PB_Submit(), Qt::LeftButton);
        if (filed) {
            QVERIFY(!sheet.isVisible());
            QCOMPARE(sheet.result(), int(QDialog::Accepted));
            // A filed ticket closes the sheet without any alert.
            QVERIFY(m_bed->seam.callsOf(QStringLiteral("alert")).isEmpty());
            return;
        }
        // Still there, with everything typed, Send ready again.
        QVERIFY(guard && sheet.isVisible());
        QCOMPARE(sheet.ED_Name()->text(), typed.name);
        QCOMPARE(sheet.ED_Email()->text(), typed.email);
        QCOMPARE(sheet.ED_Subject()->text(), typed.subject);
        QCOMPARE(sheet.ED_Message()->toPlainText(), typed.message);
        QCOMPARE(sheet.Popup_Severity()->currentData().toString(), severity);
        QVERIFY(sheet.PB_Submit()->isEnabled());
        QVERIFY(sheet.PB_Cancel()->isEnabled());
        // The seam records, in order, the sheet being run, then one beep and one alert for the
        // failure.
        QCOMPARE(m_bed->seam.kinds(), QStringList({"runDialog", "beep", "alert"}));
        const AlertSpec alert = m_bed->seam.callsOf(QStringLiteral("alert")).first().alert;
        QCOMPARE(alert.title, QStringLiteral("Error"));
        QCOMPARE(alert.message, QStringLiteral("Unable to send your request to support. Please try again later."));
        // Nothing of the form, the token least of all, goes into the alert.
        for (const QString &text : {alert.title, alert.message, alert.explanation})
            QVERIFY(!text.contains(TicketForm::token()));
    });

    // Read after the sheet is done. Exactly one POST is expected whether the ticket was filed or
    // not, so a failure sends no second request.
    const QList<RecordedRequest> requests = m_bed->fake.requests(kHelpdeskPath);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QStringLiteral("POST"));
    QString error;
    // Splits the body into name/value pairs as its Content-Type header says, with any parse
    // problem reported through error.
    const Fields fields = FormParts::parse(requests.first().body, requests.first().header("Content-Type"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Fields is an ordered list, so this checks the order of the fields as well as their values;
    // the texts must arrive as the exact UTF-8 bytes typed.
    QCOMPARE(fields, (Fields{{"name", typed.name.toUtf8()},
                             {"email", typed.email.toUtf8()},
                             {"product", "2;Brellum"},
                             {"version", "2.9.2"},
                             {"system", TicketForm::systemField().toUtf8()},
                             {"severity", severity.toUtf8()},
                             {"subject", typed.subject.toUtf8()},
                             {"message", typed.message.toUtf8()},
                             {"priority", "Normal"},
                             {"submit", "submit"},
                             {"token", TicketForm::token().toUtf8()}}));
    // Index 4 is the system field, checked here for its start and its Linux part as well as for
    // the exact match above.
    QVERIFY(fields.at(4).second.startsWith("lnx"));
    QVERIFY(fields.at(4).second.contains(";Linux "));

    // The token never reaches the preferences.
    m_bed->fixture.app().Prefs_Save();
    // Reads back the preferences file just saved and scans its raw bytes for the token.
    QFile preferences(m_bed->fixture.preferencesFile());
    QVERIFY(preferences.open(QIODevice::ReadOnly));
    QVERIFY(!preferences.readAll().contains(TicketForm::token().toUtf8()));
}

void TicketSheetTest::cancelSendsNothing()
{
    withSheet([](Dlg_NewTicket &sheet) {
        typeInto(sheet, {"Ann", "ann@example.org", "Subject", "Message"});
        QTest::mouseClick(sheet.PB_Cancel(), Qt::LeftButton);
        QVERIFY(!sheet.isVisible());
        QCOMPARE(sheet.result(), int(QDialog::Rejected));
    });
    // Gives any late request a moment to reach the fake before checking that none did.
    QTest::qWait(50);
    QVERIFY(m_bed->fake.requests(kHelpdeskPath).isEmpty());

    // The next Contact starts with an empty sheet on the second category.
    withSheet([](Dlg_NewTicket &sheet) {
        // Cancel leaves nothing behind: the next sheet is empty and back on the default category.
        QVERIFY(sheet.ED_Name()->text().isEmpty());
        QVERIFY(sheet.ED_Message()->toPlainText().isEmpty());
        QCOMPARE(sheet.Popup_Severity()->currentIndex(), 1);
    });
}

// Supplies the test program's main for this class.
BRELLUM_TEST(TicketSheetTest)
#include "tst_ticketsheet.moc"
