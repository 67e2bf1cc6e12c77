// The loan window computing: typing a loan and reading the results, the
// choice between term and instalment, the message for missing data, the
// keyboard shortcut and the toolbar.
#include "windowfixture.h"

#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "loan/loanschedule.h"
#include "loan/resultsgrid.h"
#include "loan/schedulemodel.h"
#include "loan/scheduleview.h"
#include "menus/menu.h"
#include "menus/toolbar_main.h"
#include "platform/busywheel.h"
#include "platform/clock.h"
#include "platform/commandrouter.h"
#include "platform/picturecanvas.h"
#include "platform/poweractivity.h"
#include "preferences/dlg_prefs.h"
#include "support/dlg_tickets.h"
#include "support/fakehtmlengine.h"
#include "support/fakeservice.h"
#include "support/testmain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QtTest>

namespace {

QStringList rowTexts(const ScheduleModel *model, int row)
{
    QStringList texts;
    for (int c = 0; c < ScheduleModel::ColumnCount; ++c)
        texts << model->cellText(row, c);
    return texts;
}

QStringList gridFigures(const ResultsGrid *grid)
{
    return {grid->cellText(0, 1), grid->cellText(1, 1), grid->cellText(2, 1),
            grid->cellText(0, 3), grid->cellText(1, 3), grid->cellText(2, 3)};
}

// Types the worked loan: 100,000 at 6 % nominal, monthly, over 30 years.
void typeThirtyYearLoan(Dlg_Loan *w)
{
    WindowFixture::typeInto(w->ImportePrestadoField(), QStringLiteral("100000"));
    QTest::keyClick(w->ImportePrestadoField(), Qt::Key_Tab);
    QTest::keyClicks(w->AnosField(), QStringLiteral("30"));
    WindowFixture::typeInto(w->InteresField(), QStringLiteral("6"));
}

// Records why a control lost the keyboard focus.
class FocusReasons : public QObject
{
public:
    QList<Qt::FocusReason> seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            seen << static_cast<QFocusEvent *>(event)->reason();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class LoanWindowComputeTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void typedLoanComputesFromTheToolbar();
    void germanLocaleComputes();
    void focusDecidesWhatIsSolved_data();
    void focusDecidesWhatIsSolved();
    void menuKeepsTheFieldLastTypedIn();
    void popupClickKeepsTheFieldLastTypedIn();
    void solvedTermKeepsItsDigitsThroughTheFocus();
    void windowSwitchKeepsEachWindowsField();
    void requiredDataMessage_data();
    void requiredDataMessage();
    void controlKOnAFreshWindow();
    void toolbarDispatchesByName();
    void menuCommandsAnswer_data();
    void menuCommandsAnswer();
    void computeRunsOnceAndEndsWithItsWindow();
    void newScheduleShowsPaymentOrder();
    void generateListFollowsThePaymentFrequency();
};

void LoanWindowComputeTest::typedLoanComputesFromTheToolbar()
{
    Clock::setToday(QDate(2025, 1, 15));
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    QVERIFY(w);
    typeThirtyYearLoan(w);
    w->Changed = false;

    WindowFixture::press(w, w->toolbar()->ComputeButton());

    QCOMPARE(w->ImportePlazoField()->text(), QStringLiteral("610.38"));
    QCOMPARE(w->AnosField()->text(), QStringLiteral("30.00"));
    QCOMPARE(gridFigures(w->LB_Results()),
             (QStringList{"610.38", "219,736.80", "360", "119.74 %", ".33 %", "119,736.80"}));
    // The labels stay in place beside the figures.
    QCOMPARE(w->LB_Results()->cellText(1, 0), QStringLiteral("Total Payments:"));
    QCOMPARE(w->LB_Results()->cellText(2, 2), QStringLiteral("Total interest:"));

    const ScheduleModel *model = w->scheduleModel();
    QCOMPARE(model->rowCount(), 360);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#/360"));
    QCOMPARE(rowTexts(model, 0).mid(2),
             (QStringList{"96.40", "513.98", "610.38", "99,903.60", "84.21 %"}));
    QCOMPARE(model->cellText(0, 0), QStringLiteral("1"));
    QCOMPARE(model->index(0, 1).data(ScheduleModel::ValueRole).toDate(), QDate(2025, 2, 15));
    QCOMPARE(rowTexts(model, 359).mid(2), (QStringList{"607.00", "3.12", "610.12", "0.00", ".51 %"}));
    QCOMPARE(model->cellText(359, 0), QStringLiteral("360"));
    QCOMPARE(model->index(359, 1).data(ScheduleModel::ValueRole).toDate(), QDate(2055, 1, 15));

    QCOMPARE(w->ST_Status()->text(), QStringLiteral("Done!"));
    QCOMPARE(w->CV_Status()->pictureName(), QStringLiteral("IconNote"));
    QVERIFY(w->ProgressWheel1()->isHidden());
    QCOMPARE(fixture.seam().count(QStringLiteral("beep")), 0);
    // The grid has the focus now; no field is recorded.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->LB_Results()));
    QVERIFY(!fixture.app()->FocusedControl);
    // The toolbar's Compute marks the document changed.
    QVERIFY(w->Changed);
    QCOMPARE(PowerActivity::liveCount(), 0);
}

void LoanWindowComputeTest::germanLocaleComputes()
{
    // Typed and shown with the decimal comma and grouping points.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    WindowFixture::typeInto(w->ImportePrestadoField(), QStringLiteral("100000"));
    QTest::keyClick(w->ImportePrestadoField(), Qt::Key_Tab);
    QTest::keyClicks(w->AnosField(), QStringLiteral("30"));
    WindowFixture::typeInto(w->InteresField(), QStringLiteral("6.0"));
    QCOMPARE(w->InteresField()->text(), QStringLiteral("6,0"));
    WindowFixture::pressControlK(w);

    QCOMPARE(w->ImportePrestadoField()->text(), QStringLiteral("100.000,00"));
    QCOMPARE(w->InteresField()->text(), QStringLiteral("6,00"));
    QCOMPARE(w->ImportePlazoField()->text(), QStringLiteral("610,38"));
    QCOMPARE(gridFigures(w->LB_Results()),
             (QStringList{"610,38", "219.736,80", "360", "119,74 %", ",33 %", "119.736,80"}));
}

void LoanWindowComputeTest::focusDecidesWhatIsSolved_data()
{
    QTest::addColumn<QString>("focus"); // the field clicked into before Ctrl+K
    QTest::addColumn<QString>("years");
    QTest::addColumn<QString>("instalment");
    QTest::addColumn<QString>("payments");

    // 700 a month pays 100,000 at 6 % off in 259 months; 30 years take 610.38.
    QTest::newRow("instalment focused") << "ImportePlazoField" << "21.5833333" << "700.00" << "259";
    QTest::newRow("term focused") << "AnosField" << "30.00" << "610.38" << "360";
    QTest::newRow("neither focused") << "" << "30.00" << "610.38" << "360";
}

void LoanWindowComputeTest::focusDecidesWhatIsSolved()
{
    QFETCH(QString, focus);
    QFETCH(QString, years);
    QFETCH(QString, instalment);
    QFETCH(QString, payments);

    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    typeThirtyYearLoan(w);
    WindowFixture::typeInto(w->ImportePlazoField(), QStringLiteral("700"));
    if (focus.isEmpty())
        WindowFixture::clickInto(w->LB_Results());
    else
        WindowFixture::clickInto(w->findChild<QLineEdit *>(focus));

    WindowFixture::pressControlK(w);

    QCOMPARE(w->AnosField()->text(), years);
    QCOMPARE(w->ImportePlazoField()->text(), instalment);
    QCOMPARE(w->LB_Results()->cellText(2, 1), payments);
    QCOMPARE(w->LB_Results()->cellText(0, 1), instalment);
    QCOMPARE(w->scheduleModel()->rowCount(), payments.toInt());
}

void LoanWindowComputeTest::menuKeepsTheFieldLastTypedIn()
{
    // Opening a menu takes the keyboard focus on Linux; the instalment the
    // user typed must still decide when Compute is chosen from the menu.
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    typeThirtyYearLoan(w);
    WindowFixture::typeInto(w->ImportePlazoField(), QStringLiteral("700"));
    QCOMPARE(fixture.app()->FocusedControl.data(), static_cast<QWidget *>(w->ImportePlazoField()));

    QMenu *computeMenu = Menu::instance().menu(QStringLiteral("ComputeMenu"));
    QVERIFY(computeMenu);
    FocusReasons reasons;
    w->ImportePlazoField()->installEventFilter(&reasons);
    computeMenu->popup(w->mapToGlobal(QPoint(100, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(computeMenu));
    QTRY_VERIFY(reasons.seen.contains(Qt::PopupFocusReason));
    // The field stays the one typed in, with its text as typed.
    QCOMPARE(fixture.app()->FocusedControl.data(), static_cast<QWidget *>(w->ImportePlazoField()));
    QCOMPARE(w->ImportePlazoField()->text(), QStringLiteral("700"));
    computeMenu->hide();
    QVERIFY(CommandRouter::instance().dispatch(Menu::instance().item(QStringLiteral("ComputeCompute"))) == false);

    QCOMPARE(w->ImportePlazoField()->text(), QStringLiteral("700.00"));
    QCOMPARE(w->AnosField()->text(), QStringLiteral("21.5833333"));
}

void LoanWindowComputeTest::popupClickKeepsTheFieldLastTypedIn()
{
    // Choosing a frequency with the mouse is no reason to forget which of
    // the term and the instalment the user typed last.
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    typeThirtyYearLoan(w);
    WindowFixture::typeInto(w->ImportePlazoField(), QStringLiteral("700"));
    QComboBox *compounding = w->Popup_Compounding();
    WindowFixture::clickInto(compounding);
    QTRY_VERIFY(compounding->view()->isVisible());
    compounding->hidePopup();
    QCOMPARE(fixture.app()->FocusedControl.data(), static_cast<QWidget *>(w->ImportePlazoField()));

    WindowFixture::pressControlK(w);
    QCOMPARE(w->AnosField()->text(), QStringLiteral("21.5833333"));
}

void LoanWindowComputeTest::solvedTermKeepsItsDigitsThroughTheFocus()
{
    // A solved term rounded to the field's three decimals would stand for
    // fewer payments; tabbing through the field must not change the loan.
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    typeThirtyYearLoan(w);
    WindowFixture::typeInto(w->ImportePlazoField(), QStringLiteral("700"));
    WindowFixture::pressControlK(w);
    QCOMPARE(w->AnosField()->text(), QStringLiteral("21.5833333"));

    WindowFixture::clickInto(w->AnosField());
    QCOMPARE(w->AnosField()->text(), QStringLiteral("21.5833333"));
    QTest::keyClick(w->AnosField(), Qt::Key_Tab);
    QCOMPARE(w->AnosField()->text(), QStringLiteral("21.5833333"));

    WindowFixture::clickInto(w->LB_Results());
    WindowFixture::pressControlK(w);
    QCOMPARE(w->LB_Results()->cellText(2, 1), QStringLiteral("259"));

    // Once the user changes it, the field formats as always.
    WindowFixture::typeInto(w->AnosField(), QStringLiteral("20.12345"));
    QTest::keyClick(w->AnosField(), Qt::Key_Tab);
    QCOMPARE(w->AnosField()->text(), QStringLiteral("20.123"));
}

void LoanWindowComputeTest::windowSwitchKeepsEachWindowsField()
{
    // One field is recorded for the whole program; coming back to a window
    // records again the field that has its keyboard focus, untouched.
    WindowFixture fixture;
    Dlg_Loan *a = fixture.openWindow();
    typeThirtyYearLoan(a);
    WindowFixture::typeInto(a->ImportePlazoField(), QStringLiteral("700"));
    Dlg_Loan *b = fixture.openWindow();
    QVERIFY(b != a);
    QCOMPARE(fixture.app()->FocusedControl.data(), static_cast<QWidget *>(b->ImportePrestadoField()));

    a->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(a));
    QCOMPARE(fixture.app()->FocusedControl.data(), static_cast<QWidget *>(a->ImportePlazoField()));
    QCOMPARE(a->ImportePlazoField()->text(), QStringLiteral("700"));
    WindowFixture::pressControlK(a);
    QCOMPARE(a->AnosField()->text(), QStringLiteral("21.5833333"));
    QCOMPARE(b->scheduleModel()->rowCount(), 0);
}

void LoanWindowComputeTest::requiredDataMessage_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("picture");
    QTest::newRow("from a command") << false << 1 << "IconAlert";
    QTest::newRow("silent") << true << 0 << "IconNote";
}

void LoanWindowComputeTest::requiredDataMessage()
{
    QFETCH(bool, silent);
    QFETCH(int, beeps);
    QFETCH(QString, picture);

    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    typeThirtyYearLoan(w);
    w->Compute(false);
    const QStringList before = gridFigures(w->LB_Results());
    QCOMPARE(before.first(), QStringLiteral("610.38"));

    // Without an amount the loan cannot be computed.
    w->ImportePrestadoField()->setText(QString());
    fixture.seam().clear();
    w->Compute(silent);

    QCOMPARE(fixture.seam().count(QStringLiteral("beep")), beeps);
    QCOMPARE(w->ST_Status()->text(), QStringLiteral("Please enter the required data"));
    QCOMPARE(w->CV_Status()->pictureName(), picture);
    QCOMPARE(w->scheduleModel()->rowCount(), 0);
    // Nothing of the last loan's results is left beside the empty schedule;
    // the labels stay.
    QCOMPARE(gridFigures(w->LB_Results()), QStringList(6, QString()));
    QCOMPARE(w->LB_Results()->cellText(0, 0), QStringLiteral("Repayment:"));
    QCOMPARE(w->LB_Results()->cellText(2, 2), QStringLiteral("Total interest:"));
    QCOMPARE(w->scheduleModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#/#"));
    QVERIFY(w->ProgressWheel1()->isHidden());
    QCOMPARE(PowerActivity::liveCount(), 0);
}

void LoanWindowComputeTest::controlKOnAFreshWindow()
{
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    // Nothing has opened a menu yet; the shortcut still finds Compute.
    WindowFixture::typeInto(w->ImportePrestadoField(), QStringLiteral("12000"));
    QTest::keyClick(w->ImportePrestadoField(), Qt::Key_Tab);
    QTest::keyClicks(w->AnosField(), QStringLiteral("1"));
    w->Changed = false;
    // With the cursor at the start of a field, the shortcut must compute
    // and leave the text alone (no editing of the line).
    w->AnosField()->setCursorPosition(0);

    WindowFixture::pressControlK(w);

    QCOMPARE(w->AnosField()->text(), QStringLiteral("1.00"));
    // An empty rate is an almost interest-free loan.
    QCOMPARE(w->ImportePlazoField()->text(), QStringLiteral("1,000.00"));
    QCOMPARE(w->scheduleModel()->rowCount(), 12);
    QCOMPARE(w->scheduleModel()->cellText(11, ScheduleModel::InterestColumn), QStringLiteral("0.00"));
    // The menu's Compute leaves the changed mark alone.
    QVERIFY(!w->Changed);
}

void LoanWindowComputeTest::toolbarDispatchesByName()
{
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    typeThirtyYearLoan(w);
    Toolbar_Main *toolbar = w->toolbar();

    // The separators and the space: nothing.
    for (QAction *item : {toolbar->Separator1(), toolbar->Separator2(), toolbar->FlexibleSpace()})
        emit toolbar->pressed(item);
    QCOMPARE(w->scheduleModel()->rowCount(), 0);
    QCOMPARE(w->ImportePrestadoField()->text(), QStringLiteral("100,000.00"));

    emit toolbar->pressed(toolbar->ComputeButton());
    QCOMPARE(w->scheduleModel()->rowCount(), 360);

    // Export asks for the export options and Print for a page setup (both
    // cancelled here); Help opens the support window, which asks the web
    // service (the local fake here) for its articles. The loan stays.
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    FakeHtmlEngine engine;
    fixture.seam().clear();
    for (QAction *item : {toolbar->ExportButton(), toolbar->PrintButton(), toolbar->HelpButton()})
        WindowFixture::press(w, item);
    QCOMPARE(fixture.seam().kinds(), QStringList({"runDialog", "pageSetup"}));
    QCOMPARE(w->scheduleModel()->rowCount(), 360);
    QPointer<Dlg_Tickets> support = Dlg_Tickets::existing();
    QVERIFY(support && support->isVisible());
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(top == w || top == support || !top->isVisible() || top->windowType() == Qt::Popup);
    support->close();
    QTRY_VERIFY(!support);

    // Preferences opens the preferences window beside the loan.
    WindowFixture::press(w, toolbar->PreferencesButton());
    QPointer<Dlg_Prefs> prefs = Dlg_Prefs::openWindow();
    QVERIFY(prefs && prefs->isVisible());
    QCOMPARE(w->scheduleModel()->rowCount(), 360);
    prefs->close();
    QVERIFY(w->isVisible());

    WindowFixture::press(w, toolbar->ClearButton());
    QCOMPARE(w->scheduleModel()->rowCount(), 0);
    QCOMPARE(w->ImportePrestadoField()->text(), QStringLiteral("0.00"));
}

void LoanWindowComputeTest::menuCommandsAnswer_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("handled");
    QTest::newRow("Select All") << "EditSelectAllMenu" << true;
    QTest::newRow("Clear") << "EditClear" << false;
    QTest::newRow("Compute") << "ComputeCompute" << false;
    QTest::newRow("Preferences") << "EditPreferences" << false;
    QTest::newRow("Export as text") << "FileExportAsText" << false;
    QTest::newRow("Export as spreadsheet") << "FileExportAsExcelSheet" << false;
    QTest::newRow("Export as HTML") << "FileExportAsHTML" << false;
    QTest::newRow("Print") << "FilePrint" << false;
    QTest::newRow("Save") << "FileSave" << false;
    QTest::newRow("Save As") << "FileSaveas" << false;
}

void LoanWindowComputeTest::menuCommandsAnswer()
{
    QFETCH(QString, item);
    QFETCH(bool, handled);
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    QCOMPARE(CommandRouter::instance().handlerNames(w),
             (QStringList{"EditClear", "EditSelectAllMenu", "FileSave", "FileSaveas", "FileClose",
                          "ComputeCompute", "FileExportAsText", "FileExportAsExcelSheet", "FilePrint",
                          "EditPreferences", "FileExportAsHTML"}));
    QCOMPARE(CommandRouter::instance().dispatch(item), handled);
    QVERIFY(w->isVisible());
}

void LoanWindowComputeTest::computeRunsOnceAndEndsWithItsWindow()
{
    WindowFixture fixture;
    {
        // A command that arrives while the computation lets events run
        // finds it busy and leaves it alone.
        Dlg_Loan *w = fixture.openWindow();
        typeThirtyYearLoan(w);
        bool sawBusy = false;
        QTimer::singleShot(0, w, [&] {
            sawBusy = w->isComputing();
            w->Compute(false);
        });
        fixture.seam().clear();
        w->Compute(false);
        QVERIFY(sawBusy);
        QCOMPARE(w->scheduleModel()->rowCount(), 360);
        QCOMPARE(fixture.seam().count(QStringLiteral("beep")), 0);
        QVERIFY(!w->isComputing());
    }
    {
        // The window closes while the computation waits for its events:
        // the computation ends there and holds nothing.
        Dlg_Loan *w = fixture.openWindow();
        typeThirtyYearLoan(w);
        QPointer<Dlg_Loan> guard(w);
        QTimer::singleShot(0, fixture.app(), [w] {
            w->close();
            delete w;
        });
        w->Compute(false);
        QVERIFY(!guard);
        QCOMPARE(PowerActivity::liveCount(), 0);
    }
}

void LoanWindowComputeTest::newScheduleShowsPaymentOrder()
{
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    typeThirtyYearLoan(w);
    w->Compute(false);

    // A click on the balance heading sorts by balance, smallest first.
    QHeaderView *headings = w->LB_Payments()->horizontalHeader();
    const int x = headings->sectionViewportPosition(ScheduleModel::BalanceColumn) + 10;
    QTest::mouseClick(headings->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, headings->height() / 2));
    QCOMPARE(w->scheduleModel()->sortColumn(), int(ScheduleModel::BalanceColumn));
    QCOMPARE(w->scheduleModel()->cellText(0, 0), QStringLiteral("360"));
    QCOMPARE(headings->sortIndicatorSection(), int(ScheduleModel::BalanceColumn));

    // The next computation comes in payment order, and the heading says so.
    w->Compute(false);
    QCOMPARE(w->scheduleModel()->cellText(0, 0), QStringLiteral("1"));
    QCOMPARE(headings->sortIndicatorSection(), int(ScheduleModel::NumberColumn));
    QCOMPARE(headings->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(w->scheduleModel()->sortColumn(), -1);
}

void LoanWindowComputeTest::generateListFollowsThePaymentFrequency()
{
    WindowFixture fixture;
    Dlg_Loan *w = fixture.openWindow();
    // Quarterly payments: the window's TermsYear sets the step of the dates.
    w->selectPopupRow(w->Popup_Period(), 3);
    QCOMPARE(w->TermsYear, 4);
    w->Repayment_GenerateList(2600.0, 4, CarryDate(2025, 1, 15), 10000.0, 0.02);

    const ScheduleModel *model = w->scheduleModel();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->schedule().date(0), QDate(2025, 4, 15));
    QCOMPARE(model->schedule().date(3), QDate(2026, 1, 15));
    QCOMPARE(model->schedule().interest(0), 200.0);
    QCOMPARE(model->schedule().balance(3), 0.0);
    // What the widget-free schedule gives for the same loan, row for row.
    const LoanSchedule expected = LoanSchedule::generate(2600.0, 4, CarryDate(2025, 1, 15), 10000.0, 0.02, 4);
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(model->schedule().principal(row), expected.principal(row));
        QCOMPARE(model->schedule().julianDay(row), expected.julianDay(row));
    }
}

BRELLUM_TEST(LoanWindowComputeTest)
#include "tst_loanwindowcompute.moc"
