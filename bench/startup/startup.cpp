// Times Brellum's start-up against two plain Qt windows, as whole processes.
//
//   bench_startup [runs]
//
// The three programs run offscreen in a fresh configuration and runtime
// folder, in turn, `runs` times each (default 21). Each reports the moment
// its first window has been painted, the processor time it used up to
// then and its peak resident memory up to then (see firstframe.h); that
// moment, counted from the start of the process, is its start-up.
// Reported: the medians of each, their ratios, and for information the
// whole process (start-up, quitting and the exit) with its peak memory over
// the whole run. On a machine busy with other work a process waits for a
// processor now and then, which shows in the wall time only, at random;
// the processor time counts the work done.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
    double firstFrameMs;
    double firstFrameCpuMs; // processor time used up to the first frame
    long firstFrameKiB;     // peak resident memory up to the first frame
    double processMs;
    long processKiB; // peak resident memory of the whole run
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

Sample runOnce(const char *program)
{
    int report[2];
    if (pipe(report) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    setenv("BENCH_STARTUP_REPORT_FD", std::to_string(report[1]).c_str(), 1);
    char *argv[] = {const_cast<char *>(program), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, report[0]);
    // The programs' own messages (the offscreen platform has a few) stay
    // out of the table.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);

    const long long start = monotonicNs();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);

    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end cleanly\n", program);
        std::exit(2);
    }
    const long long end = monotonicNs();

    char line[96] = {};
    const ssize_t length = read(report[0], line, sizeof line - 1);
    close(report[0]);
    long long painted = 0, cpu = 0;
    long kib = 0;
    if (length <= 0 || std::sscanf(line, "%lld %lld %ld", &painted, &cpu, &kib) != 3) {
        std::fprintf(stderr, "%s reported no first frame\n", program);
        std::exit(2);
    }
    return {(painted - start) / 1e6, cpu / 1e6, kib, (end - start) / 1e6, usage.ru_maxrss};
}

template<typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Program
{
    const char *label;
    const char *path;
    std::vector<Sample> samples;

    double firstFrameMs() const { return median(pick(&Sample::firstFrameMs)); }
    double firstFrameCpuMs() const { return median(pick(&Sample::firstFrameCpuMs)); }
    long firstFrameKiB() const { return median(pick(&Sample::firstFrameKiB)); }
    double processMs() const { return median(pick(&Sample::processMs)); }
    long processKiB() const { return median(pick(&Sample::processKiB)); }

    template<typename T>
    std::vector<T> pick(T Sample::*field) const
    {
        std::vector<T> values;
        for (const Sample &s : samples)
            values.push_back(s.*field);
        return values;
    }
};

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;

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

    std::vector<Program> programs = {{"bare Qt window", BARE_START, {}},
                                     {"Qt window with text", LABEL_START, {}},
                                     {"Brellum, first window", BRELLUM_START, {}}};

    // One run each first, so all start with warm file caches (and Brellum
    // with its preferences file written).
    for (Program &p : programs)
        runOnce(p.path);
    for (int i = 0; i < runs; ++i) {
        for (Program &p : programs)
            p.samples.push_back(runOnce(p.path));
    }

    std::printf("runs: %d each (medians)\n\n", runs);
    std::printf("%-24s %27s %14s   %16s %14s\n", "", "to first frame: wall, cpu", "peak memory",
                "whole process", "peak memory");
    for (const Program &p : programs) {
        std::printf("%-24s %12.1f ms %9.1f ms %10ld KiB   %13.1f ms %10ld KiB\n", p.label, p.firstFrameMs(),
                    p.firstFrameCpuMs(), p.firstFrameKiB(), p.processMs(), p.processKiB());
    }
    const Program &bare = programs[0], &label = programs[1], &brellum = programs[2];
    const auto line = [&](const char *name, const Program &reference) {
        std::printf("%-24s %14.2fx %11.2fx %13.2fx   %15.2fx %13.2fx\n", name,
                    brellum.firstFrameMs() / reference.firstFrameMs(),
                    brellum.firstFrameCpuMs() / reference.firstFrameCpuMs(),
                    double(brellum.firstFrameKiB()) / double(reference.firstFrameKiB()),
                    brellum.processMs() / reference.processMs(),
                    double(brellum.processKiB()) / double(reference.processKiB()));
    };
    std::printf("\n");
    line("Brellum / window w/ text", label);
    line("Brellum / bare window", bare);
    const double wall = brellum.firstFrameMs() / label.firstFrameMs();
    const double cpu = brellum.firstFrameCpuMs() / label.firstFrameCpuMs();
    const double memory = double(brellum.firstFrameKiB()) / double(label.firstFrameKiB());
    std::printf("\nGoals against the window with text, to the first frame: time <= 1.30x (wall %s, cpu %s), "
                "memory <= 1.30x (%s)\n",
                wall <= 1.3 ? "met" : "MISSED", cpu <= 1.3 ? "met" : "MISSED", memory <= 1.3 ? "met" : "MISSED");
    const std::string command = "rm -rf '" + base + "'";
    return std::system(command.c_str()) == 0 ? 0 : 0;
}
