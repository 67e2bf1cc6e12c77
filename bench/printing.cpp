// Printing the schedule through Qt into a PDF file: 365 rows (a year of
// daily payments) and 36,500 rows (a hundred years of them), per page, and
// the memory a print run adds. The time per page should not grow with the
// schedule, and the memory only by what the PDF writer keeps per page.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "bench/processmemory.h"
#include "bench/ratioreporter.h"
#include "loan/cents.h"
#include "loan/loanschedule.h"
#include "loan/loansolver.h"
#include "loan/schedulemodel.h"
#include "platform/pagesetup.h"
#include "platform/printing.h"
#include "reports/scheduleprintout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// 100,000 at 0.01 % a day, paid daily.
constexpr double kAmount = 100000;
// Interest per day, with 365 payments a year.
constexpr double kRate = 1e-4;
constexpr int kPerYear = 365;

// The caller owns the model returned. The payment is the solver's figure rounded to cents, so the
// schedule is built from what is actually paid.
ScheduleModel *scheduleOf(qint64 rows)
{
    auto *model = new ScheduleModel;
    const double pay = LoanMoney::roundToCents(
        LoanSolver::Loan_GetTerm(kAmount, kRate, rows, LoanSolver::kPaymentAtEnd));
    model->setSchedule(LoanSchedule::generate(pay, rows, CarryDate(2025, 1, 15), kAmount, kRate, kPerYear));
    model->setNumberFormat(QStringLiteral("###,###,##0.00"));
    // One heading per column: the array must hold at least ColumnCount entries or the loop reads
    // past it.
    const QString headings[] = {ScheduleModel::paymentCountHeading(rows), QStringLiteral("Date"),
                                QStringLiteral("Principal"), QStringLiteral("Interest"),
                                QStringLiteral("Repayment"), QStringLiteral("Balance"),
                                QStringLiteral("Interest")};
    for (int c = 0; c < ScheduleModel::ColumnCount; ++c)
        model->setHeaderData(c, Qt::Horizontal, headings[c]);
    return model;
}

// Passes every call on to the printer's graphics and counts the pages.
class CountingGraphics : public PrinterGraphics
{
public:
    explicit CountingGraphics(PrinterGraphics &inner)
        : m_inner(inner)
    {
    }
    // Starts at 1 because the first page comes with the job and no nextPage call opens it.
    int pages = 1;

    void setTextFont(const QString &name) override { m_inner.setTextFont(name); }
    void setTextSize(double points) override { m_inner.setTextSize(points); }
    void setBold(bool bold) override { m_inner.setBold(bold); }
    void setColor(int red, int green, int blue) override { m_inner.setColor(red, green, blue); }
    void fillRect(double x, double y, double w, double h) override { m_inner.fillRect(x, y, w, h); }
    void drawLine(double x1, double y1, double x2, double y2) override { m_inner.drawLine(x1, y1, x2, y2); }
    void drawText(const QString &text, double x, double y) override { m_inner.drawText(text, x, y); }
    double textWidth(const QString &text) override { return m_inner.textWidth(text); }
    double textAscent() override { return m_inner.textAscent(); }
    int lastPage() const override { return m_inner.lastPage(); }
    bool nextPage() override
    {
        // Counted before the call, whatever the inner printer answers.
        ++pages;
        return m_inner.nextPage();
    }

private:
    PrinterGraphics &m_inner;
};

// One print run as the program makes it, after its dialogs: the stored
// page setup (A4, 15 mm margins), a PDF file, the pages. Answers the
// number of pages, 0 when the job could not start.
int printToPdf(const ScheduleModel &model, const QString &path)
{
    std::unique_ptr<Printer> printer = printing().createPrinter();
    // The setup text comes before pageValues, so the page size and margins read next are those of
    // the defaults.
    printer->setSetupText(PageSetupText::encode(PageSetup::defaults()));
    // Format and file name are set before begin, which starts the job with them.
    printer->qtPrinter()->setOutputFormat(QPrinter::PdfFormat);
    printer->qtPrinter()->setOutputFileName(path);
    const PageValues page = printer->pageValues();
    std::unique_ptr<PrinterGraphics> graphics = printer->begin();
    if (!graphics)
        return 0;
    CountingGraphics counting(*graphics);
    SchedulePrintout::Content content{QStringLiteral("Daily loan"),
                                      QStringLiteral("Repayment list (Daily) for an amount of 100,000.00"),
                                      &model};
    SchedulePrintout::drawPages(counting, page, SchedulePrintout::anchors(page.left, page.width), content);
    // The count is returned only after the job has ended, so the caller can read the finished
    // file's size.
    graphics.reset(); // ends the job: the file is complete
    return counting.pages;
}

void BM_PrintSchedule(benchmark::State &state)
{
    const qint64 rows = state.range(0);
    std::unique_ptr<ScheduleModel> model(scheduleOf(rows));
    // The process id in the name keeps runs started side by side from writing the same file.
    const QString path = QDir(memoryBackedFolder()).filePath(
        QStringLiteral("brellum-bench-print-%1.pdf").arg(::getpid()));

    // The memory a first run adds, outside the timing.
    const long before = statusKiB("VmRSS:");
    const bool peakKnown = resetPeak();
    const int pages = printToPdf(*model, path);
    const long peak = statusKiB("VmHWM:");
    if (pages == 0) {
        state.SkipWithError("the PDF could not be written");
        return;
    }
    // statusKiB answers -1 where the kernel does not tell, and the counter is left out then.
    if (peakKnown && before > 0 && peak > 0)
        state.counters["peak_extra_MiB"] = double(peak - before) / 1024.0;
    state.counters["pdf_MiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    QFile::remove(path);

    // Deleting the file is kept out of the timing, so each pass measures only the print.
    for (auto _ : state) {
        benchmark::DoNotOptimize(printToPdf(*model, path));
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}
// Both sizes print in milliseconds, as the report below compares them.
BENCHMARK(BM_PrintSchedule)->Arg(365)->Arg(36500)->Unit(benchmark::kMillisecond);

// Compares the two runs per page, so a print that slows as the schedule grows shows up even on a
// noisy machine.
class PrintingRatios : public RatioReporter
{
    void printGoals() override
    {
        const auto smallPages = counters().find("BM_PrintSchedule/365:pages");
        const auto largePages = counters().find("BM_PrintSchedule/36500:pages");
        const auto small = seconds().find("BM_PrintSchedule/365");
        const auto large = seconds().find("BM_PrintSchedule/36500");
        // Without both sizes' time and page count there is nothing to compare, and no goal is
        // printed.
        if (small == seconds().end() || large == seconds().end() || smallPages == counters().end()
            || largePages == counters().end())
            return;
        // For example 0.2 s over 10 pages and 30 s over 1,000 pages give 20 ms and 30 ms a page, a
        // ratio of 1.5x, which misses the 1.2x goal.
        const double smallPerPage = small->second / smallPages->second;
        const double largePerPage = large->second / largePages->second;
        const double value = largePerPage / smallPerPage;
        std::printf("  %-72s %6.2fx  (goal <= 1.2x: %s)\n",
                    "time per page, 36,500 rows / 365 rows", value, value <= 1.2 ? "met" : "MISSED");
        std::printf("    (%.2f ms a page for 365 rows, %.2f ms for 36,500)\n", smallPerPage * 1e3,
                    largePerPage * 1e3);
        const auto smallPeak = counters().find("BM_PrintSchedule/365:peak_extra_MiB");
        const auto largePeak = counters().find("BM_PrintSchedule/36500:peak_extra_MiB");
        // The difference of the peaks divided by the difference of the page counts gives the
        // memory each extra page keeps, in bytes.
        if (smallPeak != counters().end() && largePeak != counters().end())
            std::printf("  %-72s %6.1f / %.1f MiB  (%.0f bytes a page beyond the 365-row run)\n",
                        "peak extra memory, 365 rows / 36,500 rows", smallPeak->second, largePeak->second,
                        (largePeak->second - smallPeak->second) * 1024.0 * 1024.0
                            / (largePages->second - smallPages->second));
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A fixed locale, so numbers are formatted the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the program with 1 rather than being ignored.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The reporter gathers each run's figures as they come and prints the goals once all have run.
    PrintingRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
