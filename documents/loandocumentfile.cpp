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

std::optional<LoanDocumentContent> open(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    // Non-blocking, so that a pipe given by mistake cannot hang the program;
    // only regular files are read.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }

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
    if (failed)
        return std::nullopt;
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
