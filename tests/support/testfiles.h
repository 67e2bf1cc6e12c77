#pragma once

#include <QString>

// File helpers shared by the tests.
namespace TestFiles {

// Sets the immutable and append-only attributes (chattr +i / +a) of a
// test's own file or folder to exactly those in `flags` (FS_IMMUTABLE_FL,
// FS_APPEND_FL, or 0 to clear both). Answers false where the file system
// or this account's rights do not allow it; the caller then skips.
bool setInodeFlags(const QString &path, int flags);

} // namespace TestFiles
