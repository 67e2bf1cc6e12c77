#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the program asks of a file beyond its content: whether it may be
// written, whether the user locked it, when it was made, the user's tags,
// whether it lies on a network volume, and what a failed file operation
// tells the user. Paths are local, absolute or relative; symbolic links are
// followed.
namespace FileFacts {

// Whether a document may be written at `path`. For an existing file: the
// system's write test on the file itself (access with W_OK), which also
// fails for an immutable file, even for root. For a name that does not
// exist yet: write and search permission on the folder that would hold it,
// so that a first save into a writeable folder passes. A missing folder, or
// a path that names a folder, answers false.
bool isWriteable(const QString &path);

// Whether the user locked the file: it carries the immutable or the
// append-only attribute (chattr +i / +a). Only read, never changed. False
// for a missing file and on file systems without such attributes.
bool isLocked(const QString &path);

// Clears the immutable and append-only attributes of one of the program's
// own folders (the preferences folders), so that the program can write in
// it. Best effort: without the right to change them nothing happens.
// Answers whether the folder is free of both afterwards.
bool unlockOwnFolder(const QString &path);

// The file's creation (birth) time, when the file system records it;
// std::nullopt otherwise (missing file, older file systems). Linux offers no
// way to set it, so a saved document gets the creation time of the new file.
std::optional<QDateTime> creationDate(const QString &path);

// The user's tags of a file: the "user.xdg.tags" extended attribute, as the
// desktop's file managers keep it (a comma-separated list).
struct FileTags
{
    bool present = false; // the attribute exists on the file
    QByteArray value;     // its bytes exactly as stored

    // The tag names: the value split at commas, blanks around each name
    // removed, empty names dropped.
    QStringList names() const;
    static FileTags fromNames(const QStringList &names);
    bool operator==(const FileTags &other) const = default;
};

// Reads the tags. A missing attribute, a missing file and a file system
// without extended attributes all answer "not present".
FileTags readTags(const QString &path);

// Gives the file exactly these tags: sets the attribute to `tags.value`, or
// removes it when `tags.present` is false. Answers whether the file now has
// those tags: removing tags that are not there, also on a file system
// without extended attributes, succeeds; setting tags where the file system
// cannot keep them fails.
bool writeTags(const QString &path, const FileTags &tags);

// Whether the file (or, for a name not yet made, its folder) lies on a
// network file system: NFS, SMB/CIFS, AFS, Coda, Ceph, 9P, NCP, and the FUSE
// file systems that reach other machines (sshfs, rclone, s3fs and the like).
// False when unknown.
bool isOnRemoteVolume(const QString &path);

// Tests: replace the remote-volume test; an empty function restores the
// real one.
using RemoteVolumeTest = std::function<bool(const QString &path)>;
void setRemoteVolumeTest(RemoteVolumeTest test);

// The network file system magic numbers that count as remote (statfs f_type).
bool isRemoteFileSystemType(qint64 statfsType);
// The FUSE file system types (the "fuse.xxx" name in the mount table, without
// "fuse.") that count as remote.
bool isRemoteFuseType(const QString &subtype);

// The error code shown to the user for a failed file operation, from the
// system's error number:
//   100  a folder on the way does not exist (ENOENT)
//   101  the path cannot be followed (ENOTDIR, ELOOP)
//   102  no permission to write there (EACCES, EPERM, EROFS)
//   103  not enough memory (ENOMEM)
//   104  the file is in use (EBUSY, ETXTBSY)
//   105  the name is invalid (ENAMETOOLONG, EINVAL, EILSEQ, EISDIR)
// Any other error gives the negated error number (a full disk gives -28), so
// that it can never be taken for one of the codes above.
int errorCodeFor(int errnoValue);

} // namespace FileFacts
