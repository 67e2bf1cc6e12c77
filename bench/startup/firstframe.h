#pragma once

// Each start-up program reports the same moment: its first window painted.
// The first paint event of a top-level window comes in the pass that paints
// all its children and hands the frame to the screen; what is queued then
// runs after that pass. At that point the program writes the time (the
// monotonic clock, in nanoseconds), the processor time it has used so far
// (all its threads, in nanoseconds) and its peak resident memory so far
// (in KiB) to the file descriptor named by BENCH_STARTUP_REPORT_FD, and
// quits.
// Installed as the application object is made, so nothing of the program
// itself has to know.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

namespace FirstFrame {

inline long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

inline void report()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long nanoseconds = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    const long long cpuNanoseconds = (long long)used.tv_sec * 1000000000LL + used.tv_nsec;
    const char *fd = std::getenv("BENCH_STARTUP_REPORT_FD");
    if (fd) {
        char line[96];
        const int length = std::snprintf(line, sizeof line, "%lld %lld %ld\n", nanoseconds, cpuNanoseconds,
                                         peakResidentKiB());
        if (write(std::atoi(fd), line, size_t(length)) != length)
            std::_Exit(4);
    }
}

class Watcher : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                report();
                QCoreApplication::quit();
            });
        }
        return false;
    }
};

inline void installWatcher()
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new Watcher(app));
    // A start-up that never shows a window must not hang the benchmark.
    QTimer::singleShot(20000, app, [] { std::_Exit(3); });
}

} // namespace FirstFrame

namespace {
void installFirstFrameWatcher()
{
    FirstFrame::installWatcher();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(installFirstFrameWatcher)
