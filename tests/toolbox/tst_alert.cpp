/*
 * Checks moToolbox::Interface_ShowAlert. It takes an icon code, a title, a message, an
 * explanation, three button captions, whether the cancel and alternate buttons show, a parent and
 * a beep flag, and it returns a number for the button that answered. Each test but the last
 * creates a ScriptedInteraction that records every call as a kind plus an AlertSpec and answers
 * with a preset button. The last test goes through the real message box and presses a button on it
 * from a zero-delay timer.
 */
#include "support/scriptedinteraction.h"
#include "support/testmain.h"
#include "toolbox/motoolbox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class AlertBuilderTest : public QObject
{
    Q_OBJECT

private slots:
    void iconCodes_data();
    void iconCodes();
    void textsAndButtonsPassUnchanged();
    void beepsOnceBeforeShowingOnlyWhenAsked_data();
    void beepsOnceBeforeShowingOnlyWhenAsked();
    void results_data();
    void results();
    void realAlertShowsMarkupLiterally();
};

void AlertBuilderTest::iconCodes_data()
{
    // Codes 0 to 3 give the icon kind of the same number. Any other code, negative or past 32
    // bits, gives -1.
    QTest::addColumn<qint64>("code");
    QTest::addColumn<int>("kind");

    QTest::newRow("note") << qint64(0) << 0;
    QTest::newRow("caution") << qint64(1) << 1;
    QTest::newRow("stop") << qint64(2) << 2;
    QTest::newRow("question") << qint64(3) << 3;
    QTest::newRow("4") << qint64(4) << -1;
    QTest::newRow("-1") << qint64(-1) << -1;
    QTest::newRow("99") << qint64(99) << -1;
    // 1 << 32 truncated to 32 bits would read as 0, the note icon, so expecting -1 here checks
    // that the whole 64-bit code is used.
    QTest::newRow("beyond 32 bits") << (qint64(1) << 32) << -1;
}

void AlertBuilderTest::iconCodes()
{
    QFETCH(qint64, code);
    QFETCH(int, kind);
    ScriptedInteraction seam;
    moToolbox::Interface_ShowAlert(code, QStringLiteral("T"), QStringLiteral("M"), QString(),
                                   QStringLiteral("OK"), QString(), QString(), false, false,
                                   nullptr, false);
    // Exactly one alert must be recorded for one call.
    QCOMPARE(seam.count(QStringLiteral("alert")), 1);
    QCOMPARE(seam.callsOf(QStringLiteral("alert")).first().alert.iconKind, kind);
}

void AlertBuilderTest::textsAndButtonsPassUnchanged()
{
    ScriptedInteraction seam;
    QWidget parent;
    // Mark-up, doubled blanks, a trailing line feed and an ampersand must all reach the spec
    // unchanged.
    moToolbox::Interface_ShowAlert(3, QStringLiteral("Caution"), QStringLiteral("<b>Save?</b>"),
                                   QStringLiteral(" two  blanks \n"), QStringLiteral("Save"),
                                   QStringLiteral("Cancel"), QStringLiteral("&Don't Save"), true,
                                   false, &parent, false);
    const AlertSpec spec = seam.callsOf(QStringLiteral("alert")).first().alert;
    QCOMPARE(spec.title, QStringLiteral("Caution"));
    QCOMPARE(spec.message, QStringLiteral("<b>Save?</b>"));
    QCOMPARE(spec.explanation, QStringLiteral(" two  blanks \n"));
    QCOMPARE(spec.actionCaption, QStringLiteral("Save"));
    QCOMPARE(spec.cancelCaption, QStringLiteral("Cancel"));
    QCOMPARE(spec.alternateCaption, QStringLiteral("&Don't Save"));
    QVERIFY(spec.cancelVisible);
    // The alternate caption is carried through even though the alternate button is not to be
    // shown.
    QVERIFY(!spec.alternateVisible);
}

void AlertBuilderTest::beepsOnceBeforeShowingOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("beep");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("beep") << true << QStringList{"beep", "alert"};
    QTest::newRow("quiet") << false << QStringList{"alert"};
}

void AlertBuilderTest::beepsOnceBeforeShowingOnlyWhenAsked()
{
    QFETCH(bool, beep);
    QFETCH(QStringList, kinds);
    ScriptedInteraction seam;
    moToolbox::Interface_ShowAlert(2, QStringLiteral("Error"), QStringLiteral("M"), QString(),
                                   QStringLiteral("OK"), QString(), QString(), false, false,
                                   nullptr, beep);
    // kinds lists the seam's calls in order, so "beep" then "alert" shows a single beep that comes
    // before the alert.
    QCOMPARE(seam.kinds(), kinds);
}

void AlertBuilderTest::results_data()
{
    QTest::addColumn<int>("pressed");
    QTest::addColumn<qint64>("result");
    // Action answers 1, cancel 0 and alternate 2; no button, or an unknown button number, falls
    // back to 0, like cancel.
    QTest::newRow("action") << int(Interaction::ActionButton) << qint64(1);
    QTest::newRow("cancel") << int(Interaction::CancelButton) << qint64(0);
    QTest::newRow("alternate") << int(Interaction::AlternateButton) << qint64(2);
    QTest::newRow("no button") << -1 << qint64(0);
    QTest::newRow("another button") << 7 << qint64(0);
}

void AlertBuilderTest::results()
{
    QFETCH(int, pressed);
    QFETCH(qint64, result);
    ScriptedInteraction seam;
    // The seam will report this button as pressed instead of showing anything.
    seam.answer(pressed);
    QCOMPARE(moToolbox::Interface_ShowAlert(3, QStringLiteral("Caution"), QStringLiteral("M"),
                                            QString(), QStringLiteral("Yes"), QStringLiteral("No"),
                                            QStringLiteral("Other"), true, true, nullptr, false),
             result);
}

// Through the real seam: the message box shows the mark-up as typed, no
// icon for an unknown code, the three buttons, and the alternate answers 2.
void AlertBuilderTest::realAlertShowsMarkupLiterally()
{
    QStringList seen;
    QMessageBox::Icon icon = QMessageBox::Information;
    int buttons = 0;
    // The zero-delay timer fires inside the box's modal loop, after the call below has shown the
    // box. If no modal widget is active, the handler does nothing.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        icon = box->icon();
        buttons = int(box->buttons().size());
        for (QLabel *label : box->findChildren<QLabel *>()) {
            // Only labels that hold the tag as plain text are counted, so a label that renders the
            // mark-up leaves seen short.
            if (label->text().contains(QLatin1String("<b>")) && label->textFormat() == Qt::PlainText)
                seen << label->text();
        }
        for (QAbstractButton *button : box->buttons()) {
            // Pressing Later, the alternate button, should make the call return 2.
            if (button->text() == QLatin1String("Later"))
                button->click();
        }
    });
    // Code 99 is unknown, so the box is expected to show no icon.
    const qint64 result = moToolbox::Interface_ShowAlert(
        99, QStringLiteral("Title"), QStringLiteral("<b>Bold?</b>"), QStringLiteral("<b>No.</b>"),
        QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Later"), true, true, nullptr,
        false);
    QCOMPARE(result, qint64(2));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, 3);
    // Sorted because the order of the labels among the box's children is not fixed.
    seen.sort();
    QCOMPARE(seen, QStringList({"<b>Bold?</b>", "<b>No.</b>"}));
}

// Supplies the test program's main for this class.
BRELLUM_TEST(AlertBuilderTest)
#include "tst_alert.moc"
