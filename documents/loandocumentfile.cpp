#include "documents/loandocumentfile.h"

#include "platform/filefacts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LoanDocumentFile {

namespace {

SaveFault &faultHook()
{
    static SaveFault hook;
    return hook;
}

OpenFault &openHook()
{
    static OpenFault hook;
    return hook;
}

int simulatedFault(SaveStage stage)
{
    const SaveFault &hook = faultHook();
    return hook ? hook(stage) : 0;
}

SaveResult failure(int errnoValue, const QString &folder)
{
    SaveResult result;
    result.folder = folder;
    if (errnoValue == 0) {
        result.kind = SaveResult::CannotCreate;
    } else {
        result.kind = SaveResult::ErrorCode;
        result.code = FileFacts::errorCodeFor(errnoValue);
    }
    return result;
}

} // namespace

SaveResult save(const QString &path, const LoanDocument &document)
{
    return saveBytes(path, LoanDocumentFormat::write(document));
}

SaveResult saveBytes(const QString &path, const QByteArray &bytes)
{
    SaveResult result;
    if (path.isEmpty()) {
        result.kind = SaveResult::NoFile;
        return result;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!FileFacts::isWriteable(path)) {
        result.kind = SaveResult::NotWriteable;
        result.folder = folder;
        return result;
    }

    // No fall-back to writing over the file directly: a failure half-way
    // would leave the user's document cut short.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (const int fault = simulatedFault(SaveStage::Open))
        return failure(fault, folder);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(errno, folder);

    qint64 done = 0;
    while (done < bytes.size()) {
        if (const int fault = simulatedFault(SaveStage::Write)) {
            file.cancelWriting();
            return failure(fault, folder);
        }
        errno = 0;
        const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
        if (wrote <= 0) {
            const int error = errno ? errno : EIO;
            file.cancelWriting();
            return failure(error, folder);
        }
        done += wrote;
    }

    // A full disk or a network file system may only say so when the data is
    // flushed; QSaveFile does not look at that answer, so ask here.
    int syncError = simulatedFault(SaveStage::Sync);
    if (!syncError && ::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        syncError = errno;
    if (syncError) {
        file.cancelWriting();
        return failure(syncError, folder);
    }

    if (const int fault = simulatedFault(SaveStage::Commit)) {
        file.cancelWriting();
        file.commit(); // discards the temporary file
        return failure(fault, folder);
    }
    errno = 0;
    if (!file.commit())
        return failure(errno ? errno : EIO, folder);
    return result;
}

namespace {

OpenProblem problemOf(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
        return OpenProblem::NotFound;
    case EACCES:
    case EPERM:
        return OpenProblem::NoPermission;
    case EISDIR:
        return OpenProblem::Folder;
    default:
        return OpenProblem::Unreadable;
    }
}

// Opens a regular file for reading; -1 with `problem` set otherwise.
// Non-blocking, so that a pipe given by mistake cannot hang the program.
int openForReading(const QString &path, OpenProblem &problem)
{
    problem = OpenProblem::None;
    if (path.isEmpty()) {
        problem = OpenProblem::NotFound;
        return -1;
    }
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = problemOf(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = S_ISDIR(info.st_mode) ? OpenProblem::Folder : OpenProblem::Unreadable;
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

OpenProblem openProblem(const QString &path)
{
    OpenProblem problem = OpenProblem::None;
    const int fd = openForReading(path, problem);
    if (fd >= 0)
        ::close(fd);
    return problem;
}

std::optional<LoanDocumentContent> open(const QString &path, OpenProblem *problem)
{
    OpenProblem found = OpenProblem::None;
    const int fd = openForReading(path, found);
    if (problem)
        *problem = found;
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    ::fstat(fd, &info);

    QByteArray bytes;
    const qint64 limit = LoanDocumentFormat::kMaximumReadBytes;
    bytes.resize(qsizetype(std::min<qint64>(limit, std::max<qint64>(info.st_size, 0))));
    qsizetype have = 0;
    bool failed = false;
    while (have < limit) {
        if (have == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(limit, qint64(bytes.size()) * 2 + 4096)));
        const ssize_t got = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failed = true;
            break;
        }
        if (got == 0)
            break;
        have += qsizetype(got);
    }
    ::close(fd);
    if (failed) {
        if (problem)
            *problem = OpenProblem::Unreadable;
        return std::nullopt;
    }
    bytes.truncate(have);
    if (const OpenFault &hook = openHook())
        hook(path);
    return LoanDocumentFormat::read(bytes);
}

void setSaveFault(SaveFault fault)
{
    faultHook() = std::move(fault);
}

void setOpenFault(OpenFault fault)
{
    openHook() = std::move(fault);
}

} // namespace LoanDocumentFile
