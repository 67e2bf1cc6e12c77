// The printout's layout on a recording printer: where the first and later
// pages put the band, title, caption, headings, rule, rows, shading and
// footers, how the rows break over pages, the page range, a page too small
// for a row, and the print run's dialogs and stored page setup.
#include "reportsfixture.h"

#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "loan/schedulemodel.h"
#include "menus/toolbar_main.h"
#include "platform/exceptions.h"
#include "reports/scheduleprintout.h"
#include "support/recordingprinting.h"
#include "support/testmain.h"
#include "texts/texts.h"

#include <QRegularExpression>
#include <QtTest>

#include <map>

namespace {

using Call = RecordingPrinting::Call;

// `rows` payments of a small monthly loan, with the headings a computed
// window shows.
void fillSchedule(ScheduleModel &model, qint64 rows)
{
    // The row count drives both the number of payments and the amount; the tests read only
    // positions, payment numbers and text lengths, so the other figures only need to give a valid
    // schedule.
    model.setSchedule(LoanSchedule::generate(100, rows, CarryDate(2025, 1, 10), 100.0 * double(rows) * 0.9,
                                             0.001, 12));
    // Seven headings, one per column; the first gives "#/3" for three rows and "#/47" for
    // forty-seven, as the tests expect.
    const QString headings[] = {ScheduleModel::paymentCountHeading(rows), QStringLiteral("Date"),
                                QStringLiteral("Principal"), QStringLiteral("Interest"),
                                QStringLiteral("Repayment"), QStringLiteral("Balance"),
                                QStringLiteral("Interest")};
    // ColumnCount must not exceed the seven entries above, since the loop indexes the array by
    // column.
    for (int c = 0; c < ScheduleModel::ColumnCount; ++c)
        model.setHeaderData(c, Qt::Horizontal, headings[c]);
}

// Prints `model` on the recording printer with these page values.
void draw(RecordingPrinting &printing, const ScheduleModel &model, const PageValues &page,
          SchedulePrintout::Outcome expected = SchedulePrintout::Outcome::Printed)
{
    // The recording printer hands these page values to the printer it creates next, so they must
    // be set before createPrinter.
    printing.page = page;
    std::unique_ptr<Printer> printer = printing.createPrinter();
    std::unique_ptr<PrinterGraphics> graphics = printer->begin();
    SchedulePrintout::Content content{QStringLiteral("My loan"), QStringLiteral("The caption"), &model};
    // The anchors are computed from the printable left and width, as the window does, and the
    // returned outcome must match the expected one.
    QCOMPARE(SchedulePrintout::drawPages(*graphics, page, SchedulePrintout::anchors(page.left, page.width),
                                         content),
             expected);
}

// The baselines of the payment numbers drawn, page by page.
std::map<int, QList<double>> rowBaselines(const RecordingPrinting &printing)
{
    // Only texts made entirely of digits are counted as payment numbers; headings such as "#/3"
    // and footers such as "- Page 1 -" fail the match.
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    // std::map keeps pages in ascending order, so iterating it lists page 1 first;
    // rowsBreakOverPages depends on that order.
    std::map<int, QList<double>> pages;
    for (const Call &call : printing.callsOf(QStringLiteral("drawText"))) {
        // The second value of a drawText call is its baseline; the first is its x.
        if (number.match(call.text).hasMatch())
            pages[call.page].append(call.values.at(1));
    }
    return pages;
}

// Fill rectangles whose red component equals red; 240 selects the row shading and 100 the title
// band.
QList<Call> fillsIn(const RecordingPrinting &printing, int red)
{
    QList<Call> fills;
    for (const Call &call : printing.callsOf(QStringLiteral("fillRect"))) {
        if (call.red == red)
            fills.append(call);
    }
    return fills;
}

// Returns the drawText call for text at the given zero-based occurrence, or a default Call when
// there is none. occurrence is counted down only on matching texts, so occurrence 1 passes the
// first match (1 becomes 0) and returns the second.
Call textCall(const RecordingPrinting &printing, const QString &text, int occurrence = 0)
{
    for (const Call &call : printing.callsOf(QStringLiteral("drawText"))) {
        if (call.text == text && occurrence-- == 0)
            return call;
    }
    return Call();
}

// Left 0, top 0, printable width 540, height 734, paper width 612, with the sheet offset left at
// its default; laterPages finds the footer at 306 - 25, so that offset acts as 0.
const PageValues kLetter{0, 0, 540, 734, 612};

} // namespace

class SchedulePrintoutTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test; the US English locale fixes number formats such as "150,000.00" in
    // the window's caption.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void anchors_data();
    void anchors();
    void firstPage_data();
    void firstPage();
    void laterPages();
    void rowsBreakOverPages_data();
    void rowsBreakOverPages();
    void shadingCountsAcrossPages();
    void emptySchedule();
    void pageRange_data();
    void pageRange();
    void tinyPage_data();
    void tinyPage();

    void firstPrintAsksForPageSetup();
    void cancelledPageSetupStopsPrinting();
    void windowPrintsItsSchedule();
    void printerThatFails_data();
    void printerThatFails();
    void unexpectedFailures_data();
    void unexpectedFailures();
};

void SchedulePrintoutTest::anchors_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("expected");
    // At left 0 the last anchor is 540 - 5 = 535. The other anchors move by 19, 21, 24, 27, 30 and
    // 34 between the two rows, so they depend on the width and not on the left edge alone.
    QTest::newRow("L 0, W 540") << 0 << 540 << QList<int>{32, 108, 189, 270, 351, 459, 535};
    // The last anchor is the width less 5, without the left edge.
    QTest::newRow("L 18, W 559") << 18 << 559 << QList<int>{51, 129, 213, 297, 381, 493, 554};
}

void SchedulePrintoutTest::anchors()
{
    QFETCH(int, left);
    QFETCH(int, width);
    QFETCH(QList<int>, expected);
    const SchedulePrintout::Anchors got = SchedulePrintout::anchors(left, width);
    // Anchors is iterable, so copying it into a QList compares all seven values at once.
    QCOMPARE(QList<int>(got.begin(), got.end()), expected);
}

void SchedulePrintoutTest::firstPage_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("paperLeft");
    QTest::newRow("origin at 0, 0") << 0 << 0 << 0;
    // The footer is centred on the sheet, which starts a margin to the left
    // of the printable area.
    QTest::newRow("origin at 18, 30, in a margin of 36") << 18 << 30 << -36;
}

void SchedulePrintoutTest::firstPage()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, paperLeft);
    // Fields in order: left, top, width, height, paper width, then the sheet's left edge relative
    // to the printable origin.
    const PageValues page{left, top, 540, 734, 612, paperLeft};
    RecordingPrinting printing;
    ScheduleModel model;
    fillSchedule(model, 3);
    draw(printing, model, page);
    // The printable origin, as doubles, so the expected value lists compare exactly.
    const double L = left, T = top;

    // The grey band, first of all.
    const Call band = printing.callsOf(QStringLiteral("fillRect")).first();
    // The band is a rectangle at the origin: x, y, the full printable width, and a height of 30.
    QCOMPARE(band.values, QList<double>({L, T, 540, 30}));
    QCOMPARE(QList<int>({band.red, band.green, band.blue}), QList<int>({100, 100, 100}));

    // The title in white bold Helvetica 18, centred on the band by its
    // ascent (0.75 x 18 on this printer).
    const Call title = textCall(printing, QStringLiteral("My loan"));
    // With T = 0 the baseline is 30 - 16.5 / 2 = 21.75, which leaves equal space above the ascent
    // and below the baseline inside the band.
    QCOMPARE(title.values, QList<double>({L + 10, T + 30 - (30 - 13.5) / 2}));
    QCOMPARE(title.font, QStringLiteral("Helvetica"));
    QCOMPARE(title.size, 18.0);
    QVERIFY(title.bold);
    // Each channel is at most 255, so a sum of 765 means all three are 255.
    QCOMPARE(title.red + title.green + title.blue, 3 * 255);

    const Call caption = textCall(printing, QStringLiteral("The caption"));
    // The caption sits 45 below the top, left-aligned on the printable edge, in bold black at size
    // 9.
    QCOMPARE(caption.values, QList<double>({L, T + 45}));
    QCOMPARE(caption.size, 9.0);
    QVERIFY(caption.bold);
    QCOMPARE(caption.red + caption.green + caption.blue, 0);

    // The headings right-aligned on their anchors, in plain Helvetica 10.
    const SchedulePrintout::Anchors anchor = SchedulePrintout::anchors(left, 540);
    // The recording printer measures 5 per character, so right alignment puts "#/3" at its anchor
    // less 15; at left 0 that is 32 - 15 = 17.
    const Call heading = textCall(printing, QStringLiteral("#/3"));
    QCOMPARE(heading.values, QList<double>({anchor[0] - 3 * 5.0, T + 64}));
    QCOMPARE(heading.size, 10.0);
    QVERIFY(!heading.bold);
    QCOMPARE(textCall(printing, QStringLiteral("Principal")).values,
             QList<double>({anchor[2] - 9 * 5.0, T + 64}));
    // Exactly one rule is drawn for a single page, 5 below the headings' baseline (64 to 69).
    QCOMPARE(printing.callsOf(QStringLiteral("drawLine")).size(), 1);
    QCOMPARE(printing.callsOf(QStringLiteral("drawLine")).first().values, QList<double>({L, T + 69, 540, T + 69}));

    // Rows 1 and 3 shaded from 10 above their baselines to 4 below.
    QCOMPARE(rowBaselines(printing)[1], QList<double>({T + 83, T + 97, T + 111}));
    // Shading is picked out by its red value of 240, which is distinct from the band's 100.
    const QList<Call> shades = fillsIn(printing, 240);
    QCOMPARE(shades.size(), 2);
    // The first row's baseline is T + 83, so its shade runs from T + 73 for a height of 14, which
    // is one row pitch.
    QCOMPARE(shades.at(0).values, QList<double>({L, T + 73, 540, 14}));
    QCOMPARE(shades.at(1).values, QList<double>({L, T + 101, 540, 14}));
    // The last cell of the first row ends on the last anchor.
    const Call share = printing.callsOf(QStringLiteral("drawText")).at(2 + 7 + 6);
    // Texts are drawn in the order title, caption, seven headings, then each row's cells from left
    // to right, so index 15 is the seventh cell of the first row. Its x plus 5 per character must
    // land on the last anchor.
    QCOMPARE(share.values.at(0) + 5.0 * share.text.size(), double(anchor[6]));

    const Call footer = printing.callsOf(QStringLiteral("drawText")).last();
    QCOMPARE(footer.text, QStringLiteral("- Page 1 -"));
    // Half the paper's 612 is 306; "- Page 1 -" has 10 characters, so the text is shifted left by
    // 25. The baseline is the page height less 7, and it does not depend on the top: with a sheet
    // offset of -36 the x is 245.
    QCOMPARE(footer.values, QList<double>({paperLeft + 306 - 10 * 5.0 / 2, 734 - 7}));
    QVERIFY(!footer.bold);
    // pages() counts the pages the job produced, here only one.
    QCOMPARE(printing.pages(), 1);
}

void SchedulePrintoutTest::laterPages()
{
    RecordingPrinting printing;
    ScheduleModel model;
    // Forty-seven rows is one more than the 46 that fit on the first page, so the last one spills
    // onto page 2.
    fillSchedule(model, 47);
    draw(printing, model, kLetter);

    QCOMPARE(printing.pages(), 2);
    // The headings again at 14 on page 2, its rule at 19, its first row at 33.
    const Call heading = textCall(printing, QStringLiteral("#/47"), 1);
    QCOMPARE(heading.page, 2);
    QCOMPARE(heading.values.at(1), 14.0);
    const QList<Call> rules = printing.callsOf(QStringLiteral("drawLine"));
    QCOMPARE(rules.size(), 2);
    QCOMPARE(rules.at(1).values, QList<double>({0, 19, 540, 19}));
    // 19 + 14 = 33: later pages keep the same 14-point gap between the rule and the first row as
    // the first page does (69 to 83).
    QCOMPARE(rowBaselines(printing)[2], QList<double>({33}));
    // Each page has its footer, centred on half the paper's width.
    const Call first = textCall(printing, QStringLiteral("- Page 1 -"));
    const Call second = textCall(printing, QStringLiteral("- Page 2 -"));
    QCOMPARE(first.page, 1);
    QCOMPARE(second.page, 2);
    // 306 - 25 = 281 and 734 - 7 = 727, the same placement as the first footer.
    QCOMPARE(second.values, QList<double>({306 - 25, 727}));
}

void SchedulePrintoutTest::rowsBreakOverPages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("perPage");
    // T = 0, H = 734: 46 rows on the first page, 49 on every later one.
    QTest::newRow("46 rows") << 46 << QList<int>{46};
    QTest::newRow("47 rows") << 47 << QList<int>{46, 1};
    // 46 + 3 x 49 + 7 = 200. Later pages run from 33 to 705, giving (705 - 33) / 14 + 1 = 49 rows.
    QTest::newRow("200 rows") << 200 << QList<int>{46, 49, 49, 49, 7};
}

void SchedulePrintoutTest::rowsBreakOverPages()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, perPage);
    RecordingPrinting printing;
    ScheduleModel model;
    fillSchedule(model, rows);
    draw(printing, model, kLetter);

    const auto pages = rowBaselines(printing);
    QList<int> counts;
    for (const auto &[page, baselines] : pages)
        counts.append(int(baselines.size()));
    QCOMPARE(counts, perPage);
    // Every case here fills page 1, so its first and last baselines are always 83 and 713.
    QCOMPARE(pages.at(1).first(), 83.0);
    QCOMPARE(pages.at(1).last(), 713.0);
    // Only the 200-row case has a full page 2; with 47 rows page 2 holds a single row, so that
    // case is skipped.
    if (pages.size() > 2) {
        QCOMPARE(pages.at(2).first(), 33.0);
        QCOMPARE(pages.at(2).last(), 705.0);
    }
    // The page count equals the number of pages holding rows, so no empty page follows the last
    // row.
    QCOMPARE(printing.pages(), int(perPage.size()));
}

void SchedulePrintoutTest::shadingCountsAcrossPages()
{
    // Page 2 starts with row 46 (shaded), page 3 with row 95 (plain).
    RecordingPrinting printing;
    ScheduleModel model;
    // One hundred rows give 46 + 49 + 5 across three pages.
    fillSchedule(model, 100);
    draw(printing, model, kLetter);
    const QList<Call> shades = fillsIn(printing, 240);
    // Payments 1, 3, ..., 99 are shaded. The alternation is counted over the whole schedule and
    // does not restart on each page.
    QCOMPARE(shades.size(), 50);
    std::map<int, QList<double>> shadedTops;
    for (const Call &shade : shades)
        shadedTops[shade.page].append(shade.values.at(1));
    QCOMPARE(shadedTops[2].first(), 33.0 - 10);
    // Page 3 opens with an unshaded payment, so its first shade belongs to its second row at 47 -
    // 10.
    QCOMPARE(shadedTops[3].first(), 33.0 + 14 - 10);
}

void SchedulePrintoutTest::emptySchedule()
{
    RecordingPrinting printing;
    ScheduleModel model;
    // With no rows, only the title, caption and footer are drawn: no headings and no rule.
    draw(printing, model, kLetter);
    QCOMPARE(printing.textsDrawn(), QStringList({"My loan", "The caption", "- Page 1 -"}));
    QVERIFY(printing.callsOf(QStringLiteral("drawLine")).isEmpty());
    QCOMPARE(printing.pages(), 1);
    // The footer keeps the caption's font and size, bold off.
    const Call footer = textCall(printing, QStringLiteral("- Page 1 -"));
    QCOMPARE(footer.size, 9.0);
    QVERIFY(!footer.bold);
    QCOMPARE(footer.font, QStringLiteral("Helvetica"));
}

void SchedulePrintoutTest::pageRange_data()
{
    QTest::addColumn<int>("lastPage");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rowsPrinted");
    // A lastPage of 0 means no limit, so all five pages print.
    QTest::newRow("all pages") << 0 << 5 << 200;
    QTest::newRow("to page 1") << 1 << 1 << 46;
    // Page 2 ends after 46 + 49 = 95 rows.
    QTest::newRow("to page 2") << 2 << 2 << 95;
    // A limit past the last page prints only the pages that hold rows.
    QTest::newRow("to a page past the end") << 9 << 5 << 200;
}

void SchedulePrintoutTest::pageRange()
{
    QFETCH(int, lastPage);
    QFETCH(int, pages);
    QFETCH(int, rowsPrinted);
    RecordingPrinting printing;
    // The page limit is read by the printout through the recording printer.
    printing.lastPage = lastPage;
    ScheduleModel model;
    fillSchedule(model, 200);
    draw(printing, model, kLetter);
    QCOMPARE(printing.pages(), pages);
    int printed = 0;
    for (const auto &[page, baselines] : rowBaselines(printing))
        printed += int(baselines.size());
    QCOMPARE(printed, rowsPrinted);
    // The last page printed gets its footer, and no page follows it.
    QCOMPARE(printing.textsDrawn().last(), QStringLiteral("- Page %1 -").arg(pages));
    const QList<Call> &calls = printing.calls();
    // The footer is the next-to-last call and end is the last, so no new page is started after the
    // final printed page.
    QCOMPARE(calls.at(calls.size() - 2).kind, QStringLiteral("drawText"));
    QCOMPARE(calls.last().kind, QStringLiteral("end"));
}

void SchedulePrintoutTest::tinyPage_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("prints");
    // The first row's baseline is top + 83; 83 + 20 = 103 fits. With top 40, 123 + 20 = 143 also
    // fits.
    QTest::newRow("one row fits") << 0 << 103 << true;
    QTest::newRow("one row fits, top 40") << 40 << 143 << true;
    // One point short: 83 + 20 exceeds 102, so not even one row fits.
    QTest::newRow("no room for a row") << 0 << 102 << false;
    QTest::newRow("a label") << 0 << 60 << false;
}

void SchedulePrintoutTest::tinyPage()
{
    // A page that cannot hold the head and one row would otherwise start a
    // page for every row.
    QFETCH(int, top);
    QFETCH(int, height);
    QFETCH(bool, prints);
    ReportsFixture fixture;
    RecordingPrinting printing;
    printing.page = {0, top, 540, height, 612};
    // Stored setup text means the page setup dialog is skipped and the print dialog comes first.
    fixture.app()->Prefs_PrinterSettings = QStringLiteral("stored setup");
    Dlg_Loan *w = fixture.computedWindow(QStringLiteral("1"));
    // Queues a confirming answer for the print dialog.
    fixture.seam().answer(true);
    w->Repayment_PrintList();

    if (prints) {
        // One row on the first page, four on each later one.
        QCOMPARE(fixture.seam().kinds(), QStringList{"printDialog"});
        // A later page then holds baselines 33 to 75 at height 103 (75 + 20 = 95, while 89 + 20 =
        // 109 is too much), which gives four rows.
        QCOMPARE(printing.pages(), 4);
    } else {
        QCOMPARE(fixture.seam().kinds(), QStringList({"printDialog", "beep", "alert"}));
        QCOMPARE(fixture.seam().callsOf(QStringLiteral("alert")).first().alert.message,
                 GenericErrors::kError_PageTooSmall());
        // The page is checked before the job begins, so nothing is started on the printer.
        QVERIFY(printing.callsOf(QStringLiteral("begin")).isEmpty());
    }
}

void SchedulePrintoutTest::firstPrintAsksForPageSetup()
{
    ReportsFixture fixture;
    RecordingPrinting printing;
    Main *app = fixture.app();
    // No stored setup yet, so this first print must show the page setup dialog.
    QVERIFY(app->Prefs_PrinterSettings.isEmpty());
    Dlg_Loan *w = fixture.computedWindow();

    // The page setup is confirmed, the print dialog cancelled: the setup
    // is kept and saved all the same, and nothing is printed.
    fixture.seam().answer(QStringLiteral("BrellumPageSetup 1\nprinter=\npaper=A4"));
    // Answers are taken in order: the page setup gets the text queued before this one, and the
    // print dialog gets this false.
    fixture.seam().answer(false);
    w->Repayment_PrintList();
    QCOMPARE(fixture.seam().kinds(), QStringList({"pageSetup", "printDialog"}));
    QCOMPARE(app->Prefs_PrinterSettings, QStringLiteral("BrellumPageSetup 1\nprinter=\npaper=A4"));
    // The setup is written under the PrinterSetup key even though the print was cancelled.
    QVERIFY(ReportsFixture::contentOf(fixture.app()->preferencesFilePath()).contains("\\PrinterSetup=\t"));
    QVERIFY(printing.callsOf(QStringLiteral("begin")).isEmpty());
    // The chosen setup is passed to the printer before the print dialog appears.
    QCOMPARE(printing.callsOf(QStringLiteral("setSetupText")).first().text, app->Prefs_PrinterSettings);

    // Later prints take the stored setup without asking.
    fixture.seam().clear();
    printing.clear();
    fixture.seam().answer(true);
    w->Repayment_PrintList();
    QCOMPARE(fixture.seam().kinds(), QStringList({"printDialog"}));
    QCOMPARE(printing.callsOf(QStringLiteral("setSetupText")).first().text, app->Prefs_PrinterSettings);
    // The default computed window has 360 rows: 46 + 6 x 49 = 340, leaving 20 for page 8.
    QCOMPARE(printing.pages(), 8);
    // Printing does not mark the window as changed.
    QVERIFY(!w->Changed);
}

void SchedulePrintoutTest::cancelledPageSetupStopsPrinting()
{
    ReportsFixture fixture;
    RecordingPrinting printing;
    Dlg_Loan *w = fixture.computedWindow();
    const QByteArray prefsBefore = ReportsFixture::contentOf(fixture.app()->preferencesFilePath());
    // No answer is queued, and the seam treats that as a cancel.
    w->Repayment_PrintList(); // the page setup answers nothing: cancelled
    QCOMPARE(fixture.seam().kinds(), QStringList({"pageSetup"}));
    QVERIFY(fixture.app()->Prefs_PrinterSettings.isEmpty());
    // The preferences file stays byte for byte the same when setup is cancelled.
    QCOMPARE(ReportsFixture::contentOf(fixture.app()->preferencesFilePath()), prefsBefore);
    QVERIFY(printing.callsOf(QStringLiteral("begin")).isEmpty());
}

void SchedulePrintoutTest::windowPrintsItsSchedule()
{
    ReportsFixture fixture;
    RecordingPrinting printing;
    fixture.app()->Prefs_PrinterSettings = QStringLiteral("stored setup");
    Dlg_Loan *w = fixture.computedWindow();
    // The window's title becomes the printout's title in the band.
    w->setWindowTitle(QStringLiteral("Home & garden"));
    fixture.seam().answer(true);
    // File > Print and the toolbar's Print run the same.
    emit w->toolbar()->pressed(w->toolbar()->PrintButton());

    // Indices 0 and 1 are the title and caption, 2 to 8 the headings, and 9 onwards the first
    // row's cells.
    const QStringList texts = printing.textsDrawn();
    QCOMPARE(texts.at(0), QStringLiteral("Home & garden"));
    QCOMPARE(texts.at(1), QStringLiteral("Repayment list (Monthly) for an amount of 150,000.00 in 30 "
                                         "year(s) with an interest rate of 5.5% (nominal)"));
    QCOMPARE(texts.at(2), QStringLiteral("#/360"));
    QCOMPARE(texts.at(9), QStringLiteral("1"));
    QCOMPARE(texts.at(10), w->scheduleModel()->cellText(0, ScheduleModel::DateColumn));
    QCOMPARE(printing.pages(), 8);
    QCOMPARE(texts.last(), QStringLiteral("- Page 8 -"));
    QCOMPARE(printing.calls().last().kind, QStringLiteral("end"));
}

void SchedulePrintoutTest::printerThatFails_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::newRow("the job cannot start") << true;
    QTest::newRow("the printer refuses a new page") << false;
}

void SchedulePrintoutTest::printerThatFails()
{
    QFETCH(bool, atStart);
    ReportsFixture fixture;
    RecordingPrinting printing;
    // Exactly one of the two failure points is armed in each row.
    printing.beginFails = atStart;
    printing.nextPageFails = !atStart;
    fixture.app()->Prefs_PrinterSettings = QStringLiteral("stored setup");
    Dlg_Loan *w = fixture.computedWindow();
    fixture.seam().answer(true);
    w->Repayment_PrintList();
    // Both failure points end the same way: a beep, then an alert with the printing error.
    QCOMPARE(fixture.seam().kinds(), QStringList({"printDialog", "beep", "alert"}));
    QCOMPARE(fixture.seam().callsOf(QStringLiteral("alert")).first().alert.message,
             GenericErrors::kError_PrintingFailed());
}

void SchedulePrintoutTest::unexpectedFailures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    // Each message names the window class, the Print method and the exception.
    QTest::newRow("nil object") << 0 << "[Dlg_Loan] Print (method) Nil Object Exception";
    QTest::newRow("out of bounds") << 1 << "[Dlg_Loan] Print (method) Out of Bounds Exception";
    QTest::newRow("type mismatch") << 2 << "[Dlg_Loan] Print (method) Type Mismatch Exception";
    QTest::newRow("illegal cast") << 3 << "[Dlg_Loan] Print (method) Illegal cast Exception";
    QTest::newRow("stack overflow") << 4 << "[Dlg_Loan] Print (method) Stack overflow Exception";
}

void SchedulePrintoutTest::unexpectedFailures()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    ReportsFixture fixture;
    RecordingPrinting printing;
    fixture.app()->Prefs_PrinterSettings = QStringLiteral("stored setup");
    Dlg_Loan *w = fixture.computedWindow();
    // The fifth text drawn fails.
    int texts = 0;
    // The hook runs for each printer call before it is recorded and counts only drawText calls.
    // The fifth one throws, so only four texts end up in the job.
    printing.fault = [kind, &texts](const QString &call) {
        if (call != QLatin1String("drawText") || ++texts != 5)
            return;
        switch (kind) {
        case 0: throw NilObjectException();
        case 1: throw OutOfBoundsException();
        case 2: throw TypeMismatchException();
        case 3: throw IllegalCastException();
        default: throw StackOverflowException();
        }
    };
    fixture.seam().answer(true);
    w->Repayment_PrintList();
    // These exceptions lead to a message box, where page and printer failures get a beep and an
    // alert.
    QCOMPARE(fixture.seam().kinds(), QStringList({"printDialog", "messageBox"}));
    QCOMPARE(fixture.seam().callsOf(QStringLiteral("messageBox")).first().texts.first(), message);
    // What was drawn stays in the job, which ends with the run.
    QCOMPARE(printing.textsDrawn().size(), 4);
    QCOMPARE(printing.calls().last().kind, QStringLiteral("end"));
    // The failure leaves the window's schedule intact at 360 rows.
    QCOMPARE(w->scheduleModel()->rowCount(), 360);
}

BRELLUM_TEST(SchedulePrintoutTest)
#include "tst_scheduleprintout.moc"
