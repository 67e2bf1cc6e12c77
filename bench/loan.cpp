// Speed and memory of the loan computation: the solver, generating the
// schedule into its model, sorting the model and formatting its cells,
// each beside the plain reference it is measured against. The program ends
// with a table of ratios worked out from this one run (medians when run
// with --benchmark_repetitions), since absolute times on a shared machine
// say little.

#include "bench/loanreference.h"
#include "bench/memorystate.h"
#include "bench/processmemory.h"
#include "bench/ratioreporter.h"
#include "loan/cents.h"
#include "loan/loanschedule.h"
#include "loan/loansolver.h"
#include "loan/schedulemodel.h"
#include "reports/reportfile.h"
#include "reports/scheduleexport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <time.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace LoanReference;

// ---- The solver -----------------------------------------------------------

void BM_SolveForInstalment(benchmark::State &state)
{
    LoanSolver::LoanInput in;
    in.amount = 100000;
    in.ratePercent = 6;
    in.years = 30;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoanSolver::solve(in).pay);
}
BENCHMARK(BM_SolveForInstalment);

void BM_SolveForTermRaisingInstalment(benchmark::State &state)
{
    // The typed instalment is 331 units short of a term under 90 years.
    LoanSolver::LoanInput in;
    in.amount = 100000;
    in.ratePercent = 5;
    in.instalment = 100;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoanSolver::solve(in).payments);
}
BENCHMARK(BM_SolveForTermRaisingInstalment);

void BM_SolveForTermBillionsShort(benchmark::State &state)
{
    // Several billion units short: a loop of single steps would take
    // minutes; the bounded search takes about a hundred steps.
    LoanSolver::LoanInput in;
    in.amount = 1e12;
    in.ratePercent = 5;
    in.instalment = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(LoanSolver::solve(in).payments);
}
BENCHMARK(BM_SolveForTermBillionsShort);

// ---- Generating the schedule ---------------------------------------------

// The reference, the limit of the arithmetic: the same rows without dates
// (see LoanReference::bareLoop).
void BM_BareLoop(benchmark::State &state)
{
    bareLoop(state);
}
BENCHMARK(BM_BareLoop)->Arg(360)->Arg(36500)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The schedule with its dates, handed to the model: weekly payments step
// days, monthly ones step months and keep their day of the month.
void BM_GenerateModel(benchmark::State &state)
{
    const qint64 payments = state.range(0);
    const int perYear = int(state.range(1));
    const double pay = payFor(payments);
    ScheduleModel model;
    for (auto _ : state) {
        // As a computation in the window does: the old rows go first.
        model.clear();
        model.setSchedule(LoanSchedule::generate(pay, payments, kStart, kAmount, kRate, perYear));
        benchmark::DoNotOptimize(model.rowCount());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * payments);
    state.counters["bytes_per_row"] = double(model.bytesHeld()) / double(payments);
    model.sort(ScheduleModel::BalanceColumn);
    state.counters["bytes_per_row_sorted"] = double(model.bytesHeld()) / double(payments);
}
BENCHMARK(BM_GenerateModel)
    ->ArgsProduct({{360, 36500, 1000000}, {52, 12}})
    ->ArgNames({"", "perYear"})
    ->Unit(benchmark::kMicrosecond);

// ---- Sorting the model ----------------------------------------------------

void BM_SortModel(benchmark::State &state)
{
    const int column = int(state.range(0));
    const auto order = state.range(1) ? Qt::DescendingOrder : Qt::AscendingOrder;
    constexpr qint64 payments = 1000000;
    const LoanSchedule schedule = LoanSchedule::generate(payFor(payments), payments, kStart,
                                                         kAmount, kRate, kPerYear);
    ScheduleModel model;
    for (auto _ : state) {
        state.PauseTiming();
        model.setSchedule(schedule); // back to payment order
        state.ResumeTiming();
        model.sort(column, order);
        benchmark::DoNotOptimize(model.scheduleRow(0));
    }
    state.SetItemsProcessed(state.iterations() * payments);
}
BENCHMARK(BM_SortModel)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->ArgNames({"column", "descending"})
    ->Unit(benchmark::kMillisecond);

// ---- Formatting cells -----------------------------------------------------

constexpr qint64 kFormatRows = 1000000;

const ScheduleModel &formattingModel()
{
    static ScheduleModel *model = [] {
        auto *m = new ScheduleModel;
        m->setSchedule(LoanSchedule::generate(payFor(kFormatRows), kFormatRows, kStart, kAmount,
                                              kRate, kPerYear));
        m->setNumberFormat(QStringLiteral("###,###,##0.00"));
        return m;
    }();
    return *model;
}

// The reference: the locale's own fixed two-decimal text of each balance.
void BM_QLocaleToString(benchmark::State &state)
{
    const LoanSchedule &schedule = formattingModel().schedule();
    const QLocale locale;
    for (auto _ : state) {
        for (qsizetype r = 0; r < schedule.size(); ++r) {
            QString text = locale.toString(schedule.balance(r), 'f', 2);
            benchmark::DoNotOptimize(text.constData());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFormatRows);
}
BENCHMARK(BM_QLocaleToString)->Unit(benchmark::kMillisecond);

// A cell as a view asks for it: index, data(), the mask, a QVariant.
void BM_FormatCell(benchmark::State &state)
{
    const int column = int(state.range(0));
    const ScheduleModel &model = formattingModel();
    for (auto _ : state) {
        for (int r = 0; r < model.rowCount(); ++r) {
            QVariant text = model.data(model.index(r, column));
            benchmark::DoNotOptimize(text.constData());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFormatRows);
}
BENCHMARK(BM_FormatCell)
    ->Arg(ScheduleModel::BalanceColumn)
    ->Arg(ScheduleModel::InterestShareColumn)
    ->Arg(ScheduleModel::DateColumn)
    ->ArgName("column")
    ->Unit(benchmark::kMillisecond);

// ---- Exporting the schedule ------------------------------------------------

enum ExportKind { Text, Spreadsheet, Html };

bool exportTo(const QString &path, ExportKind kind, const ScheduleModel &model)
{
    ReportFile file(path);
    if (!file.open())
        return false;
    bool ok = false;
    switch (kind) {
    case Text: ok = ScheduleExport::writeDelimited(file, model, QStringLiteral(",")); break;
    case Spreadsheet: ok = ScheduleExport::writeDelimited(file, model, QStringLiteral("\t")); break;
    case Html:
        ok = ScheduleExport::writeHtmlPage(file, model, QStringLiteral("Bench"), QStringLiteral("Caption"));
        break;
    }
    return ok && file.commit();
}

void BM_Export(benchmark::State &state)
{
    const auto kind = ExportKind(state.range(0));
    const ScheduleModel &model = formattingModel();
    const QString path = QDir(memoryBackedFolder()).filePath(
        QStringLiteral("brellum-bench-export-%1").arg(::getpid()));

    // The peak memory an export adds, taken on a first run outside the
    // timing.
    const long before = statusKiB("VmRSS:");
    const bool peakKnown = resetPeak();
    if (!exportTo(path, kind, model)) {
        state.SkipWithError("the export file could not be written");
        return;
    }
    const long peak = statusKiB("VmHWM:");
    state.counters["file_MiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    if (peakKnown && before > 0 && peak > 0)
        state.counters["peak_extra_MiB"] = double(peak - before) / 1024.0;
    QFile::remove(path);

    for (auto _ : state) {
        benchmark::DoNotOptimize(exportTo(path, kind, model));
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFormatRows);
}
BENCHMARK(BM_Export)
    ->Arg(Text)
    ->Arg(Spreadsheet)
    ->Arg(Html)
    ->ArgName("kind")
    ->Unit(benchmark::kMillisecond);

// The three side by side, each iteration in turn, on this thread's CPU
// time (a shared machine's load moves wall times minutes apart): the
// cells formatted alone, the export, and the bare writing of as many bytes
// as the export's file holds, through the same file class in 64 KiB
// pieces (what storing the file costs the system, whatever builds it).
double threadSeconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_ExportBesideFormatting(benchmark::State &state)
{
    const auto kind = ExportKind(state.range(0));
    const ScheduleModel &model = formattingModel();
    const QString path = QDir(memoryBackedFolder()).filePath(
        QStringLiteral("brellum-bench-pair-%1").arg(::getpid()));
    if (!exportTo(path, kind, model)) {
        state.SkipWithError("the export file could not be written");
        return;
    }
    const qint64 size = QFileInfo(path).size();
    QFile::remove(path);
    const QByteArray piece(64 * 1024, 'x');

    double formatting = 0, exporting = 0, writing = 0;
    for (auto _ : state) {
        double start = threadSeconds();
        for (int r = 0; r < model.rowCount(); ++r) {
            for (int c = 0; c < ScheduleModel::ColumnCount; ++c) {
                QString text = model.cellText(r, c);
                benchmark::DoNotOptimize(text.constData());
            }
        }
        formatting += threadSeconds() - start;

        start = threadSeconds();
        benchmark::DoNotOptimize(exportTo(path, kind, model));
        exporting += threadSeconds() - start;
        QFile::remove(path);

        start = threadSeconds();
        {
            ReportFile file(path);
            bool ok = file.open();
            for (qint64 done = 0; ok && done < size; done += piece.size())
                file.addUtf8(QByteArrayView(piece).first(qsizetype(std::min<qint64>(piece.size(), size - done))));
            benchmark::DoNotOptimize(ok && file.commit());
        }
        writing += threadSeconds() - start;
        QFile::remove(path);
    }
    const double n = double(state.iterations());
    state.counters["format_ms"] = formatting / n * 1e3;
    state.counters["export_ms"] = exporting / n * 1e3;
    state.counters["bare_write_ms"] = writing / n * 1e3;
}
BENCHMARK(BM_ExportBesideFormatting)
    ->Arg(Text)
    ->Arg(Spreadsheet)
    ->Arg(Html)
    ->ArgName("kind")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// ---- The ratios -----------------------------------------------------------

class LoanRatios : public RatioReporter
{
    void printGoals() override
    {
        for (const char *rows : {"360", "36500", "1000000"}) {
            for (const auto &[perYear, label] : {std::pair{"52", "weekly"}, std::pair{"12", "monthly"}}) {
                // The goal is set for 36,500 and 1,000,000 rows; 360 rows
                // take microseconds, where the model's own reset counts.
                const bool goal = std::string(rows) != "360";
                ratio(std::string("generating the model / bare arithmetic, ") + rows + " rows, "
                          + label,
                      std::string("BM_GenerateModel/") + rows + "/perYear:" + perYear,
                      std::string("BM_BareLoop/") + rows, goal ? 1.5 : 0);
            }
        }
        const auto [worstName, worst] = slowest("BM_SortModel/");
        if (!worstName.empty()) {
            ratio("slowest sort of 1,000,000 rows / generating them",
                  worstName, "BM_GenerateModel/1000000/perYear:52", 10);
            std::printf("    (the slowest sort: %s)\n", worstName.c_str());
        }
        ratio("formatting an amount cell / QLocale::toString(v, 'f', 2)",
              "BM_FormatCell/column:5", "BM_QLocaleToString", 2);
        ratio("formatting a share cell / QLocale::toString(v, 'f', 2)",
              "BM_FormatCell/column:6", "BM_QLocaleToString", 0);
        ratio("formatting a date cell / QLocale::toString(v, 'f', 2)",
              "BM_FormatCell/column:1", "BM_QLocaleToString", 0);
        const char *const exportNames[] = {"text", "spreadsheet", "HTML"};
        for (int kind = 0; kind < 3; ++kind) {
            const std::string pair = "BM_ExportBesideFormatting/kind:" + std::to_string(kind) + "/iterations:3:";
            const auto format = counters().find(pair + "format_ms");
            const auto exported = counters().find(pair + "export_ms");
            const auto bare = counters().find(pair + "bare_write_ms");
            if (format != counters().end() && exported != counters().end() && bare != counters().end()
                && format->second > 0) {
                const double value = exported->second / format->second;
                std::printf("  %-72s %6.2fx  (goal <= 1.5x: %s)\n",
                            (std::string("exporting 1,000,000 rows as ") + exportNames[kind]
                             + " / formatting their cells")
                                .c_str(),
                            value, value <= 1.5 ? "met" : "MISSED");
                std::printf("  %-72s %6.2fx  (for information; the bare write alone: %.2fx)\n",
                            "    the same, less the bare writing of the file's bytes",
                            (exported->second - bare->second) / format->second,
                            bare->second / format->second);
            }
            const auto peak = counters().find("BM_Export/kind:" + std::to_string(kind) + ":peak_extra_MiB");
            if (peak != counters().end())
                std::printf("  %-72s %6.1f MiB  (goal < 32: %s)\n",
                            (std::string("peak extra memory of the ") + exportNames[kind] + " export").c_str(),
                            peak->second, peak->second < 32 ? "met" : "MISSED");
        }
        const auto held = counters().find("BM_GenerateModel/1000000/perYear:52:bytes_per_row");
        const auto sorted = counters().find("BM_GenerateModel/1000000/perYear:52:bytes_per_row_sorted");
        if (held != counters().end() && sorted != counters().end())
            std::printf("  %-72s %6.1f / %.1f  (goal <= 40)\n",
                        "bytes held per row, unsorted / sorted", held->second, sorted->second);
    }
};

} // namespace

int main(int argc, char **argv)
{
    freshMemoryForLargeBlocks();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    LoanRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
