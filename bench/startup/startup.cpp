// Times Brellum's start-up against a bare Qt window, as whole processes.
//
//   bench_startup [runs]
//
// Both programs run offscreen in a fresh configuration and runtime folder,
// alternately, `runs` times each (default 15). Reported: the median wall
// time and the median peak resident memory of each, and their ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

Sample runOnce(const char *program)
{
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
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;

    char folder[] = "/tmp/brellum-startup-XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    const std::string base(folder);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    // A first start asks whether to check for updates at launch and waits
    // for the answer; the preferences say the question was answered (off).
    const std::filesystem::path prefs = base + "/config/Orvanto/Brellum";
    std::filesystem::create_directories(prefs);
    std::ofstream(prefs / "Preferences") << "\\FileVersion=\t2\n\\CheckForUpdatesAtLaunch=\t0\n";

    // One run each first, so both start with warm file caches.
    runOnce(BRELLUM_START);
    runOnce(BARE_START);
    runOnce(LABEL_START);

    std::vector<double> brellumTimes, bareTimes, labelTimes;
    std::vector<long> brellumPeaks, barePeaks, labelPeaks;
    for (int i = 0; i < runs; ++i) {
        const Sample b = runOnce(BRELLUM_START);
        const Sample r = runOnce(BARE_START);
        const Sample l = runOnce(LABEL_START);
        brellumTimes.push_back(b.seconds);
        brellumPeaks.push_back(b.peakKiB);
        bareTimes.push_back(r.seconds);
        barePeaks.push_back(r.peakKiB);
        labelTimes.push_back(l.seconds);
        labelPeaks.push_back(l.peakKiB);
    }

    const double bt = median(brellumTimes), rt = median(bareTimes), lt = median(labelTimes);
    const long bm = median(brellumPeaks), rm = median(barePeaks), lm = median(labelPeaks);
    std::printf("runs: %d each (medians)\n", runs);
    std::printf("bare Qt window          : %7.1f ms  %7ld KiB peak\n", rt * 1000, rm);
    std::printf("Qt window with text     : %7.1f ms  %7ld KiB peak\n", lt * 1000, lm);
    std::printf("Brellum, first window   : %7.1f ms  %7ld KiB peak\n", bt * 1000, bm);
    std::printf("Brellum / bare window   : %7.2fx    %7.2fx   (goals: 1.30x time, 1.50x memory)\n", bt / rt,
                double(bm) / double(rm));
    std::printf("Brellum / window w/ text: %7.2fx    %7.2fx\n", bt / lt, double(bm) / double(lm));
    std::string command = "rm -rf '" + base + "'";
    return std::system(command.c_str()) == 0 ? 0 : 0;
}
