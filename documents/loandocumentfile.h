#pragma once

#include "documents/loandocument.h"
#include "platform/wholefile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Reading and writing loan documents on disk.
namespace LoanDocumentFile {

// What became of a save. Every kind but Saved is a failure that the window
// reports with its error alert and after which it keeps its changed mark;
// the file on disk is then exactly what it was before.
struct SaveResult
{
    enum Kind {
        Saved,
        NoFile,       // no file was named
        NotWriteable, // the file, or the folder for a new file, may not be written
        CannotCreate, // the file could not be made, and the system said not why
        ErrorCode,    // the system's reason, as `code` (FileFacts::errorCodeFor)
    };

    Kind kind = Saved;
    int code = 0;   // for ErrorCode: 100..105, or a negated system error number
    QString folder; // the folder that holds (or would hold) the file, for the alert texts

    bool ok() const { return kind == Saved; }
};

// Writes the document to `path` with WholeFile::write: only a complete file
// replaces the old one, and on any failure the old file (if any) stays byte
// for byte as it was; it is never unlocked, deleted or truncated to retry.
// The new file takes the old one's permissions; its extended attributes
// (the user's tags among them) and creation date are the new file's own, so
// a caller that keeps tags puts them back afterwards (FileFacts::readTags
// before, FileFacts::writeTags after).
SaveResult save(const QString &path, const LoanDocument &document);
SaveResult saveBytes(const QString &path, const QByteArray &bytes);

// Why a document cannot be read at all.
enum class OpenProblem {
    None,
    NotFound,     // no name, or nothing under that name (or a folder on the way is missing)
    Folder,       // a folder stands under the document's name
    NoPermission, // the user may not read the file (or reach its folder)
    Unreadable,   // not a regular file (a pipe, a device), or reading it failed
};

// Whether the document at `path` can be opened for reading, without
// reading it: cheap enough to ask before any window is made for it.
OpenProblem openProblem(const QString &path);

// Reads the document at `path`. std::nullopt when it cannot be read at all,
// with the reason in `problem` when given. A readable file always gives a
// content, however damaged.
std::optional<LoanDocumentContent> open(const QString &path, OpenProblem *problem = nullptr);

// Tests: a failure to simulate. The hook is asked at each stage of every
// save and answers a system error number to fail that stage with, or 0.
// It is WholeFile's, so it fails the preferences' writing as well.
using SaveStage = WholeFile::Stage;
using SaveFault = WholeFile::Fault;
void setSaveFault(SaveFault fault);

// Tests: a failure inside reading. The hook runs once a document's bytes
// are read, before open() answers, and may throw one of the unexpected
// exception kinds as a damaged run of the program would.
using OpenFault = std::function<void(const QString &path)>;
void setOpenFault(OpenFault fault);

} // namespace LoanDocumentFile
