#include "platform/wholefile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {

Fault &faultHook()
{
    static Fault hook;
    return hook;
}

int simulatedFault(Stage stage)
{
    const Fault &hook = faultHook();
    return hook ? hook(stage) : 0;
}

// A regular file opened for reading, or -1 with the error number in `error`.
int openRegular(const QString &path, int &error)
{
    error = 0;
    if (path.isEmpty()) {
        error = ENOENT;
        return -1;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int write(const QString &path, const QByteArray &bytes)
{
    // No fall-back to writing over the file directly: a failure half-way
    // would leave the file cut short.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (const int fault = simulatedFault(Stage::Open))
        return fault;
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return errno ? errno : kNoReason;

    qint64 done = 0;
    while (done < bytes.size()) {
        if (const int fault = simulatedFault(Stage::Write)) {
            file.cancelWriting();
            return fault;
        }
        errno = 0;
        const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
        if (wrote <= 0) {
            const int error = errno ? errno : EIO;
            file.cancelWriting();
            return error;
        }
        done += wrote;
    }

    // A full disk or a network file system may only say so when the data is
    // flushed; QSaveFile does not look at that answer, so ask here.
    int syncError = simulatedFault(Stage::Sync);
    if (!syncError && ::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        syncError = errno;
    if (syncError) {
        file.cancelWriting();
        return syncError;
    }

    if (const int fault = simulatedFault(Stage::Commit)) {
        file.cancelWriting();
        file.commit(); // discards the temporary file
        return fault;
    }
    errno = 0;
    if (!file.commit())
        return errno ? errno : EIO;
    return 0;
}

std::optional<QByteArray> read(const QString &path, qint64 limit, int *error, bool *cut)
{
    if (cut)
        *cut = false;
    int openError = 0;
    const int fd = openRegular(path, openError);
    if (error)
        *error = openError;
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    ::fstat(fd, &info);

    // One byte more than the limit tells a file cut short from one that is
    // exactly that long.
    const qint64 wanted = std::max<qint64>(limit, 0) + 1;
    QByteArray bytes;
    bytes.resize(qsizetype(std::min<qint64>(wanted, std::max<qint64>(info.st_size, 0))));
    qsizetype have = 0;
    int readError = 0;
    while (have < wanted) {
        if (have == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(wanted, qint64(bytes.size()) * 2 + 4096)));
        const ssize_t got = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            readError = errno;
            break;
        }
        if (got == 0)
            break;
        have += qsizetype(got);
    }
    ::close(fd);
    if (readError) {
        if (error)
            *error = readError;
        return std::nullopt;
    }
    if (have > limit) {
        have = qsizetype(std::max<qint64>(limit, 0));
        if (cut)
            *cut = true;
    }
    bytes.truncate(have);
    return bytes;
}

int readable(const QString &path)
{
    int error = 0;
    const int fd = openRegular(path, error);
    if (fd >= 0)
        ::close(fd);
    return error;
}

void setFault(Fault fault)
{
    faultHook() = std::move(fault);
}

} // namespace WholeFile
