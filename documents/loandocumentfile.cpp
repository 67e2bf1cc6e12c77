/*
 * Binds the loan format to the disk. save() checks the name and writeability, then writes the
 * document's bytes with WholeFile. open() reads at most the format's byte limit, reports why it
 * could not, and parses what it got. System error numbers become SaveResult codes or OpenProblem
 * values, and two test hooks inject failures into saving and opening.
 */
#include "documents/loandocumentfile.h"

#include "platform/filefacts.h"
#include "platform/wholefile.h"

#include <QFileInfo>

#include <cerrno>

namespace LoanDocumentFile {

namespace {

// A function-local static, so setOpenFault() and open() share one hook that exists from first use.
OpenFault &openHook()
{
    static OpenFault hook;
    return hook;
}

SaveResult failure(int error, const QString &folder)
{
    SaveResult result;
    result.folder = folder;
    // A failure without a system reason becomes CannotCreate; any other keeps the system's number
    // as a code.
    if (error == WholeFile::kNoReason) {
        result.kind = SaveResult::CannotCreate;
    } else {
        result.kind = SaveResult::ErrorCode;
        result.code = FileFacts::errorCodeFor(error);
    }
    return result;
}

OpenProblem problemOf(int error)
{
    // A missing file or a missing folder on the way reads as NotFound; any number not listed here
    // reads as Unreadable.
    switch (error) {
    case 0:
        return OpenProblem::None;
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

} // namespace

SaveResult save(const QString &path, const LoanDocument &document)
{
    return saveBytes(path, LoanDocumentFormat::write(document));
}

SaveResult saveBytes(const QString &path, const QByteArray &bytes)
{
    SaveResult result;
    // An empty name fails before any file is looked at.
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
    if (const int error = WholeFile::write(path, bytes))
        return failure(error, folder);
    return result;
}

OpenProblem openProblem(const QString &path)
{
    return problemOf(WholeFile::readable(path));
}

std::optional<LoanDocumentContent> open(const QString &path, OpenProblem *problem)
{
    int error = 0;
    const std::optional<QByteArray> bytes = WholeFile::read(path, LoanDocumentFormat::kMaximumReadBytes, &error);
    if (problem)
        *problem = problemOf(error);
    if (!bytes)
        return std::nullopt;
    // The hook runs after the bytes are read and before parsing, so an exception it throws leaves
    // the parse undone.
    if (const OpenFault &hook = openHook())
        hook(path);
    return LoanDocumentFormat::read(*bytes);
}

void setSaveFault(SaveFault fault)
{
    WholeFile::setFault(std::move(fault));
}

void setOpenFault(OpenFault fault)
{
    openHook() = std::move(fault);
}

} // namespace LoanDocumentFile
