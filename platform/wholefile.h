#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Files read and written whole: the documents and the preferences.
namespace WholeFile {

// Writes `bytes` as the new content of `path` through QSaveFile: the bytes
// go unbuffered to a temporary file beside it, every write and the flush to
// disk are checked, and only a complete file replaces the old one. (Written
// through Qt's buffer, a full disk only shows when the buffer is flushed
// inside commit(), which then still puts the short file in place.) On any
// failure the old file, if any, stays byte for byte as it was. The new file
// takes the old one's permissions; its extended attributes and creation
// date are its own.
// Answers 0 when the new content is in place, else the system's error
// number, or kNoReason when the file could not be made and the system said
// not why.
inline constexpr int kNoReason = -1;
int write(const QString &path, const QByteArray &bytes);

// Reads at most `limit` bytes of the regular file at `path`; a longer file
// is cut there, and `cut` says so. The file is opened without blocking, so
// that a pipe given by mistake cannot hang the program, and only a regular
// file is read: std::nullopt otherwise, with the system's error number in
// `error` (EISDIR for a folder, EINVAL for a pipe, a device or a socket).
std::optional<QByteArray> read(const QString &path, qint64 limit, int *error = nullptr, bool *cut = nullptr);

// Whether read() could open the file: 0, or the error number it would give.
int readable(const QString &path);

// Tests: a failure to simulate. The hook is asked at each stage of every
// write() and answers a system error number to fail that stage with, or 0.
enum class Stage { Open, Write, Sync, Commit };
using Fault = std::function<int(Stage stage)>;
void setFault(Fault fault);

} // namespace WholeFile
