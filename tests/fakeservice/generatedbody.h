#pragma once

#include <QByteArray>
#include <QtGlobal>

// The bytes of a generated reply body, made on the fly so that a body of
// hundreds of megabytes never sits in memory. Each byte depends on its
// offset (with a step every 251 bytes), so a lost, doubled or misplaced
// piece shows when a test compares what arrived. Shared by the fake and
// the tests that read what it sent.
namespace GeneratedBody {

inline char byteAt(qint64 offset)
{
    return char((offset + offset / 251) & 0xff);
}

inline QByteArray slice(qint64 offset, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    char *out = bytes.data();
    qint64 step = offset / 251;
    qint64 inStep = offset % 251;
    for (qint64 i = 0; i < size; ++i) {
        out[i] = char((offset + i + step) & 0xff);
        if (++inStep == 251) {
            inStep = 0;
            ++step;
        }
    }
    return bytes;
}

} // namespace GeneratedBody
