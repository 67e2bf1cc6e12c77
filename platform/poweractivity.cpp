/*
 * Counts live PowerActivity objects in an atomic shared by all threads. Each begun activity is
 * handed out through a shared_ptr, so it ends when its last owner releases it.
 */
#include "platform/poweractivity.h"

#include <atomic>

namespace {
std::atomic<int> g_live{0};
} // namespace

PowerActivity::PowerActivity(quint64 options, QString reason)
    : m_options(options)
    , m_reason(std::move(reason))
{
    ++g_live;
}

PowerActivity::~PowerActivity()
{
    --g_live;
}

int PowerActivity::liveCount()
{
    return g_live.load();
}

ProcessInfo *ProcessInfo::processInfo()
{
    static ProcessInfo info;
    return &info;
}

std::shared_ptr<PowerActivity> ProcessInfo::beginActivity(quint64 options, const QString &reason)
{
    return std::make_shared<PowerActivity>(options, reason);
}
