#pragma once

#include <QByteArray>
#include <QFile>

// Whether the process `pid` (0: this one) has a Qt WebEngine library
// mapped, as /proc/<pid>/maps lists it.
inline QByteArray mapsOf(qint64 pid)
{
    QFile maps(pid == 0 ? QStringLiteral("/proc/self/maps") : QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

inline bool mapsWebEngine(const QByteArray &maps)
{
    return maps.contains("libQt6WebEngine");
}
