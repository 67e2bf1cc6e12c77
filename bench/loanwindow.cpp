// The loan window with a schedule of a million payments: computing it and
// showing it, painting and scrolling the schedule, and sorting it by a
// click on a heading, each measured against generating the same schedule
// into its model without any window, and that against the bare arithmetic
// (the solver benchmark's references). All of them run in this one
// process, in the same state: the window is open and holds a schedule of
// a million payments from before the first measurement on. CPU times are
// those of the whole process, so that painting handed to Qt's worker
// threads counts too.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "app/mainapp.h"
#include "bench/loanreference.h"
#include "bench/memorystate.h"
#include "bench/ratioreporter.h"
#include "loan/cents.h"
#include "loan/dlg_loan.h"
#include "loan/loanschedule.h"
#include "loan/loansolver.h"
#include "loan/schedulemodel.h"
#include "loan/scheduleview.h"
#include "menus/menu.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <unistd.h>

namespace {

using namespace LoanReference;

// The solver benchmark's loan: 100,000,000 at 2e-6 a week. In the window
// that is a compounded annual rate of 0.0104 % with weekly payments; a term
// of 19,230.7693 years gives 1,000,000 payments.
QString yearsFor(qint64 payments)
{
    // A hair over the exact term, so that the count comes out whole.
    return QLocale().toString(double(payments) / kPerYear + 5e-5, 'f', 4);
}

Dlg_Loan *g_window = nullptr;

void typeLoan(qint64 payments)
{
    Dlg_Loan *w = g_window;
    w->ImportePrestadoField()->setText(QStringLiteral("100,000,000.00"));
    w->InteresField()->setText(QStringLiteral("0.0104"));
    w->AnosField()->setText(yearsFor(payments));
    w->ImportePlazoField()->clear();
    w->selectPopupRow(w->Popup_Period(), 0);       // weekly
    w->selectPopupRow(w->Popup_InterestType(), 2); // compounded
}

// Paints what the schedule shows now, at once, as the screen would.
void paintSchedule()
{
    ScheduleView *view = g_window->LB_Payments();
    view->horizontalHeader()->viewport()->repaint();
    view->viewport()->repaint();
}

// ---- The references -----------------------------------------------------------

void BM_BareLoop(benchmark::State &state)
{
    bareLoop(state);
}
BENCHMARK(BM_BareLoop)->Arg(360)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_GenerateModel(benchmark::State &state)
{
    const qint64 payments = state.range(0);
    const double pay = payFor(payments);
    ScheduleModel model;
    for (auto _ : state) {
        // As a computation in the window does: the old rows go first.
        model.clear();
        model.setSchedule(LoanSchedule::generate(pay, payments, kStart, kAmount, kRate, kPerYear));
        benchmark::DoNotOptimize(model.rowCount());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * payments);
}
BENCHMARK(BM_GenerateModel)->Arg(360)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// ---- The window ---------------------------------------------------------------

// Compute in the window, as the menu runs it, and the schedule painted.
void BM_WindowComputeAndShow(benchmark::State &state)
{
    const qint64 payments = state.range(0);
    typeLoan(payments);
    for (auto _ : state) {
        g_window->Compute(false);
        paintSchedule();
    }
    if (g_window->scheduleModel()->rowCount() != payments)
        state.SkipWithError("the window did not compute the expected number of payments");
    state.SetItemsProcessed(state.iterations() * payments);
}
BENCHMARK(BM_WindowComputeAndShow)->Arg(360)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// One paint of the visible rows: the same for 360 rows and for a million,
// since only the rows in sight are asked for their texts.
void BM_PaintSchedule(benchmark::State &state)
{
    typeLoan(state.range(0));
    g_window->Compute(false);
    for (auto _ : state)
        paintSchedule();
}
BENCHMARK(BM_PaintSchedule)->Arg(360)->Arg(1000000)->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

// Scrolling a page down and painting it, from the middle of a million rows.
void BM_ScrollPage(benchmark::State &state)
{
    typeLoan(1000000);
    g_window->Compute(false);
    QScrollBar *bar = g_window->LB_Payments()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    for (auto _ : state) {
        if (bar->value() >= bar->maximum() - bar->pageStep())
            bar->setValue(bar->maximum() / 2);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        paintSchedule();
    }
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

// Dragging the scroll bar from one end to the other.
void BM_ScrollToEnds(benchmark::State &state)
{
    typeLoan(1000000);
    g_window->Compute(false);
    QScrollBar *bar = g_window->LB_Payments()->verticalScrollBar();
    bool atEnd = false;
    for (auto _ : state) {
        bar->setValue(atEnd ? bar->minimum() : bar->maximum());
        atEnd = !atEnd;
        paintSchedule();
    }
}
BENCHMARK(BM_ScrollToEnds)->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

// A click on a heading: the sort and the repaint, from payment order.
void BM_SortByHeading(benchmark::State &state)
{
    const int column = int(state.range(0));
    const auto order = state.range(1) ? Qt::DescendingOrder : Qt::AscendingOrder;
    typeLoan(1000000);
    g_window->Compute(false);
    const LoanSchedule schedule = g_window->scheduleModel()->schedule();
    ScheduleView *view = g_window->LB_Payments();
    for (auto _ : state) {
        state.PauseTiming();
        g_window->scheduleModel()->setSchedule(schedule);
        view->scheduleReplaced();
        state.ResumeTiming();
        view->sortByColumn(column, order);
        paintSchedule();
    }
    state.SetItemsProcessed(state.iterations() * schedule.size());
}
BENCHMARK(BM_SortByHeading)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->ArgNames({"column", "descending"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// ---- The ratios -----------------------------------------------------------------

class WindowRatios : public RatioReporter
{
    void printGoals() override
    {
        ratio("computing and showing 1,000,000 rows / generating the model",
              "BM_WindowComputeAndShow/1000000", "BM_GenerateModel/1000000", 2.0);
        ratio("computing and showing 1,000,000 rows / bare arithmetic",
              "BM_WindowComputeAndShow/1000000", "BM_BareLoop/1000000", 0);
        ratio("generating the model / bare arithmetic, 1,000,000 rows",
              "BM_GenerateModel/1000000", "BM_BareLoop/1000000", 1.5);
        ratio("computing and showing 360 rows / generating the model",
              "BM_WindowComputeAndShow/360", "BM_GenerateModel/360", 0);
        ratio("painting the schedule, 1,000,000 rows / 360 rows", "BM_PaintSchedule/1000000",
              "BM_PaintSchedule/360", 0);
        const auto [worstName, worst] = slowest("BM_SortByHeading/");
        if (!worstName.empty()) {
            ratio("slowest click on a heading (sort + paint) / generating the model",
                  worstName, "BM_GenerateModel/1000000", 0);
            std::printf("    (the slowest: %s, %.1f ms)\n", worstName.c_str(), worst * 1e3);
        }
        absolute("a page of scrolling, painted", "BM_ScrollPage", 16.7);
        absolute("a jump from one end to the other, painted", "BM_ScrollToEnds", 16.7);
    }

    // A frame of a 60 Hz screen is the measure of smooth scrolling.
    void absolute(const std::string &label, const std::string &measured, double goalMs) const
    {
        const auto a = seconds().find(measured);
        if (a == seconds().end())
            return;
        const double ms = a->second * 1e3;
        std::printf("  %-72s %6.2f ms (goal <= %.1f ms, one frame: %s)\n", label.c_str(), ms, goalMs,
                    ms <= goalMs ? "met" : "MISSED");
    }
};

} // namespace

int main(int argc, char **argv)
{
    freshMemoryForLargeBlocks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    QTemporaryDir preferences;
    Main application;
    application.Folder_Prefs = preferences.path();
    application.Prefs_Load();
    application.Window_Number = -1;
    Menu::instance();
    application.registerMenuHandlers();
    application.Document_Create(QString(), true, false, QString());
    g_window = application.LoanDlg.data();
    if (!g_window)
        return 1;
    g_window->setContentSize(QSize(Dlg_Loan::kFormWidth, Dlg_Loan::kFormHeight));
    QApplication::processEvents();
    // Every measurement starts from the same state: the window open with a
    // schedule of a million payments.
    typeLoan(1000000);
    g_window->Compute(false);
    paintSchedule();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    WindowRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The window holds typed, unsaved changes: it goes without the closing
    // question, which nobody could answer on the offscreen screen.
    QPointer<Dlg_Loan> window(g_window);
    window->discard();
    delete window.data();
    return 0;
}
