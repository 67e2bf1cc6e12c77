#pragma once

// The console report of a benchmark program, followed by its goals as
// ratios of the same run's figures: machines here are shared and noisy, so
// only figures taken side by side in one run are compared. Each ratio is
// given in wall time and in CPU time: on a machine busy with other work a
// benchmark waits for a processor now and then, which shows in the wall
// time only, at random; the CPU time counts the work done.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal, so that the figures can be kept in a file.
    RatioReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single)
                continue;
            // Benchmarks that count the whole process's CPU time carry a
            // suffix saying so; the goals name them without it.
            std::string name = run.run_name.str();
            const std::string processTime = "/process_time";
            if (name.size() > processTime.size()
                && name.compare(name.size() - processTime.size(), processTime.size(), processTime) == 0)
                name.erase(name.size() - processTime.size());
            m_seconds[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            m_cpuSeconds[name] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto &[key, counter] : run.counters)
                m_counters[name + ":" + key] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nGoals, as ratios of this run:\n");
        printGoals();
        std::fflush(stdout);
    }

protected:
    virtual void printGoals() = 0;

    // measured / reference, in wall and in CPU time; a goal of 0 prints
    // the ratio for information.
    void ratio(const std::string &label, const std::string &measured, const std::string &reference,
               double goal) const
    {
        const double wall = quotient(m_seconds, measured, reference);
        const double cpu = quotient(m_cpuSeconds, measured, reference);
        if (wall <= 0 || cpu <= 0)
            return;
        if (goal > 0)
            std::printf("  %-66s %6.2fx wall %6.2fx cpu  (goal <= %.1fx: wall %s, cpu %s)\n",
                        label.c_str(), wall, cpu, goal, wall <= goal ? "met" : "MISSED",
                        cpu <= goal ? "met" : "MISSED");
        else
            std::printf("  %-66s %6.2fx wall %6.2fx cpu  (for information)\n", label.c_str(), wall, cpu);
    }

    // The slowest run whose name starts with `prefix`, and its seconds.
    std::pair<std::string, double> slowest(const std::string &prefix) const
    {
        std::pair<std::string, double> worst{std::string(), 0.0};
        for (const auto &[name, seconds] : m_seconds) {
            if (name.rfind(prefix, 0) == 0 && seconds > worst.second)
                worst = {name, seconds};
        }
        return worst;
    }

    const std::map<std::string, double> &seconds() const { return m_seconds; }
    const std::map<std::string, double> &counters() const { return m_counters; }

private:
    static double quotient(const std::map<std::string, double> &times, const std::string &measured,
                           const std::string &reference)
    {
        const auto a = times.find(measured);
        const auto b = times.find(reference);
        if (a == times.end() || b == times.end() || b->second <= 0)
            return 0;
        return a->second / b->second;
    }

    std::map<std::string, double> m_seconds;
    std::map<std::string, double> m_cpuSeconds;
    std::map<std::string, double> m_counters;
};
