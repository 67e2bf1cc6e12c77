// Starting with a damaged preferences file, and opening a document after
// such a start, each measured against the same with a sound file. Damage
// that used to stall the program: 100,000 Recent_Document lines (a minute
// before the first window), a currency symbol of a million characters
// (half a minute for every document opened). Runs on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.

#include "app/mainapp.h"
#include "app/preferencesformat.h"
#include "bench/ratioreporter.h"
#include "documents/loandocument.h"
#include "loan/dlg_loan.h"
#include "menus/menu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir *g_home = nullptr; // the configuration folder of the runs
QString g_document;              // a loan document to open
QStringList g_recentFiles;       // documents the Recent_Document lines name

QString preferencesFile()
{
    return QDir(g_home->path()).filePath(QStringLiteral("Orvanto/Brellum/Preferences"));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray recentLine(const QString &path)
{
    return "\\Recent_Document=\t" + path.toUtf8().toBase64() + "\n";
}

// A sound file: the settings of a few years' use and five recent documents.
QByteArray soundPreferences()
{
    QByteArray bytes = "\\FileVersion=\t2\n\\LaunchCount=\t40\n\\Reviewed=\t1\n"
                       "\\Numbers_DisplayCurrencySymbol=\t1\n\\Numbers_CurrencySymbol=\tEUR\n";
    for (int i = 0; i < 5; ++i)
        bytes += recentLine(g_recentFiles.at(i));
    return bytes;
}

enum Damage { Sound = 0, ManyRecentDocuments = 1, HugeCurrencySymbol = 2, UnknownLines = 3 };

QByteArray preferencesWith(int damage)
{
    QByteArray bytes = soundPreferences();
    if (damage == ManyRecentDocuments) {
        for (int i = 0; i < 100000; ++i)
            bytes += recentLine(g_recentFiles.at(i % g_recentFiles.size()));
    } else if (damage == HugeCurrencySymbol) {
        bytes += "\\Numbers_CurrencySymbol=\t" + QByteArray(1000000, 'A') + "\n";
    } else if (damage == UnknownLines) {
        // The reference for damage: as many lines as the reading limit
        // holds, of a key the program does not know.
        while (bytes.size() < PreferencesFormat::kMaximumReadBytes)
            bytes += "\\Unknown_Key=\t" + QByteArray(60, 'x') + "\n";
    }
    return bytes;
}

// From the application object to the end of its Opening: the preference
// folders, the migration, the number format and reading the preferences.
void BM_Start(benchmark::State &state)
{
    writeFile(preferencesFile(), preferencesWith(int(state.range(0))));
    for (auto _ : state) {
        auto application = std::make_unique<Main>();
        application->Event_Opening();
        benchmark::DoNotOptimize(application->RecentMenuItem.size());
        state.PauseTiming();
        application.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Start)
    ->Arg(Sound)
    ->Arg(ManyRecentDocuments)
    ->Arg(HugeCurrencySymbol)
    ->Arg(UnknownLines)
    ->ArgName("damage")->Unit(benchmark::kMillisecond);

// A document opened after such a start: its window made, filled, computed,
// shown and drawn (every amount through the number format with its currency
// symbol), then closed again.
void BM_OpenDocument(benchmark::State &state)
{
    writeFile(preferencesFile(), preferencesWith(int(state.range(0))));
    Main application;
    application.Event_Opening();
    for (auto _ : state) {
        application.Document_Create(g_document, false, false, QString());
        QPointer<Dlg_Loan> window = application.LoanDlg.data();
        if (!window || !window->isVisible()) {
            state.SkipWithError("the document did not open");
            break;
        }
        // Drawn as a screen would: the results and the visible rows of the
        // schedule, every amount with the currency symbol.
        benchmark::DoNotOptimize(window->grab());
        state.PauseTiming();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDocument)->Arg(Sound)->Arg(HugeCurrencySymbol)->ArgName("damage")->Unit(benchmark::kMillisecond);

class DamageRatios : public RatioReporter
{
    void printGoals() override
    {
        // The work of a start is bound by the reading limit, not by what the
        // file holds: damage costs about what the same size of lines the
        // program skips costs.
        ratio("start with 100,000 Recent_Document lines / 1 MiB of unknown lines", "BM_Start/damage:1",
              "BM_Start/damage:3", 2.0);
        ratio("start with a currency symbol of 1,000,000 characters / 1 MiB of unknown lines",
              "BM_Start/damage:2", "BM_Start/damage:3", 2.0);
        ratio("start with 100,000 Recent_Document lines / with a sound file", "BM_Start/damage:1",
              "BM_Start/damage:0", 0);
        ratio("a document opened after a start with the huge symbol / after a sound start",
              "BM_OpenDocument/damage:2", "BM_OpenDocument/damage:0", 1.5);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    g_home = &home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Menu::instance();

    QTemporaryDir documents;
    for (int i = 0; i < 30; ++i) {
        g_recentFiles << documents.filePath(QStringLiteral("Loan %1.loan").arg(i));
        writeFile(g_recentFiles.last(), "x");
    }
    LoanDocument loan;
    loan.amountText = QStringLiteral("250,000.00");
    loan.interestText = QStringLiteral("4.5");
    loan.yearsText = QStringLiteral("30.00");
    loan.startDayText = QStringLiteral("1");
    loan.startYearText = QStringLiteral("2026");
    g_document = documents.filePath(QStringLiteral("Mortgage.loan"));
    writeFile(g_document, LoanDocumentFormat::write(loan));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    DamageRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
