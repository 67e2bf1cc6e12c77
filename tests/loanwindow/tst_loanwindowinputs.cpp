// The loan window's inputs: a new window's state, the number fields' keys
// and formatting, the date fields, the pop-ups and Clear.
#include "windowfixture.h"

#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "loan/resultsgrid.h"
#include "loan/schedulemodel.h"
#include "menus/toolbar_main.h"
#include "platform/clock.h"
#include "platform/picturecanvas.h"
#include "support/testmain.h"
#include "texts/texts.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// Drives freshly opened loan windows through WindowFixture and checks their inputs: the opening
// state, the tab order, a translated caption, the keys and pastes each number and date field
// accepts, how number fields are reformatted on leaving and entering, what each pop-up row sets,
// and what Clear restores. Each slot builds its own fixture and window, so no window outlives its
// slot. The default locale and the text tables are the state carried between slots, and cleanup
// resets both after each one. Data-driven slots pair a _data function listing rows with a body
// that fetches them by column name. Clock::setToday fixes the date a new window takes as its start
// date.
class LoanWindowInputsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void newWindowState();
    void tabOrderFollowsTheForm();
    void germanPeriodCaption();
    void separatorKey_data();
    void separatorKey();
    void numberFieldsTakeNumbersOnly_data();
    void numberFieldsTakeNumbersOnly();
    void clickIntoAFieldSelectsItsText();
    void focusFormatting_data();
    void focusFormatting();
    void dateFieldsTakeDigitsOnly();
    void popupRowsSetTheirValues();
    void sameRowSelectedByCodeApplies();
    void clearRestoresThePreferenceDefaults();
    void unusablePreferenceRowsFallBack();
};

// QtTest runs this after every slot. It puts back en_US and the built-in texts because
// separatorKey, focusFormatting and germanPeriodCaption change them, and the other slots expect
// English captions and a point as the decimal separator.
void LoanWindowInputsTest::cleanup()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Texts::reset();
}

void LoanWindowInputsTest::newWindowState()
{
    Clock::setToday(QDate(2025, 3, 7));
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();

    QCOMPARE(w->ED_StartDay()->text(), QStringLiteral("7"));
    // Month rows count from zero, so with today at 7 March row 2 is March.
    QCOMPARE(w->Popup_StartMonth()->currentIndex(), 2);
    QCOMPARE(w->Popup_StartMonth()->currentText(), QStringLiteral("March"));
    QCOMPARE(w->ED_StartYear()->text(), QStringLiteral("2025"));
    QCOMPARE(w->Popup_Period()->currentText(), QStringLiteral("Monthly"));
    QCOMPARE(w->Popup_InterestType()->currentText(), QStringLiteral("Nominal"));
    QCOMPARE(w->Popup_Compounding()->currentText(), QStringLiteral("Monthly"));
    QCOMPARE(w->Popup_StartOrEnd()->currentText(), QStringLiteral("Ending"));
    // The start-or-end pop-up is hidden even though it already holds Ending.
    QVERIFY(!w->Popup_StartOrEnd()->isVisible());
    // The Monthly rows of Period and Compounding stand for 12 per year.
    QCOMPARE(w->TermsYear, 12);
    QCOMPARE(w->Compounding, 12);

    const ResultsGrid *grid = w->LB_Results();
    QCOMPARE(grid->rowCount(), 3);
    // The grid has three rows. Columns 0 and 2 hold captions and columns 1 and 3 hold values, so
    // the six captions are read row by row.
    const QStringList labels{"Repayment:", "Interest:", "Total Payments:", "Monthly interest:",
                             "Total Terms:", "Total interest:"};
    for (int row = 0; row < 3; ++row) {
        for (int column : {0, 2}) {
            // For example, row 1 and column 2 give index 1*2 + 2/2 = 3, which is "Monthly
            // interest:".
            QCOMPARE(grid->cellText(row, column), labels.at(row * 2 + column / 2));
            QVERIFY(grid->item(row, column)->font().bold());
        }
        QVERIFY(grid->cellText(row, 1).isEmpty());
        QVERIFY(grid->cellText(row, 3).isEmpty());
    }

    QCOMPARE(w->ST_Status()->text(), QStringLiteral("Please enter the required data"));
    QCOMPARE(w->CV_Status()->pictureName(), QStringLiteral("IconNote"));
    // The seam records calls by name, and opening a window must not beep.
    QCOMPARE(fixture.seam().count(QStringLiteral("beep")), 0);
    // The amount field opens focused with its "0.00" fully selected, so the first keys typed
    // replace it.
    QVERIFY(w->ImportePrestadoField()->hasFocus());
    QCOMPARE(w->ImportePrestadoField()->text(), QStringLiteral("0.00"));
    QCOMPARE(w->ImportePrestadoField()->selectedText(), QStringLiteral("0.00"));
    // The application's FocusedControl must point at the same field that Qt reports as focused.
    QCOMPARE(fixture.app()->FocusedControl.data(), static_cast<QWidget *>(w->ImportePrestadoField()));
    QCOMPARE(w->scheduleModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#/#"));
    // A new window counts as unchanged and carries the untitled name.
    QVERIFY(!w->Changed);
    QCOMPARE(w->windowTitle(), QStringLiteral("untitled"));
}

void LoanWindowInputsTest::tabOrderFollowsTheForm()
{
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->ImportePrestadoField()));
    // These are the eleven controls that follow the amount field, in the order that Tab must reach
    // them.
    const QStringList expected{"AnosField",        "Popup_Period",      "InteresField",
                               "Popup_InterestType", "Popup_Compounding", "ED_StartDay",
                               "Popup_StartMonth", "ED_StartYear",      "ImportePlazoField",
                               "LB_Results",       "LB_Payments"};
    QStringList seen;
    for (int i = 0; i < expected.size(); ++i) {
        // The key goes to whatever holds the focus now, so each press starts where the previous
        // one landed. Comparing the whole list at the end shows the full order that was actually
        // taken.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, expected);
}

void LoanWindowInputsTest::germanPeriodCaption()
{
    // The German table holds only its language-code entry, yet the period caption is still
    // expected to read "Tilgung".
    Texts::installTable(QStringLiteral("de"), {{QStringLiteral("Version.kLanguageCode"), QStringLiteral("DE")}});
    Texts::setLanguage(QStringLiteral("de"));
    {
        WindowFixture fixture;
        Dlg_Loan *w = fixture.openWindow();
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("StaticText4"))->text(), QStringLiteral("Tilgung"));
    }
    Texts::reset();
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("StaticText4"))->text(), QStringLiteral("Period:"));
}

void LoanWindowInputsTest::separatorKey_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength"); // 0: the cursor at the end
    // A char column lets QTest::keyClick type a plain character key.
    QTest::addColumn<char>("key");
    QTest::addColumn<QString>("expected");

    // In en_US either separator key types a point. In de_DE either key types a comma.
    QTest::newRow("en, comma gives a point") << "en_US" << "12" << 0 << 0 << ',' << "12.";
    QTest::newRow("en, point") << "en_US" << "12" << 0 << 0 << '.' << "12.";
    QTest::newRow("de, point gives a comma") << "de_DE" << "12" << 0 << 0 << '.' << "12,";
    QTest::newRow("de, comma") << "de_DE" << "12" << 0 << 0 << ',' << "12,";
    // A second separator is dropped when the text already has one.
    QTest::newRow("one separator only") << "en_US" << "12.5" << 0 << 0 << ',' << "12.5";
    QTest::newRow("de, one separator only") << "de_DE" << "12,5" << 0 << 0 << '.' << "12,5";
    // The selected "50" starting at position 3 is deleted, and no new point is added because "12."
    // still holds one.
    QTest::newRow("selection goes, separator stays") << "en_US" << "12.50" << 3 << 2 << '.' << "12.";
    // When the whole text is selected, the key replaces it with the separator alone.
    QTest::newRow("all selected") << "en_US" << "12.5" << 0 << 4 << ',' << ".";
    // A selected comma that is replaced by the typed key gives the same text back.
    QTest::newRow("selected separator replaced") << "de_DE" << "12,5" << 2 << 1 << '.' << "12,5";
}

void LoanWindowInputsTest::separatorKey()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(char, key);
    QFETCH(QString, expected);

    // The locale is set before the window is built, so each row runs against a window made under
    // that locale.
    QLocale::setDefault(QLocale(locale));
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    QLineEdit *field = w->InteresField();
    // The field's text is set after clickInto, so the click's own selection does not interfere.
    // Then either a range is selected or the cursor is moved to the end without selecting.
    WindowFixture::clickInto(field);
    field->setText(text);
    if (selectionLength > 0)
        field->setSelection(selectionStart, selectionLength);
    else
        field->end(false);
    // Changed is cleared here, so the check after the key sees only what that key did.
    w->Changed = false;

    QTest::keyClick(field, key);

    QCOMPARE(field->text(), expected);
    // Every key marks the window, also one that changed nothing.
    QVERIFY(w->Changed);
}

void LoanWindowInputsTest::numberFieldsTakeNumbersOnly_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how"); // "typed", or "pasted" into the emptied field
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");

    // A number field takes digits, one decimal separator and what its masks
    // show; anything else would be saved as it stands and read back as
    // another number ("1e300" came back as 1.00 %).
    QTest::newRow("letter typed") << "InteresField" << "typed" << "5x" << "5";
    // When typed, each 'e' is refused on its own keystroke while the digits stay, so "1e300"
    // becomes "1300".
    QTest::newRow("exponent typed") << "InteresField" << "typed" << "1e300" << "1300";
    // A pasted exponent is refused as a whole, and the "12" typed before it stays.
    QTest::newRow("exponent pasted: refused") << "ImportePrestadoField" << "pasted after 12" << "1.5E+06" << "12";
    // Pasting strips the currency sign and space but keeps the grouping. The years field instead
    // drops the grouping comma.
    QTest::newRow("amount pasted with its currency") << "ImportePrestadoField" << "pasted" << "$ 1,234.50" << "1,234.50";
    QTest::newRow("grouped number pasted") << "AnosField" << "pasted" << "1,234" << "1234";
    // A 400-digit paste is refused, leaving the 12 typed first.
    QTest::newRow("too large pasted: refused") << "ImportePlazoField" << "pasted after 12" << QString(400, QLatin1Char('9')) << "12";
}

void LoanWindowInputsTest::numberFieldsTakeNumbersOnly()
{
    QFETCH(QString, field);
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, kept);

    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    auto *edit = w->findChild<QLineEdit *>(field);
    WindowFixture::clickInto(edit);
    // Selecting all and pressing Backspace empties the field before the input arrives.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    if (how == QLatin1String("typed")) {
        QTest::keyClicks(edit, text);
    } else {
        // The "pasted after 12" rows type 12 first, so a refused paste shows as that text left
        // unchanged.
        if (how.endsWith(QLatin1String("12")))
            QTest::keyClicks(edit, QStringLiteral("12"));
        QGuiApplication::clipboard()->setText(text);
        // Ctrl+V pastes through the field's own key handling, not through setText.
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(edit->text(), kept);
}

void LoanWindowInputsTest::clickIntoAFieldSelectsItsText()
{
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    // The amount field has the focus and shows "0.00"; a click into another
    // field selects its text, so typing replaces it.
    for (QLineEdit *field : {w->InteresField(), w->ImportePrestadoField(), w->ED_StartYear()}) {
        // The amount field comes second, after focus has moved to the rate field, so each click
        // enters its field from another one.
        WindowFixture::clickInto(field);
        // QTRY_VERIFY keeps processing events, so a selection applied after the click has been
        // handled still counts.
        QTRY_VERIFY(field->hasSelectedText());
        QCOMPARE(field->selectedText(), field->text());
        QTest::keyClicks(field, QStringLiteral("42"));
        QCOMPARE(field->text(), QStringLiteral("42"));
    }
}

void LoanWindowInputsTest::focusFormatting_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");     // after the focus moved on
    QTest::addColumn<QString>("refocused"); // when the field is entered again

    // On leaving, the amount is grouped and padded to two decimals. On entering again, the
    // grouping goes but the decimals stay.
    QTest::newRow("amount grouped") << "en_US" << "ImportePrestadoField" << "1234.5" << "1,234.50" << "1234.50";
    // The rate is rounded to three decimals: 1234.5678 becomes 1,234.568.
    QTest::newRow("rate, three decimals") << "en_US" << "InteresField" << "1234.5678" << "1,234.568" << "1234.568";
    QTest::newRow("small rate") << "en_US" << "InteresField" << "0.125" << "0.125" << "0.125";
    // The instalment is rounded to two decimals: 1234.567 becomes 1,234.57.
    QTest::newRow("instalment, two decimals") << "en_US" << "ImportePlazoField" << "1234.567" << "1,234.57" << "1234.57";
    // An emptied years field formats as 0.00.
    QTest::newRow("empty") << "en_US" << "AnosField" << "" << "0.00" << "0.00";
    // German formatting groups with a point and keeps the comma as the decimal separator.
    QTest::newRow("de grouped") << "de_DE" << "ImportePrestadoField" << "1234,5" << "1.234,50" << "1234,50";
}

void LoanWindowInputsTest::focusFormatting()
{
    QFETCH(QString, locale);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QFETCH(QString, refocused);

    QLocale::setDefault(QLocale(locale));
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    auto *edit = w->findChild<QLineEdit *>(field);
    WindowFixture::clickInto(edit);
    // Entering a number field records it as FocusedControl.
    QCOMPARE(fixture.app()->FocusedControl.data(), static_cast<QWidget *>(edit));
    edit->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, typed);

    // Clicking the results grid takes the focus away. FocusedControl is then empty, so the grid
    // does not count as a focused control.
    WindowFixture::clickInto(w->LB_Results());
    QCOMPARE(edit->text(), left);
    QVERIFY(!fixture.app()->FocusedControl);

    WindowFixture::clickInto(edit);
    QCOMPARE(edit->text(), refocused);
}

void LoanWindowInputsTest::dateFieldsTakeDigitsOnly()
{
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    // Letters are dropped and the day keeps two digits: "a3b12" keeps 3 and 1 and loses the final
    // 2.
    WindowFixture::typeInto(w->ED_StartDay(), QStringLiteral("a3b12"));
    QCOMPARE(w->ED_StartDay()->text(), QStringLiteral("31"));
    // typeInto leaves the focus in the field it typed into.
    QCOMPARE(fixture.app()->FocusedControl.data(), static_cast<QWidget *>(w->ED_StartDay()));
    // Changed is cleared so that the year typing alone must set it again. In the year, "20x255"
    // keeps four digits, "2025".
    w->Changed = false;
    WindowFixture::typeInto(w->ED_StartYear(), QStringLiteral("20x255"));
    QCOMPARE(w->ED_StartYear()->text(), QStringLiteral("2025"));
    QVERIFY(w->Changed);
    // Date texts are never reformatted.
    WindowFixture::typeInto(w->ED_StartDay(), QStringLiteral("05"));
    // Tab leaves the field, which is where number fields get reformatted.
    QTest::keyClick(w->ED_StartDay(), Qt::Key_Tab);
    QCOMPARE(w->ED_StartDay()->text(), QStringLiteral("05"));
}

void LoanWindowInputsTest::popupRowsSetTheirValues()
{
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    QComboBox *period = w->Popup_Period();
    QComboBox *compounding = w->Popup_Compounding();

    // These are the TermsYear values per Period row. The -1 at row 6 is the separator, which sets
    // nothing.
    const QList<int> periodValues{52, 26, 12, 4, 2, 1, -1, 24, 13, 6, 3};
    QCOMPARE(period->count(), periodValues.size());
    for (int row = 0; row < period->count(); ++row) {
        // TermsYear is reset to -1 before each row, so the separator row, which leaves the value
        // alone, shows up as the -1 listed for it.
        w->TermsYear = -1;
        w->selectPopupRow(period, row);
        // The separator stands for nothing and leaves the value.
        QCOMPARE(w->TermsYear, periodValues.at(row));
    }
    QCOMPARE(period->itemText(7), QStringLiteral("Semimonthly"));

    QCOMPARE(compounding->count(), 12);
    QCOMPARE(compounding->itemText(0), QStringLiteral("Continuous"));
    // Continuous compounding, row 0, sets 365 per year. Row 9 sets 13.
    w->selectPopupRow(compounding, 0);
    QCOMPARE(w->Compounding, 365);
    w->selectPopupRow(compounding, 9);
    QCOMPARE(w->Compounding, 13);

    // Compounded needs no compounding: the pop-up is off and keeps its row.
    w->Changed = false;
    // Interest-type row 2 is Compounded. It disables the compounding pop-up but still marks the
    // window changed.
    w->selectPopupRow(w->Popup_InterestType(), 2);
    QVERIFY(!compounding->isEnabled());
    QCOMPARE(compounding->currentIndex(), 9);
    QCOMPARE(w->Compounding, 13);
    QVERIFY(w->Changed);
    // Going back to row 0 enables the pop-up again, still on row 9.
    w->selectPopupRow(w->Popup_InterestType(), 0);
    QVERIFY(compounding->isEnabled());
    QCOMPARE(compounding->currentIndex(), 9);

    // The user's choice runs the same handling.
    w->Changed = false;
    // setCurrentIndex goes through the same signal path as a choice made by the user, and row 3
    // sets 4 per year.
    period->setCurrentIndex(3);
    QCOMPARE(w->TermsYear, 4);
    QVERIFY(w->Changed);
    w->Changed = false;
    // The start month also marks the window changed.
    w->selectPopupRow(w->Popup_StartMonth(), 11);
    QVERIFY(w->Changed);
}

void LoanWindowInputsTest::sameRowSelectedByCodeApplies()
{
    // A document may set a frequency without a row and then select the row
    // the pop-up already shows: the row's value must apply all the same.
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    // This is the precondition: Period already shows row 2, and Compounding already shows row 3.
    QCOMPARE(w->Popup_Period()->currentIndex(), 2);
    // The value 7 belongs to no row, so a 12 afterwards can only come from the selections below.
    w->TermsYear = 7;
    w->Compounding = 7;
    w->Changed = false;

    // QComboBox emits no change signal for the index it already has, so selectPopupRow must apply
    // the row's value itself.
    w->selectPopupRow(w->Popup_Period(), 2);
    w->selectPopupRow(w->Popup_Compounding(), 3);

    QCOMPARE(w->TermsYear, 12);
    QCOMPARE(w->Compounding, 12);
    QVERIFY(w->Changed);

    // The interest type already on Compounded still switches compounding off.
    w->selectPopupRow(w->Popup_InterestType(), 2);
    w->Popup_Compounding()->setEnabled(true);
    w->selectPopupRow(w->Popup_InterestType(), 2);
    QVERIFY(!w->Popup_Compounding()->isEnabled());
}

void LoanWindowInputsTest::clearRestoresThePreferenceDefaults()
{
    // With today at 30 June, the start month shows row 5.
    Clock::setToday(QDate(2025, 6, 30));
    WindowFixture fixture;
    fixture.app()->Prefs_DefaultPeriod = 5;      // Annually
    fixture.app()->Prefs_DefaultInterestType = 1; // Effective
    fixture.app()->Prefs_DefaultCompounding = 0; // Continuous
    Dlg_Loan *w = fixture.openWindow();
    // The window opens on the preference rows: Annually gives 1 per year and Continuous gives 365.
    QCOMPARE(w->Popup_Period()->currentIndex(), 5);
    QCOMPARE(w->TermsYear, 1);
    QCOMPARE(w->Compounding, 365);

    // Every input is moved away from its default, including Beginning on the start-or-end pop-up
    // and day 3, before Clear.
    WindowFixture::typeInto(w->ImportePrestadoField(), QStringLiteral("50000"));
    WindowFixture::typeInto(w->AnosField(), QStringLiteral("10"));
    WindowFixture::typeInto(w->InteresField(), QStringLiteral("4"));
    w->selectPopupRow(w->Popup_Period(), 2);
    w->selectPopupRow(w->Popup_InterestType(), 2);
    w->selectPopupRow(w->Popup_Compounding(), 4);
    w->selectPopupRow(w->Popup_StartOrEnd(), 0);
    WindowFixture::typeInto(w->ED_StartDay(), QStringLiteral("3"));
    // Compute fills the schedule: 10 years at 12 per year gives 120 rows.
    WindowFixture::press(w, w->toolbar()->ComputeButton());
    QCOMPARE(w->scheduleModel()->rowCount(), 120);
    // The years field holds the focus when Clear is pressed.
    WindowFixture::clickInto(w->AnosField());
    // The seam is cleared so that the beep count below covers Clear alone.
    fixture.seam().clear();

    WindowFixture::press(w, w->toolbar()->ClearButton());

    QCOMPARE(w->ImportePrestadoField()->text(), QStringLiteral("0.00"));
    // Clear moves the focus and selection back to the amount field.
    QVERIFY(w->ImportePrestadoField()->hasFocus());
    QCOMPARE(w->ImportePrestadoField()->selectedText(), QStringLiteral("0.00"));
    QCOMPARE(fixture.app()->FocusedControl.data(), static_cast<QWidget *>(w->ImportePrestadoField()));
    // The years field had the focus: losing it formats its emptied text.
    QCOMPARE(w->AnosField()->text(), QStringLiteral("0.00"));
    // The rate and instalment fields did not have the focus, so they stay empty instead of showing
    // 0.00.
    QVERIFY(w->InteresField()->text().isEmpty());
    QVERIFY(w->ImportePlazoField()->text().isEmpty());
    QCOMPARE(w->scheduleModel()->rowCount(), 0);
    QCOMPARE(w->scheduleModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#/#"));
    for (int row = 0; row < 3; ++row) {
        QVERIFY(w->LB_Results()->cellText(row, 1).isEmpty());
        QVERIFY(w->LB_Results()->cellText(row, 3).isEmpty());
        // The captions in column 0 survive. Only the value columns are emptied.
        QVERIFY(!w->LB_Results()->cellText(row, 0).isEmpty());
    }
    // The rows go back to the preferences, not to the built-in defaults. Compounding is enabled
    // again after Compounded, and start-or-end returns to Ending, row 1.
    QCOMPARE(w->Popup_Period()->currentIndex(), 5);
    QCOMPARE(w->Popup_InterestType()->currentIndex(), 1);
    QCOMPARE(w->Popup_Compounding()->currentIndex(), 0);
    QVERIFY(w->Popup_Compounding()->isEnabled());
    QCOMPARE(w->Popup_StartOrEnd()->currentIndex(), 1);
    QCOMPARE(w->TermsYear, 1);
    QCOMPARE(w->Compounding, 365);
    QCOMPARE(w->ST_Status()->text(), QStringLiteral("Please enter the required data"));
    QCOMPARE(w->CV_Status()->pictureName(), QStringLiteral("IconNote"));
    QCOMPARE(fixture.seam().count(QStringLiteral("beep")), 0);
    // The start date is the user's: Clear leaves it.
    QCOMPARE(w->ED_StartDay()->text(), QStringLiteral("3"));
    QCOMPARE(w->Popup_StartMonth()->currentIndex(), 5);
    QCOMPARE(w->ED_StartYear()->text(), QStringLiteral("2025"));
}

void LoanWindowInputsTest::unusablePreferenceRowsFallBack()
{
    // A damaged preferences file may name a separator or a row that is not
    // there: new windows and Clear take the built-in rows then.
    WindowFixture fixture;
    fixture.app()->Prefs_DefaultPeriod = 6;       // the separator
    fixture.app()->Prefs_DefaultInterestType = 9; // no such row
    // -1 is outside the rows as well.
    fixture.app()->Prefs_DefaultCompounding = -1;
    Dlg_Loan *w = fixture.openWindow();
    // All three pop-ups fall back to the rows a new window shows by default: Monthly, Nominal and
    // Monthly.
    QCOMPARE(w->Popup_Period()->currentIndex(), 2);
    QCOMPARE(w->Popup_InterestType()->currentIndex(), 0);
    QCOMPARE(w->Popup_Compounding()->currentIndex(), 3);
    // Period is moved off row 2 so that the reset has to land on the fallback again, with
    // TermsYear 12.
    w->selectPopupRow(w->Popup_Period(), 0);
    w->Interface_ResetAll();
    QCOMPARE(w->Popup_Period()->currentIndex(), 2);
    QCOMPARE(w->TermsYear, 12);
}

BRELLUM_TEST(LoanWindowInputsTest)
#include "tst_loanwindowinputs.moc"
