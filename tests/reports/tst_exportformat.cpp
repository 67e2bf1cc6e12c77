// The export options dialog driven offscreen: its form, what it leaves in
// the application object as the user works it, and how it closes.
#include "app/mainapp.h"
#include "reports/dlg_exportformat.h"
#include "support/appfixture.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

// A click on the button's mark: a radio button takes clicks on its mark
// and caption only, not on the empty rest of its width.
void clickRadio(QRadioButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// The dialog as the Export button shows it.
std::unique_ptr<Dlg_ExportFormat> shownDialog()
{
    // The unique_ptr owns what instance() returns and deletes it at the end of the caller's scope.
    // reopeningStartsAfresh depends on that to get a new dialog the second time.
    std::unique_ptr<Dlg_ExportFormat> dialog(Dlg_ExportFormat::instance());
    dialog->show();
    // A window that is never exposed only logs a warning here; the test's own checks then fail on
    // the unshown widgets.
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        qWarning("the export options dialog was not shown");
    return dialog;
}

} // namespace

// QtTest builds a new application fixture before every test function and data row and destroys it
// after, so preferences set in one case never reach the next.
class ExportFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formAfterOpening();
    void choicesWriteAtOnce_data();
    void choicesWriteAtOnce();
    void buttonsAndKeysClose_data();
    void buttonsAndKeysClose();
    void reopeningStartsAfresh();
    void oneDialogAtATime();

private:
    // Owned here; null between cleanup and the next init.
    std::unique_ptr<AppFixture> m_fixture;
};

void ExportFormatTest::init()
{
    m_fixture = std::make_unique<AppFixture>();
    // The fixture is opened before any test touches app(); the dialog's instance() and its
    // preference writes go through this application object.
    m_fixture->open();
}

void ExportFormatTest::cleanup()
{
    // Destroying the fixture ends the application object's lifetime, which also drops any
    // preference values a case left behind.
    m_fixture.reset();
}

// The preferences are seeded with an empty format and a semicolon. The checks at the end expect
// "xls" and a tab, so showing the dialog alone writes its Excel default and the tab row back.
void ExportFormatTest::formAfterOpening()
{
    Main &app = m_fixture->app();
    app.Prefs_ExportFormat.clear();
    app.Prefs_ExportDelimiter = QStringLiteral(";");
    const auto dialog = shownDialog();

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Format"));
    QCOMPARE(dialog->size(), QSize(Dlg_ExportFormat::kWidth, Dlg_ExportFormat::kHeight));
    // Equal minimum and maximum sizes keep the window at kWidth by kHeight, so the user cannot
    // resize it.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(dialog->isModal());

    QCOMPARE(dialog->GroupBox1()->title(), QStringLiteral("Export"));
    QCOMPARE(dialog->Radio_Excel()->text(), QStringLiteral("As Excel Sheet"));
    QCOMPARE(dialog->Radio_PlainText()->text(), QStringLiteral("As Plain Text"));
    QCOMPARE(dialog->Radio_HTML()->text(), QStringLiteral("As HTML"));
    QVERIFY(dialog->Radio_Excel()->isChecked());
    QCOMPARE(dialog->ST_Delimiter()->text(), QStringLiteral("Field Delimiter:"));
    // Four delimiter rows. Row 0 is Tab and row 3 is Semicolon; choicesWriteAtOnce expects rows 1
    // and 2 to write a comma and a colon.
    QCOMPARE(dialog->Popup_Delimiter()->count(), 4);
    QCOMPARE(dialog->Popup_Delimiter()->itemText(0), QStringLiteral("Tab"));
    QCOMPARE(dialog->Popup_Delimiter()->itemText(3), QStringLiteral("Semicolon"));
    QCOMPARE(dialog->Popup_Delimiter()->currentIndex(), 0);
    // With Excel chosen, the delimiter popup and its label are both disabled; choosing plain text
    // enables them.
    QVERIFY(!dialog->Popup_Delimiter()->isEnabled());
    QVERIFY(!dialog->ST_Delimiter()->isEnabled());
    // Export being the default button is what makes a plain Return accept in buttonsAndKeysClose.
    QVERIFY(dialog->Push_Export()->isDefault());
    QCOMPARE(dialog->Push_Export()->text(), QStringLiteral("Export"));
    QCOMPARE(dialog->Push_Cancel()->text(), QStringLiteral("Cancel"));

    // The radio buttons stand where the form puts them in the window.
    QCOMPARE(dialog->Radio_PlainText()->mapTo(dialog.get(), QPoint(0, 0)), QPoint(33, 72));
    // These pixel positions pin the form's layout; moving a widget in the form breaks them.
    QCOMPARE(dialog->Push_Export()->geometry(), QRect(205, 187, 90, 20));

    // Opening replaced the seeded values: the format empty string became "xls" and ";" became a
    // tab.
    QCOMPARE(app.Prefs_ExportFormat, QStringLiteral("xls"));
    QCOMPARE(app.Prefs_ExportDelimiter, QStringLiteral("\t"));
}

void ExportFormatTest::choicesWriteAtOnce_data()
{
    // Steps: "excel", "text", "html" choose a format; a digit chooses that
    // delimiter row.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<bool>("popupEnabled");
    // The expected current index of the delimiter popup after all steps, which is kept even when
    // the format change resets the preference.
    QTest::addColumn<int>("row");

    // A digit step goes through setCurrentIndex, not a user activation, and the preference is
    // still expected to follow. For example, "1" gives ",".
    QTest::newRow("plain text alone") << QStringList{"text"} << "txt" << "\t" << true << 0;
    QTest::newRow("plain text, comma") << QStringList{"text", "1"} << "txt" << "," << true << 1;
    QTest::newRow("plain text, semicolon") << QStringList{"text", "3"} << "txt" << ";" << true << 3;
    // Choosing HTML writes a tab as the delimiter and disables the popup, yet the popup stays on
    // row 1. The next row then shows plain text writing the comma back from that kept row.
    QTest::newRow("comma, then HTML") << QStringList{"text", "1", "html"} << "html" << "\t" << false << 1;
    QTest::newRow("comma, HTML, plain text again")
        << QStringList{"text", "1", "html", "text"} << "txt" << "," << true << 1;
    // The spreadsheet format behaves like HTML: the delimiter becomes a tab while the popup keeps
    // the colon row.
    QTest::newRow("colon, then spreadsheet") << QStringList{"text", "2", "excel"} << "xls" << "\t" << false << 2;
}

// No button is pressed, so every preference checked below was written while the choices changed,
// and the dialog is still open at the end.
void ExportFormatTest::choicesWriteAtOnce()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, format);
    QFETCH(QString, delimiter);
    QFETCH(bool, popupEnabled);
    QFETCH(int, row);

    const auto dialog = shownDialog();
    for (const QString &step : steps) {
        if (step == QLatin1String("excel"))
            clickRadio(dialog->Radio_Excel());
        else if (step == QLatin1String("text"))
            clickRadio(dialog->Radio_PlainText());
        else if (step == QLatin1String("html"))
            clickRadio(dialog->Radio_HTML());
        else
            dialog->Popup_Delimiter()->setCurrentIndex(step.toInt());
    }
    Main &app = m_fixture->app();
    QCOMPARE(app.Prefs_ExportFormat, format);
    QCOMPARE(app.Prefs_ExportDelimiter, delimiter);
    QCOMPARE(dialog->Popup_Delimiter()->isEnabled(), popupEnabled);
    QCOMPARE(dialog->ST_Delimiter()->isEnabled(), popupEnabled);
    QCOMPARE(dialog->Popup_Delimiter()->currentIndex(), row);
    QVERIFY(dialog->isVisible());
}

void ExportFormatTest::buttonsAndKeysClose_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answer");
    // answer is the expected value of Transfer_Bool_Data and of the dialog result: true for
    // Accepted, false for Rejected.
    QTest::newRow("Export") << "export" << true;
    QTest::newRow("Return") << "return" << true;
    // Return is expected to accept even while Cancel has the focus, so the focused button must not
    // take over Return.
    QTest::newRow("Return with the focus on Cancel") << "return on cancel" << true;
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("Escape") << "escape" << false;
    // Closing the window through close() counts as a rejection, like Cancel and Escape.
    QTest::newRow("closing the window") << "close" << false;
}

void ExportFormatTest::buttonsAndKeysClose()
{
    QFETCH(QString, how);
    QFETCH(bool, answer);
    Main &app = m_fixture->app();
    // Seeded with the opposite of the expected answer, so the check after closing proves that the
    // closing itself wrote the value.
    app.Transfer_Bool_Data = !answer;
    const auto dialog = shownDialog();
    clickRadio(dialog->Radio_PlainText());
    // Row 3 is the semicolon, which the last check expects to outlive every way of closing.
    dialog->Popup_Delimiter()->setCurrentIndex(3);

    if (how == QLatin1String("export"))
        QTest::mouseClick(dialog->Push_Export(), Qt::LeftButton);
    else if (how == QLatin1String("return"))
        QTest::keyClick(dialog.get(), Qt::Key_Return);
    else if (how == QLatin1String("return on cancel")) {
        // The focus is moved first so that the Return key goes to the Cancel button rather than to
        // the dialog.
        dialog->Push_Cancel()->setFocus();
        QTest::keyClick(dialog->Push_Cancel(), Qt::Key_Return);
    } else if (how == QLatin1String("cancel"))
        QTest::mouseClick(dialog->Push_Cancel(), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    else
        dialog->close();

    QVERIFY(!dialog->isVisible());
    // result() tells accepting from rejecting independently of what the dialog wrote into the
    // application object.
    QCOMPARE(dialog->result(), answer ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(app.Transfer_Bool_Data, answer);
    // Whichever way it closed, the choices stay.
    QCOMPARE(app.Prefs_ExportFormat, QStringLiteral("txt"));
    QCOMPARE(app.Prefs_ExportDelimiter, QStringLiteral(";"));
}

// The first dialog lives in an inner block, so it is deleted before the second one is created.
void ExportFormatTest::reopeningStartsAfresh()
{
    Main &app = m_fixture->app();
    {
        const auto first = shownDialog();
        clickRadio(first->Radio_PlainText());
        first->Popup_Delimiter()->setCurrentIndex(2);
        QTest::mouseClick(first->Push_Export(), Qt::LeftButton);
    }
    // The colon chosen in the first dialog (row 2) is still in the preferences after that dialog
    // is deleted.
    QCOMPARE(app.Prefs_ExportDelimiter, QStringLiteral(":"));
    // A fresh dialog comes back on Excel with row 0. Opening it rewrites the preferences to "xls"
    // and a tab, overwriting the colon.
    const auto second = shownDialog();
    QVERIFY(second->Radio_Excel()->isChecked());
    QCOMPARE(second->Popup_Delimiter()->currentIndex(), 0);
    QVERIFY(!second->Popup_Delimiter()->isEnabled());
    QCOMPARE(app.Prefs_ExportFormat, QStringLiteral("xls"));
    QCOMPARE(app.Prefs_ExportDelimiter, QStringLiteral("\t"));
    // Opening does not touch the answer of the last closing.
    QVERIFY(app.Transfer_Bool_Data);
}

// While one dialog is alive, instance() hands back that same object rather than building another.
void ExportFormatTest::oneDialogAtATime()
{
    const auto dialog = shownDialog();
    QCOMPARE(Dlg_ExportFormat::instance(), dialog.get());
}

BRELLUM_TEST(ExportFormatTest)
#include "tst_exportformat.moc"
