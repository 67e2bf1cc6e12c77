#pragma once

// What the benchmarks read of their own process's memory, and where they
// write files they measure.
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <fstream>
#include <string>

// A memory-backed folder when there is one, so that the disk's own speed
// does not stand in for the program's work.
inline QString memoryBackedFolder()
{
    const QString shm = QStringLiteral("/dev/shm");
    return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
}

// The process's resident memory ("VmRSS:") or its peak ("VmHWM:") in KiB;
// -1 where the kernel does not tell.
inline long statusKiB(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key) {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

// Starts the peak over from the memory in use now; false where the kernel
// does not allow it.
inline bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}
