// The preferences window at work: loading the stored values (damaged ones
// too), Apply through the preferences file and back, closing without
// applying, the decimals stepper, the currency controls, the commands it
// serves, and the loan windows taking the new values.
#include "prefsfixture.h"

#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "loan/resultsgrid.h"
#include "loan/schedulemodel.h"
#include "menus/menu.h"
#include "menus/toolbar_main.h"
#include "platform/clock.h"
#include "platform/commandrouter.h"
#include "platform/updownarrows.h"
#include "preferences/dlg_prefs.h"
#include "support/testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// A first-run file with some values replaced; the last of a key wins.
QByteArray preferencesWith(const QByteArray &lines)
{
    // The base values are those the first-run tests expect: period row 2, interest type 0,
    // compounding row 3, grouping on, two decimals, currency off, an empty symbol placed before
    // the number. Each line is key, '=', a tab, then the value.
    return "\\FileVersion=\t2\n"
           "\\CheckForUpdatesAtLaunch=\t-1\n"
           "\\Numbers_UseThousandsSeparator=\t1\n"
           "\\Numbers_DisplayDecimalPlaces=\t2\n"
           "\\Numbers_DisplayCurrencySymbol=\t0\n"
           "\\Numbers_CurrencySymbol=\t\n"
           "\\Numbers_SymbolPosition=\t0\n"
           "\\DefaultPeriod=\t2\n"
           "\\DefaultInterestType=\t0\n"
           "\\DefaultCompounding=\t3\n"
           + lines;
}

// An editable combo box gives the focus to its inner line edit. Stepping up to the combo lets
// CB_CurrencySymbol report its own name. Returns an empty string when nothing has the focus.
QString focusedName()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && qobject_cast<QComboBox *>(focus->parentWidget()))
        focus = focus->parentWidget();
    return focus ? focus->objectName() : QString();
}

QAction *menuItem(const char *name)
{
    // Looks a menu action up by its name in the single application menu.
    return Menu::instance().item(QString::fromLatin1(name));
}

void typeInto(QLineEdit *field, const QString &text)
{
    // Clicking first gives the field the focus; selecting all makes the typed text replace the old
    // value instead of adding to it.
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, text);
}

// 100,000 at 6 % over 30 years, computed from the toolbar.
void computeThirtyYearLoan(Dlg_Loan *w)
{
    typeInto(w->ImportePrestadoField(), QStringLiteral("100000"));
    typeInto(w->AnosField(), QStringLiteral("30"));
    typeInto(w->InteresField(), QStringLiteral("6"));
    // Clicks the toolbar's widget for the Compute action, as a user would, rather than triggering
    // the action directly.
    QTest::mouseClick(w->toolbar()->widgetForAction(w->toolbar()->ComputeButton()), Qt::LeftButton);
}

} // namespace

class PrefsBehaviourTest : public QObject
{
    Q_OBJECT

private slots:
    // Clears the date that loanWindowTakesTheFormatWhenActivated fixes, so it does not reach the
    // tests that follow.
    void cleanup() { Clock::setToday(QDate()); }
    void firstRunShowsTheDefaults();
    void applyRoundTripsEveryValue();
    void closingDropsUnappliedChanges_data();
    void closingDropsUnappliedChanges();
    void openWindowIsReturnedUntouched();
    void decimalsStepWithinBounds_data();
    void decimalsStepWithinBounds();
    void damagedValuesLoadAsSoundOnes_data();
    void damagedValuesLoadAsSoundOnes();
    void symbolLosesLineBreaks();
    void currencyEnablesItsControls();
    void defaultsEnableApplyAndLeaveThePreview();
    void separatorRowFallsBackToTheFirst();
    void applyWritesEveryTime();
    void selectAllFollowsTheFocus();
    void frontPreferencesWindowServesItsCommands();
    void openedFromTheLoanWindow();
    void loanWindowTakesTheFormatWhenActivated();
    void newWindowsTakeTheNewDefaults();
};

void PrefsBehaviourTest::firstRunShowsTheDefaults()
{
    // With no bytes given, no preferences file is written, and the window shows the values a first
    // run starts with.
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    QCOMPARE(w->Popup_DefaultPeriod()->currentText(), QStringLiteral("Monthly"));
    QCOMPARE(w->Popup_DefaultInterestType()->currentText(), QStringLiteral("Nominal"));
    // Row 3 of compounding reads Monthly, while Monthly in the period pop-up is row 2, as the
    // first-run file stores it.
    QCOMPARE(w->Popup_DefaultCompounding()->currentIndex(), 3);
    QCOMPARE(w->Popup_DefaultCompounding()->currentText(), QStringLiteral("Monthly"));
    QVERIFY(w->CK_UseThousandsSeparator()->isChecked());
    QCOMPARE(w->ED_Decimals()->text(), QStringLiteral("2"));
    QVERIFY(!w->CK_Currency()->isChecked());
    QVERIFY(!w->StaticText13()->isEnabled());
    QVERIFY(!w->CB_CurrencySymbol()->isEnabled());
    QVERIFY(!w->Popup_SymbolPosition()->isEnabled());
    QCOMPARE(w->CB_CurrencySymbol()->currentText(), QString());
    QCOMPARE(w->Popup_SymbolPosition()->currentText(), QStringLiteral("Before number"));
    // The user was never asked: unticked.
    QVERIFY(!w->CK_CheckUpdatesAtLaunch()->isChecked());
    // 1500 with grouping and two decimals in en_US, no symbol.
    QCOMPARE(w->ST_NumberPreview()->text(), QStringLiteral("1,500.00"));
    // Opening the window is not an edit, so Apply starts off.
    QVERIFY(!w->PB_Apply()->isEnabled());
}

void PrefsBehaviourTest::applyRoundTripsEveryValue()
{
    PrefsFixture fixture;
    Main *app = fixture.app();
    Dlg_Prefs *w = fixture.openPrefs();
    // Period row 7 and compounding row 8 both read Semimonthly, and interest type row 2 reads
    // Compounded, as the reopened window confirms below.
    w->Popup_DefaultPeriod()->setCurrentIndex(7);
    w->Popup_DefaultInterestType()->setCurrentIndex(2);
    w->Popup_DefaultCompounding()->setCurrentIndex(8);
    w->CK_UseThousandsSeparator()->setChecked(false);
    w->ED_Decimals()->setText(QStringLiteral("3"));
    w->CK_Currency()->setChecked(true);
    w->CB_CurrencySymbol()->setEditText(QStringLiteral(" € "));
    w->Popup_SymbolPosition()->setCurrentIndex(1);
    w->CK_CheckUpdatesAtLaunch()->setChecked(true);
    QTest::mouseClick(w->PB_Apply(), Qt::LeftButton);

    // Checkboxes are stored as 0 or 1, and the symbol is stored trimmed.
    QCOMPARE(app->Prefs_DefaultPeriod, 7);
    QCOMPARE(app->Prefs_DefaultInterestType, 2);
    QCOMPARE(app->Prefs_DefaultCompounding, 8);
    QCOMPARE(app->Prefs_Numbers_UseThousandsSeparator, 0);
    QCOMPARE(app->Prefs_Numbers_DisplayDecimalPlaces, 3);
    QCOMPARE(app->Prefs_Numbers_DisplayCurrencySymbol, 1);
    QCOMPARE(app->Prefs_Numbers_CurrencySymbol, QStringLiteral("€"));
    QCOMPARE(app->Prefs_Numbers_SymbolPosition, 1);
    QCOMPARE(app->Prefs_CheckForUpdatesAtLaunch, 1);
    // Apply leaves the controls as they are: the blanks stay in view.
    QCOMPARE(w->CB_CurrencySymbol()->currentText(), QStringLiteral(" € "));

    const QByteArray file = fixture.preferencesContents();
    // Each value has to reach the file as key, tab, value, not only the fields in memory.
    for (const char *line : {"\\DefaultPeriod=\t7\n", "\\DefaultInterestType=\t2\n", "\\DefaultCompounding=\t8\n",
                             "\\Numbers_UseThousandsSeparator=\t0\n", "\\Numbers_DisplayDecimalPlaces=\t3\n",
                             "\\Numbers_DisplayCurrencySymbol=\t1\n", "\\Numbers_CurrencySymbol=\t€\n",
                             "\\Numbers_SymbolPosition=\t1\n", "\\CheckForUpdatesAtLaunch=\t1\n"})
        QVERIFY2(file.contains(line), line);

    // Read back from the file, a new window shows what was applied.
    w->close();
    // Spoiling two fields first shows that Prefs_Load refills them from the file instead of
    // leaving what was there.
    app->Prefs_DefaultPeriod = 0;
    app->Prefs_Numbers_CurrencySymbol.clear();
    app->Prefs_Load();
    w = fixture.openPrefs();
    QCOMPARE(w->Popup_DefaultPeriod()->currentText(), QStringLiteral("Semimonthly"));
    QCOMPARE(w->Popup_DefaultInterestType()->currentText(), QStringLiteral("Compounded"));
    QCOMPARE(w->Popup_DefaultCompounding()->currentText(), QStringLiteral("Semimonthly"));
    QVERIFY(!w->CK_UseThousandsSeparator()->isChecked());
    QCOMPARE(w->ED_Decimals()->text(), QStringLiteral("3"));
    QVERIFY(w->CK_Currency()->isChecked());
    QVERIFY(w->CB_CurrencySymbol()->isEnabled());
    QCOMPARE(w->CB_CurrencySymbol()->currentText(), QStringLiteral("€"));
    QCOMPARE(w->Popup_SymbolPosition()->currentIndex(), 1);
    QVERIFY(w->CK_CheckUpdatesAtLaunch()->isChecked());
    // No grouping, three decimals, the symbol after a blank: 1500.000 €.
    QCOMPARE(w->ST_NumberPreview()->text(), QStringLiteral("1500.000 €"));
    QVERIFY(!w->PB_Apply()->isEnabled());

    // An empty decimals field is stored as 0 and comes back as "0".
    w->ED_Decimals()->clear();
    QTest::mouseClick(w->PB_Apply(), Qt::LeftButton);
    QCOMPARE(app->Prefs_Numbers_DisplayDecimalPlaces, 0);
    w->close();
    // A window opened after the close shows the stored 0 as "0" and not as an empty field.
    QCOMPARE(fixture.openPrefs()->ED_Decimals()->text(), QStringLiteral("0"));
}

void PrefsBehaviourTest::closingDropsUnappliedChanges_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Close button") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("File > Close shortcut") << "shortcut";
    QTest::newRow("File > Close command") << "command";
    QTest::newRow("close box") << "close box";
}

void PrefsBehaviourTest::closingDropsUnappliedChanges()
{
    QFETCH(QString, how);
    PrefsFixture fixture;
    // Read before any edit, so the file can be compared byte for byte after the close.
    const QByteArray stored = fixture.preferencesContents();
    Dlg_Prefs *w = fixture.openPrefs();
    w->Popup_DefaultPeriod()->setCurrentIndex(5);
    w->ED_Decimals()->setText(QStringLiteral("7"));
    w->CK_Currency()->setChecked(true);
    QVERIFY(w->PB_Apply()->isEnabled());
    // A QPointer goes null when the window is deleted, which shows that closing ends in deletion
    // and not just in hiding.
    QPointer<Dlg_Prefs> closing(w);

    if (how == QLatin1String("button"))
        QTest::mouseClick(w->PB_Close(), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(w, Qt::Key_Escape);
    else if (how == QLatin1String("shortcut"))
        QTest::keyClick(w->ED_Decimals(), Qt::Key_W, Qt::ControlModifier);
    else if (how == QLatin1String("command"))
        QVERIFY(!CommandRouter::instance().dispatch(menuItem("FileClose")));
    else
        w->close();

    QVERIFY(!Dlg_Prefs::openWindow());
    // Deletion is deferred; flushing the queue lets the QPointer check see it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!closing);
    // The first-run values stay, both in the fields and in the file: no edit got through.
    QCOMPARE(fixture.app()->Prefs_DefaultPeriod, 2);
    QCOMPARE(fixture.app()->Prefs_Numbers_DisplayDecimalPlaces, 2);
    QCOMPARE(fixture.app()->Prefs_Numbers_DisplayCurrencySymbol, 0);
    QCOMPARE(fixture.preferencesContents(), stored);
    // Closing with unapplied edits asks nothing through the scripted interaction.
    QCOMPARE(fixture.seam().calls().size(), 0);

    // A window opened again shows the stored values and not the dropped edits.
    w = fixture.openPrefs();
    QCOMPARE(w->Popup_DefaultPeriod()->currentIndex(), 2);
    QCOMPARE(w->ED_Decimals()->text(), QStringLiteral("2"));
    QVERIFY(!w->CK_Currency()->isChecked());
    QVERIFY(!w->PB_Apply()->isEnabled());
}

void PrefsBehaviourTest::openWindowIsReturnedUntouched()
{
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    w->ED_Decimals()->setText(QStringLiteral("5"));
    // The stored value changes under the open window; if Show reloaded the controls, the field
    // would read 1.
    fixture.app()->Prefs_Numbers_DisplayDecimalPlaces = 1;
    QCOMPARE(Dlg_Prefs::instance(), w);
    w->Show();
    QCOMPARE(w->ED_Decimals()->text(), QStringLiteral("5"));
    // The edit is still pending, so Apply stays on.
    QVERIFY(w->PB_Apply()->isEnabled());
}

void PrefsBehaviourTest::decimalsStepWithinBounds_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("preview");

    // An unchanged value leaves the preview as it was ("stale").
    QTest::newRow("up arrow at 9") << "9" << "up arrow" << "9" << "stale";
    // Decimals stay between 0 and 9. Stepping past either end, or down from an empty field,
    // changes nothing at all.
    QTest::newRow("Up key at 9") << "9" << "up key" << "9" << "stale";
    QTest::newRow("down arrow at 0") << "0" << "down arrow" << "0" << "stale";
    QTest::newRow("Down key at 0") << "0" << "down key" << "0" << "stale";
    QTest::newRow("down arrow when empty") << "" << "down arrow" << "" << "stale";
    QTest::newRow("Down key when empty") << "" << "down key" << "" << "stale";
    // Up from an empty field counts as up from 0, giving 1 and a preview with one decimal.
    QTest::newRow("up arrow when empty") << "" << "up arrow" << "1" << "1,500.0";
    QTest::newRow("up arrow to 9") << "8" << "up arrow" << "9" << "1,500.000000000";
    // Zero decimals leaves no point in the preview.
    QTest::newRow("down arrow to 0") << "1" << "down arrow" << "0" << "1,500";
    QTest::newRow("Up key") << "4" << "up key" << "5" << "1,500.00000";
    QTest::newRow("Down key") << "4" << "down key" << "3" << "1,500.000";
}

void PrefsBehaviourTest::decimalsStepWithinBounds()
{
    QFETCH(QString, start);
    QFETCH(QString, how);
    QFETCH(QString, result);
    QFETCH(QString, preview);

    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    QLineEdit *field = w->ED_Decimals();
    field->setText(start);
    // Row names ending in "key" use the keyboard in the field; the other rows click the arrows.
    const bool keys = how.endsWith(QLatin1String("key"));
    // The keys work in the field; the arrows from anywhere.
    if (keys)
        field->setFocus(Qt::OtherFocusReason);
    else
        w->CK_Currency()->setFocus(Qt::OtherFocusReason);
    // Clearing the selection, switching Apply off and marking the preview first lets each check
    // below tell whether the step did anything.
    field->deselect();
    w->PB_Apply()->setEnabled(false);
    w->ST_NumberPreview()->setText(QStringLiteral("stale"));

    // The stepper beside the decimals field; its up and down buttons are clicked directly.
    UpDownArrows *arrows = w->UpDownArrows1();
    if (how == QLatin1String("up arrow"))
        QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
    else if (how == QLatin1String("down arrow"))
        QTest::mouseClick(arrows->downButton(), Qt::LeftButton);
    else
        QTest::keyClick(field, how.startsWith(QLatin1String("up")) ? Qt::Key_Up : Qt::Key_Down);

    QCOMPARE(field->text(), result);
    QCOMPARE(w->ST_NumberPreview()->text(), preview);
    if (result == start) {
        // Nothing at all: no focus change, no selection, nothing to apply.
        QCOMPARE(focusedName(), keys ? QStringLiteral("ED_Decimals") : QStringLiteral("CK_Currency"));
        QVERIFY(!field->hasSelectedText());
        QVERIFY(!w->PB_Apply()->isEnabled());
    } else {
        // The focus in the field, its digit selected, ready to be typed over.
        QCOMPARE(focusedName(), QStringLiteral("ED_Decimals"));
        // The text is the one digit, so the whole of it is selected.
        QCOMPARE(field->selectedText(), result);
        QVERIFY(w->PB_Apply()->isEnabled());
    }
}

void PrefsBehaviourTest::damagedValuesLoadAsSoundOnes_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("interestType");
    QTest::addColumn<int>("compounding");
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<int>("position");

    // The highest sound values all pass: period 10, compounding 11, interest type 2, nine
    // decimals, position 1.
    QTest::newRow("sound values pass") << QByteArray("\\DefaultPeriod=\t10\n\\DefaultCompounding=\t11\n"
                                                     "\\DefaultInterestType=\t2\n\\Numbers_DisplayDecimalPlaces=\t9\n"
                                                     "\\Numbers_SymbolPosition=\t1\n")
                                       << 10 << 2 << 11 << "9" << 1;
    // Period row 6 and compounding row 7 are separators. A value there, past the last row or
    // negative loads the first-run default of that control, and the other controls keep theirs.
    QTest::newRow("period on its separator") << QByteArray("\\DefaultPeriod=\t6\n") << 2 << 0 << 3 << "2" << 0;
    QTest::newRow("period past its rows") << QByteArray("\\DefaultPeriod=\t11\n") << 2 << 0 << 3 << "2" << 0;
    QTest::newRow("negative period") << QByteArray("\\DefaultPeriod=\t-1\n") << 2 << 0 << 3 << "2" << 0;
    QTest::newRow("interest type past its rows") << QByteArray("\\DefaultInterestType=\t3\n") << 2 << 0 << 3 << "2"
                                                 << 0;
    QTest::newRow("compounding on its separator") << QByteArray("\\DefaultCompounding=\t7\n") << 2 << 0 << 3 << "2"
                                                  << 0;
    QTest::newRow("compounding past its rows") << QByteArray("\\DefaultCompounding=\t12\n") << 2 << 0 << 3 << "2"
                                               << 0;
    // A value beyond the int range still falls back to compounding row 3.
    QTest::newRow("huge row") << QByteArray("\\DefaultCompounding=\t99999999999999\n") << 2 << 0 << 3 << "2" << 0;
    // Decimals are clamped to 0..9 instead of falling back: 42 shows 9 and -3 shows 0.
    QTest::newRow("decimals above 9") << QByteArray("\\Numbers_DisplayDecimalPlaces=\t42\n") << 2 << 0 << 3 << "9"
                                      << 0;
    QTest::newRow("negative decimals") << QByteArray("\\Numbers_DisplayDecimalPlaces=\t-3\n") << 2 << 0 << 3 << "0"
                                       << 0;
    QTest::newRow("symbol position 2") << QByteArray("\\Numbers_SymbolPosition=\t2\n") << 2 << 0 << 3 << "2" << 0;
    QTest::newRow("negative symbol position") << QByteArray("\\Numbers_SymbolPosition=\t-1\n") << 2 << 0 << 3
                                              << "2" << 0;
}

void PrefsBehaviourTest::damagedValuesLoadAsSoundOnes()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, period);
    QFETCH(int, interestType);
    QFETCH(int, compounding);
    QFETCH(QString, decimals);
    QFETCH(int, position);

    // The damaged lines are appended to a first-run file, so they override only the key under
    // test.
    PrefsFixture fixture(preferencesWith(lines));
    Dlg_Prefs *w = fixture.openPrefs();
    QCOMPARE(w->Popup_DefaultPeriod()->currentIndex(), period);
    QCOMPARE(w->Popup_DefaultInterestType()->currentIndex(), interestType);
    QCOMPARE(w->Popup_DefaultCompounding()->currentIndex(), compounding);
    QCOMPARE(w->ED_Decimals()->text(), decimals);
    QCOMPARE(w->Popup_SymbolPosition()->currentIndex(), position);
    // Correcting a bad value on load is not an edit, so Apply stays off.
    QVERIFY(!w->PB_Apply()->isEnabled());

    // Apply stores what the window shows, never a row of -1.
    w->CK_CheckUpdatesAtLaunch()->setChecked(true);
    QTest::mouseClick(w->PB_Apply(), Qt::LeftButton);
    Main *app = fixture.app();
    QCOMPARE(app->Prefs_DefaultPeriod, period);
    QCOMPARE(app->Prefs_DefaultInterestType, interestType);
    QCOMPARE(app->Prefs_DefaultCompounding, compounding);
    QCOMPARE(app->Prefs_Numbers_DisplayDecimalPlaces, decimals.toLongLong());
    QCOMPARE(app->Prefs_Numbers_SymbolPosition, position);
}

void PrefsBehaviourTest::symbolLosesLineBreaks()
{
    PrefsFixture fixture;
    Main *app = fixture.app();
    app->Prefs_Numbers_DisplayCurrencySymbol = 1;
    // A tab and a CR LF inside the stored symbol; the window shows it without them.
    app->Prefs_Numbers_CurrencySymbol = QStringLiteral("k\tr\r\n");
    Dlg_Prefs *w = fixture.openPrefs();
    QCOMPARE(w->CB_CurrencySymbol()->currentText(), QStringLiteral("kr"));
    // The symbol comes before the number, with no blank: kr1,500.00.
    QCOMPARE(w->ST_NumberPreview()->text(), QStringLiteral("kr1,500.00"));

    // Typed or pasted into the field, they do not reach the stored symbol.
    w->CB_CurrencySymbol()->setEditText(QStringLiteral("C\tHF"));
    // The tab is dropped from the mask as well as from the stored symbol below.
    QCOMPARE(w->GenerateNumberFormat(), QStringLiteral("-\\C\\H\\F###,###,##0.00"));
    QTest::mouseClick(w->PB_Apply(), Qt::LeftButton);
    QCOMPARE(app->Prefs_Numbers_CurrencySymbol, QStringLiteral("CHF"));
    QCOMPARE(app->Interface_GenerateNumberFormat(), w->GenerateNumberFormat());

    // A symbol longer than the file keeps is applied as it will read back
    // after the next start, not shown whole now and cut later.
    w->CB_CurrencySymbol()->setEditText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    QTest::mouseClick(w->PB_Apply(), Qt::LeftButton);
    QCOMPARE(app->Prefs_Numbers_CurrencySymbol, QStringLiteral("ABCDEFGHIJKLMNOP"));
    QCOMPARE(app->Interface_GenerateNumberFormat(), w->GenerateNumberFormat());
}

void PrefsBehaviourTest::currencyEnablesItsControls()
{
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    w->CK_Currency()->setChecked(true);
    // The label and both currency controls follow the checkbox.
    for (QWidget *control : {static_cast<QWidget *>(w->StaticText13()), static_cast<QWidget *>(w->CB_CurrencySymbol()),
                             static_cast<QWidget *>(w->Popup_SymbolPosition())})
        QVERIFY(control->isEnabled());
    w->CB_CurrencySymbol()->setEditText(QStringLiteral("£"));
    w->Popup_SymbolPosition()->setCurrentIndex(1);
    QCOMPARE(w->ST_NumberPreview()->text(), QStringLiteral("1,500.00 £"));

    // Apply is switched off by hand, so the check below shows that unticking the currency counts
    // as an edit.
    w->PB_Apply()->setEnabled(false);
    w->CK_Currency()->setChecked(false);
    for (QWidget *control : {static_cast<QWidget *>(w->StaticText13()), static_cast<QWidget *>(w->CB_CurrencySymbol()),
                             static_cast<QWidget *>(w->Popup_SymbolPosition())})
        QVERIFY(!control->isEnabled());
    // Switched off, not cleared.
    QCOMPARE(w->CB_CurrencySymbol()->currentText(), QStringLiteral("£"));
    QCOMPARE(w->Popup_SymbolPosition()->currentIndex(), 1);
    // With the currency off, the preview drops the symbol even though the field still holds it.
    QCOMPARE(w->ST_NumberPreview()->text(), QStringLiteral("1,500.00"));
    QVERIFY(w->PB_Apply()->isEnabled());

    // The symbol and its place are stored with the currency off.
    QTest::mouseClick(w->PB_Apply(), Qt::LeftButton);
    // The symbol and its position are stored as they are; only the on/off flag changes.
    QCOMPARE(fixture.app()->Prefs_Numbers_DisplayCurrencySymbol, 0);
    QCOMPARE(fixture.app()->Prefs_Numbers_CurrencySymbol, QStringLiteral("£"));
    QCOMPARE(fixture.app()->Prefs_Numbers_SymbolPosition, 1);

    // Each change of the symbol's text refreshes the preview.
    w->CK_Currency()->setChecked(true);
    w->CB_CurrencySymbol()->setFocus(Qt::OtherFocusReason);
    w->CB_CurrencySymbol()->lineEdit()->clear();
    // Typing one character at a time shows that the preview follows each edit of the combo's text,
    // not only setEditText.
    QTest::keyClicks(w->CB_CurrencySymbol()->lineEdit(), QStringLiteral("Fr"));
    QCOMPARE(w->ST_NumberPreview()->text(), QStringLiteral("1,500.00 Fr"));
    // Row 3 of the symbol list is ¥, as the preview shows; choosing a row refreshes the preview
    // too.
    w->CB_CurrencySymbol()->setCurrentIndex(3);
    QCOMPARE(w->ST_NumberPreview()->text(), QStringLiteral("1,500.00 ¥"));
}

void PrefsBehaviourTest::defaultsEnableApplyAndLeaveThePreview()
{
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    // Each edit touches a control that plays no part in the number format.
    const std::function<void()> edits[] = {
        [w] { w->Popup_DefaultPeriod()->setCurrentIndex(0); },
        [w] { w->Popup_DefaultInterestType()->setCurrentIndex(2); },
        [w] { w->Popup_DefaultCompounding()->setCurrentIndex(0); },
        [w] { w->CK_CheckUpdatesAtLaunch()->setChecked(true); },
    };
    for (const auto &edit : edits) {
        // Before each edit, Apply is switched off and the preview marked, so each edit is judged
        // on its own.
        w->PB_Apply()->setEnabled(false);
        w->ST_NumberPreview()->setText(QStringLiteral("stale"));
        edit();
        QVERIFY(w->PB_Apply()->isEnabled());
        QCOMPARE(w->ST_NumberPreview()->text(), QStringLiteral("stale"));
    }
    // "Compounded" leaves the compounding pop-up as it is.
    QCOMPARE(w->Popup_DefaultInterestType()->currentText(), QStringLiteral("Compounded"));
    QVERIFY(w->Popup_DefaultCompounding()->isEnabled());
}

void PrefsBehaviourTest::separatorRowFallsBackToTheFirst()
{
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    // Period row 6 and compounding row 7 are separators. Choosing one lands on row 0, and that
    // still counts as an edit.
    w->Popup_DefaultPeriod()->setCurrentIndex(6);
    QCOMPARE(w->Popup_DefaultPeriod()->currentIndex(), 0);
    w->Popup_DefaultCompounding()->setCurrentIndex(7);
    QCOMPARE(w->Popup_DefaultCompounding()->currentIndex(), 0);
    QVERIFY(w->PB_Apply()->isEnabled());
}

void PrefsBehaviourTest::applyWritesEveryTime()
{
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    w->ED_Decimals()->setText(QStringLiteral("4"));
    QTest::mouseClick(w->PB_Apply(), Qt::LeftButton);
    // Apply goes off once the values are written.
    QVERIFY(!w->PB_Apply()->isEnabled());
    QVERIFY(fixture.preferencesContents().contains("\\Numbers_DisplayDecimalPlaces=\t4\n"));

    // The window stays open; the next edit can be applied again.
    QVERIFY(w->isVisible());
    w->ED_Decimals()->setText(QStringLiteral("5"));
    QVERIFY(w->PB_Apply()->isEnabled());
    QTest::mouseClick(w->PB_Apply(), Qt::LeftButton);
    QVERIFY(!w->PB_Apply()->isEnabled());
    QVERIFY(fixture.preferencesContents().contains("\\Numbers_DisplayDecimalPlaces=\t5\n"));

    // An edit undone by hand still counts as an edit.
    w->ED_Decimals()->setText(QStringLiteral("6"));
    // The text is back to the applied 5, yet Apply stays on: the window tracks edits, not
    // differences from the stored values.
    w->ED_Decimals()->setText(QStringLiteral("5"));
    QVERIFY(w->PB_Apply()->isEnabled());
}

void PrefsBehaviourTest::selectAllFollowsTheFocus()
{
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    QAction *selectAll = Menu::instance().EditSelectAllMenu();
    auto &router = CommandRouter::instance();

    w->ED_Decimals()->setFocus(Qt::OtherFocusReason);
    w->ED_Decimals()->deselect();
    // The test calls refresh after each change of focus or text, and only then reads isEnabled.
    router.refresh();
    QVERIFY(selectAll->isEnabled());
    // dispatch returns true when the command is handled; here it selects the whole field.
    QVERIFY(router.dispatch(selectAll));
    QCOMPARE(w->ED_Decimals()->selectedText(), QStringLiteral("2"));

    w->ED_Decimals()->clear();
    router.refresh();
    // An empty field has nothing to select, so Select All goes off.
    QVERIFY(!selectAll->isEnabled());

    w->CK_Currency()->setChecked(true);
    w->CB_CurrencySymbol()->setEditText(QStringLiteral("US$"));
    w->CB_CurrencySymbol()->setFocus(Qt::OtherFocusReason);
    // For the combo, the selection lives in its line edit.
    w->CB_CurrencySymbol()->lineEdit()->deselect();
    router.refresh();
    QVERIFY(selectAll->isEnabled());
    QVERIFY(router.dispatch(selectAll));
    QCOMPARE(w->CB_CurrencySymbol()->lineEdit()->selectedText(), QStringLiteral("US$"));

    // A checkbox and a pop-up hold no text, so Select All stays off on them.
    for (QWidget *control : {static_cast<QWidget *>(w->CK_UseThousandsSeparator()),
                             static_cast<QWidget *>(w->Popup_DefaultPeriod())}) {
        control->setFocus(Qt::OtherFocusReason);
        router.refresh();
        QVERIFY(!selectAll->isEnabled());
    }
}

void PrefsBehaviourTest::frontPreferencesWindowServesItsCommands()
{
    PrefsFixture fixture;
    // A loan window comes in front first, to show that the preferences window takes over its
    // commands when it is in front.
    Dlg_Loan *loan = fixture.openLoanWindow();
    QVERIFY(loan);
    auto &router = CommandRouter::instance();
    router.refresh();
    QVERIFY(menuItem("EditPreferences")->isEnabled());

    Dlg_Prefs *w = fixture.openPrefs();
    router.refresh();
    QVERIFY(menuItem("FileClose")->isEnabled());
    // The loan window's document commands go off while the preferences window is in front.
    for (const char *name : {"EditPreferences", "FileSave", "FileSaveas", "FilePrint", "ComputeCompute", "EditClear"})
        QVERIFY2(!menuItem(name)->isEnabled(), name);
    // The application's own commands stay.
    QVERIFY(menuItem("FileNew")->isEnabled());
    // Only these two commands are handled by the preferences window.
    QCOMPARE(router.handlerNames(w), (QStringList{"FileClose", "EditSelectAllMenu"}));

    // File > Close by its shortcut closes this window, not the loan window.
    QTest::keyClick(w->CK_UseThousandsSeparator(), Qt::Key_W, Qt::ControlModifier);
    // The loan window and the application's pointer to it survive.
    QVERIFY(!Dlg_Prefs::openWindow());
    QVERIFY(fixture.app()->LoanDlg);
    QVERIFY(loan->isVisible());
}

void PrefsBehaviourTest::openedFromTheLoanWindow()
{
    PrefsFixture fixture;
    Dlg_Loan *loan = fixture.openLoanWindow();
    QVERIFY(loan);
    QVERIFY(!Dlg_Prefs::openWindow());

    // No preferences window existed before, so the toolbar's Preferences button has to create and
    // show one.
    QTest::mouseClick(loan->toolbar()->widgetForAction(loan->toolbar()->PreferencesButton()), Qt::LeftButton);
    Dlg_Prefs *w = Dlg_Prefs::openWindow();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    w->ED_Decimals()->setText(QStringLiteral("6"));

    // Edit > Preferences with the loan window in front brings the same window.
    QVERIFY(PrefsFixture::activate(loan));
    // Activating the loan window moves the commands back to it, so Edit > Preferences is on again.
    CommandRouter::instance().refresh();
    QVERIFY(menuItem("EditPreferences")->isEnabled());
    CommandRouter::instance().dispatch(menuItem("EditPreferences"));
    // The same pointer, with the unapplied 6 still in the field: the open window was brought
    // forward, not rebuilt.
    QCOMPARE(Dlg_Prefs::openWindow(), w);
    QCOMPARE(w->ED_Decimals()->text(), QStringLiteral("6"));
    QVERIFY(loan->isVisible());
}

void PrefsBehaviourTest::loanWindowTakesTheFormatWhenActivated()
{
    // Fixes the date the loan computation uses for this test; cleanup clears it.
    Clock::setToday(QDate(2025, 1, 15));
    PrefsFixture fixture;
    Dlg_Loan *loan = fixture.openLoanWindow();
    QVERIFY(loan);
    computeThirtyYearLoan(loan);
    // The first-run format: grouped, two decimals, no symbol.
    QCOMPARE(loan->LB_Results()->cellText(1, 1), QStringLiteral("219,736.80"));

    Dlg_Prefs *w = fixture.openPrefs();
    w->CK_Currency()->setChecked(true);
    w->CB_CurrencySymbol()->setEditText(QStringLiteral("$"));
    w->ED_Decimals()->setText(QStringLiteral("3"));
    const QString mask = w->GenerateNumberFormat();
    QTest::mouseClick(w->PB_Apply(), Qt::LeftButton);
    // Nothing is sent to the loan windows.
    QCOMPARE(fixture.app()->Prefs_NumberFormatStr, QStringLiteral("-###,###,##0.00"));

    // Prefs_NumberFormatStr takes the applied mask only when a loan window is activated.
    QVERIFY(PrefsFixture::activate(loan));
    QCOMPARE(fixture.app()->Prefs_NumberFormatStr, mask);
    // What is on screen keeps its format until the next computation.
    QCOMPARE(loan->LB_Results()->cellText(1, 1), QStringLiteral("219,736.80"));
    QTest::mouseClick(loan->toolbar()->widgetForAction(loan->toolbar()->ComputeButton()), Qt::LeftButton);
    // The next computation formats with the new mask: $ before, grouping kept, three decimals.
    QCOMPARE(loan->LB_Results()->cellText(1, 1), QStringLiteral("$219,736.800"));
    // The schedule's cells take the new mask too.
    QCOMPARE(loan->scheduleModel()->cellText(0, 2), QStringLiteral("$96.400"));
}

void PrefsBehaviourTest::newWindowsTakeTheNewDefaults()
{
    PrefsFixture fixture;
    Dlg_Loan *open = fixture.openLoanWindow();
    QVERIFY(open);
    Dlg_Prefs *w = fixture.openPrefs();
    // In a new window, rows 5, 1 and 9 read Annually, Effective and 4 Weeks.
    w->Popup_DefaultPeriod()->setCurrentIndex(5);
    w->Popup_DefaultInterestType()->setCurrentIndex(1);
    w->Popup_DefaultCompounding()->setCurrentIndex(9);
    QTest::mouseClick(w->PB_Apply(), Qt::LeftButton);

    // The open window keeps its choices until Clear.
    QCOMPARE(open->Popup_Period()->currentIndex(), 2);
    // A second File > New gives a different window, which starts from the applied defaults.
    Dlg_Loan *later = fixture.openLoanWindow();
    QVERIFY(later && later != open);
    QCOMPARE(later->Popup_Period()->currentText(), QStringLiteral("Annually"));
    QCOMPARE(later->Popup_InterestType()->currentText(), QStringLiteral("Effective"));
    QCOMPARE(later->Popup_Compounding()->currentText(), QStringLiteral("4 Weeks"));
    // Clearing the open window brings its pop-ups to the new defaults.
    open->Interface_ResetAll();
    QCOMPARE(open->Popup_Period()->currentIndex(), 5);
    QCOMPARE(open->Popup_InterestType()->currentIndex(), 1);
    QCOMPARE(open->Popup_Compounding()->currentIndex(), 9);
}

BRELLUM_TEST(PrefsBehaviourTest)
#include "tst_prefsbehaviour.moc"
