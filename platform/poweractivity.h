#pragma once

#include <QString>

#include <memory>

// A held-off power saving: while a PowerActivity object lives, the program
// asks the system not to throttle it or to let the computer sleep; deleting
// the object ends the activity. Linux desktops give an unprivileged program
// no such throttling to hold off, so the object holds nothing there, but it
// keeps its options and reason and counts the activities alive, so that
// callers can see (and tests can check) that one is held exactly while
// work runs.
class PowerActivity
{
public:
    PowerActivity(quint64 options, QString reason);
    ~PowerActivity();
    PowerActivity(const PowerActivity &) = delete;
    PowerActivity &operator=(const PowerActivity &) = delete;

    quint64 options() const { return m_options; }
    const QString &reason() const { return m_reason; }

    // How many activities are alive in the process right now.
    static int liveCount();

private:
    quint64 m_options;
    QString m_reason;
};

// The running process as seen by power management; the one object that
// begins activities.
class ProcessInfo
{
public:
    // A user-initiated activity: no idle system sleep, no sudden
    // termination.
    static constexpr quint64 kUserInitiated = 0xFFFFFF;

    // The process's object; never null.
    static ProcessInfo *processInfo();

    std::shared_ptr<PowerActivity> beginActivity(quint64 options, const QString &reason);

private:
    ProcessInfo() = default;
};
