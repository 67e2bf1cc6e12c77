// Times the first HTML window against a bare Qt WebEngine program showing
// the same local page, as whole processes.
//
//   bench_htmlwindow [runs]
//
// Three programs run offscreen in a fresh configuration and runtime folder,
// alternately, `runs` times each (default 11): the bare WebEngine page,
// Brellum's start-up alone, and Brellum's start-up followed by its first
// HTML window. The first HTML window's own time is the difference of the
// last two. Chromium will not start as root with its sandbox, so the
// sandbox is turned off for these runs (QTWEBENGINE_DISABLE_SANDBOX).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Sample
{
    double seconds;
    long peakKiB;
};

std::string configFolder;

Sample runOnce(const char *program)
{
    // Every run is a first run: a kept configuration would count the
    // launches, and the 15th would stop at the review prompt.
    const std::string clear = "rm -rf '" + configFolder + "'";
    if (std::system(clear.c_str()) != 0)
        std::exit(2);
    char *argv[] = {const_cast<char *>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end cleanly\n", program);
        std::exit(2);
    }
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

template<typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;

    char folder[] = "/tmp/brellum-htmlwindow-XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    const std::string base(folder);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    configFolder = base + "/config";
    setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);

    // One run each first, so that all start with warm file caches.
    runOnce(HTML_BARE);
    runOnce(BRELLUM_START);
    runOnce(HTML_BRELLUM);

    std::vector<double> bareTimes, startTimes, htmlTimes;
    std::vector<long> barePeaks, htmlPeaks;
    for (int i = 0; i < runs; ++i) {
        const Sample bare = runOnce(HTML_BARE);
        const Sample start = runOnce(BRELLUM_START);
        const Sample html = runOnce(HTML_BRELLUM);
        bareTimes.push_back(bare.seconds);
        barePeaks.push_back(bare.peakKiB);
        startTimes.push_back(start.seconds);
        htmlTimes.push_back(html.seconds);
        htmlPeaks.push_back(html.peakKiB);
    }

    const double bare = median(bareTimes), start = median(startTimes), html = median(htmlTimes);
    const double window = html - start;
    std::printf("runs: %d each (medians)\n", runs);
    std::printf("bare QWebEngineView, local page     : %7.1f ms  %7ld KiB peak\n", bare * 1000, median(barePeaks));
    std::printf("Brellum start-up, first window      : %7.1f ms\n", start * 1000);
    std::printf("Brellum start-up + first HTML window: %7.1f ms  %7ld KiB peak\n", html * 1000, median(htmlPeaks));
    std::printf("first HTML window alone (difference): %7.1f ms\n", window * 1000);
    std::printf("first HTML window / bare page       : %7.2fx   (goal: at most 2x)\n", window / bare);
    std::printf("whole Brellum run / bare page       : %7.2fx\n", html / bare);
    std::string command = "rm -rf '" + base + "'";
    return std::system(command.c_str()) == 0 ? 0 : 0;
}
