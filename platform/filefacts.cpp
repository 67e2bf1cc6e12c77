/*
 * Answers questions about local files through Linux system calls: stat and access for writing,
 * statx and the inode-flag ioctls for the immutable and append-only attributes and the birth time,
 * the extended-attribute calls for tags, and statfs with the mount table for network volumes.
 * Every path is turned into native bytes by QFile::encodeName before it reaches a call. The
 * remote-volume test is one function object kept in a function-local static; while it is empty,
 * isOnRemoteVolume uses the statfs test. Failures of these calls never throw: they answer false,
 * an absent value or "not present".
 */
#include "platform/filefacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace FileFacts {

namespace {

constexpr char kTagsAttribute[] = "user.xdg.tags";

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The folder that holds (or would hold) `path`.
QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

RemoteVolumeTest &remoteOverride()
{
    // Starts empty, so the real test runs until setRemoteVolumeTest installs one.
    static RemoteVolumeTest test;
    return test;
}

// Undoes the octal escapes (\040 for a blank and so on) of the mount table.
QByteArray unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A backslash needs three characters after it: "\040" gives the octal digits "040", value
        // 32, one blank, and i skips the three digits.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int value = digits.toInt(&ok, 8);
            // Digits that are not octal fail toInt, so the backslash is copied as it stands.
            if (ok && digits.size() == 3) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(field.at(i));
    }
    return out;
}

// The FUSE subtype ("sshfs" for "fuse.sshfs") of the mount that holds the
// existing path `existing`, from this process's mount table; empty when
// none is found.
QString fuseSubtypeOf(const QByteArray &existing)
{
    // realpath resolves links and "..", so the path compares with mount points as the kernel
    // records them.
    char resolved[PATH_MAX];
    if (!::realpath(existing.constData(), resolved))
        return {};
    const QByteArray target(resolved);

    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    QByteArray bestPoint;
    QByteArray bestType;
    bool found = false;
    while (!table.atEnd()) {
        const QByteArray line = table.readLine(64 * 1024).trimmed();
        const QList<QByteArray> fields = line.split(' ');
        // id parent major:minor root mount-point options [optional...] - type source ...
        if (fields.size() < 7)
            continue;
        // The search starts at field 6 because optional fields lie between the mount options and
        // the "-"; the type is the field after it.
        const qsizetype dash = fields.indexOf(QByteArrayLiteral("-"), 6);
        if (dash < 0 || dash + 1 >= fields.size())
            continue;
        const QByteArray point = unescapeMountField(fields.at(4));
        // The prefix must end at a '/': "/mnt/a" holds "/mnt/a/x" but not "/mnt/ab". Since the
        // target starts with the point and differs from it, the index point.size() exists.
        const bool holds = point == "/" || target == point
                           || (target.startsWith(point) && target.at(point.size()) == '/');
        // The last matching mount of the longest mount point is the one in effect.
        if (holds && (!found || point.size() >= bestPoint.size())) {
            // With ">=", a later line for a point of the same length replaces an earlier one, so a
            // mount stacked over the same point wins.
            bestPoint = point;
            bestType = fields.at(dash + 1);
            found = true;
        }
    }
    // "fuse.sshfs" gives "sshfs"; "ext4" or a bare "fuse" gives an empty text.
    if (bestType.startsWith("fuse."))
        return QString::fromUtf8(bestType.mid(5));
    return {};
}

bool realRemoteTest(const QString &path)
{
    // A name that does not exist yet lies where its folder lies.
    QByteArray probe = encoded(path);
    struct statfs info {};
    // statfs fails for a name that does not exist; the folder is tried next, and a missing folder
    // answers false.
    if (::statfs(probe.constData(), &info) != 0) {
        probe = encoded(folderOf(path));
        if (::statfs(probe.constData(), &info) != 0)
            return false;
    }
    if (isRemoteFileSystemType(qint64(info.f_type)))
        return true;
    constexpr quint32 kFuseMagic = 0x65735546;
    // A FUSE mount alone decides nothing; its subtype does, looked up for the path on which statfs
    // succeeded.
    if (quint32(info.f_type) == kFuseMagic)
        return isRemoteFuseType(fuseSubtypeOf(probe));
    return false;
}

} // namespace

bool isWriteable(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = encoded(path);
    struct stat info {};
    // stat follows links, so a link answers for its target.
    if (::stat(name.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return false;
        return ::access(name.constData(), W_OK) == 0;
    }
    // Any error but ENOENT, such as EACCES on a folder on the way or ENOTDIR, answers false.
    if (errno != ENOENT)
        return false;
    // Not there yet: the folder decides. A dangling name whose folder is
    // missing too answers false here.
    const QByteArray folder = encoded(folderOf(path));
    struct stat folderInfo {};
    if (::stat(folder.constData(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))
        return false;
    // Making a new entry needs both write and search permission on the folder.
    return ::access(folder.constData(), W_OK | X_OK) == 0;
}

bool unlockOwnFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW refuses a link as the last part, so the flags of a link's target are not changed;
    // O_DIRECTORY refuses anything but a folder.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    int flags = 0;
    bool free = true;
    // When the flags cannot be read, the folder counts as free; when clearing them fails, for lack
    // of the right to change them, it does not.
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL))) {
        flags &= ~(FS_IMMUTABLE_FL | FS_APPEND_FL);
        free = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return free;
}

bool isLocked(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = encoded(path);

    // statx reports the attributes without opening the file.
    struct statx info {};
    // The attributes come back whatever the mask asks; only STATX_TYPE is requested, for the mode
    // test below.
    if (::statx(AT_FDCWD, name.constData(), AT_STATX_SYNC_AS_STAT, STATX_TYPE, &info) != 0)
        return false;
    const quint64 wanted = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    // stx_attributes is believed only when the file system says it reports both attributes;
    // otherwise the inode flags are asked.
    if ((info.stx_attributes_mask & wanted) == wanted)
        return (info.stx_attributes & wanted) != 0;

    // Older file systems: ask the inode flags of regular files and folders
    // (opening anything else, a device or a pipe, could have effects).
    if (!S_ISREG(info.stx_mode) && !S_ISDIR(info.stx_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    int flags = 0;
    // A failed ioctl counts as not locked.
    const bool known = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    return known && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}

std::optional<QDateTime> creationDate(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct statx info {};
    if (::statx(AT_FDCWD, encoded(path).constData(), AT_STATX_SYNC_AS_STAT, STATX_BTIME, &info) != 0)
        return std::nullopt;
    // statx can succeed without a birth time; only the mask bit says whether one was filled in.
    if (!(info.stx_mask & STATX_BTIME))
        return std::nullopt;
    // Nanoseconds are cut to milliseconds: 1 s and 500000000 ns give 1500.
    const qint64 msecs = qint64(info.stx_btime.tv_sec) * 1000 + info.stx_btime.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(msecs);
}

QStringList FileTags::names() const
{
    QStringList result;
    if (!present)
        return result;
    // "a, b,,c " gives "a", "b" and "c". A present attribute with an empty value also gives an
    // empty list.
    const QStringList parts = QString::fromUtf8(value).split(QLatin1Char(','));
    for (const QString &part : parts) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            result.append(name);
    }
    return result;
}

FileTags FileTags::fromNames(const QStringList &names)
{
    FileTags tags;
    QStringList kept;
    for (const QString &name : names) {
        QString clean = name;
        // A comma inside a name would split it when read back, so "x,y" is kept as "x y".
        clean.replace(QLatin1Char(','), QLatin1Char(' '));
        clean = clean.trimmed();
        if (!clean.isEmpty())
            kept.append(clean);
    }
    // A list left empty gives tags that are not present, which writeTags turns into removing the
    // attribute.
    if (!kept.isEmpty()) {
        tags.present = true;
        tags.value = kept.join(QLatin1Char(',')).toUtf8();
    }
    return tags;
}

FileTags readTags(const QString &path)
{
    FileTags tags;
    if (path.isEmpty())
        return tags;
    const QByteArray name = encoded(path);
    // The size can change between the two calls; try a few times.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // A null buffer of size zero asks only for the value's size.
        const ssize_t size = ::getxattr(name.constData(), kTagsAttribute, nullptr, 0);
        if (size < 0)
            return tags; // ENODATA, ENOTSUP, ENOENT...: no tags
        // The buffer holds the size just reported; if the value grew since, the read fails with
        // ERANGE and the loop asks again, giving "not present" after four tries.
        QByteArray buffer(qsizetype(size), '\0');
        const ssize_t got = ::getxattr(name.constData(), kTagsAttribute, buffer.data(),
                                       size_t(buffer.size()));
        if (got >= 0) {
            // The value may have shrunk since the size was asked; only the bytes read are kept.
            buffer.truncate(qsizetype(got));
            tags.present = true;
            tags.value = buffer;
            return tags;
        }
        if (errno != ERANGE)
            return tags;
    }
    return tags;
}

bool writeTags(const QString &path, const FileTags &tags)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = encoded(path);
    if (!tags.present) {
        // Nothing to remove needs no right to remove it.
        if (!readTags(path).present)
            return true;
        if (::removexattr(name.constData(), kTagsAttribute) == 0)
            return true;
        // ENODATA means the attribute went between the read and the removal, which still leaves
        // the file without tags.
        return errno == ENODATA;
    }
    // Flags 0 create the attribute or replace its value.
    return ::setxattr(name.constData(), kTagsAttribute, tags.value.constData(),
                      size_t(tags.value.size()), 0)
           == 0;
}

bool isRemoteFileSystemType(qint64 statfsType)
{
    // Only the low 32 bits are compared, so a magic number that arrived sign-extended as a
    // negative value still matches.
    switch (quint32(statfsType)) {
    case 0x6969u:     // NFS
    case 0x517Bu:     // SMB
    case 0xFE534D42u: // SMB2
    case 0xFF534D42u: // CIFS
    case 0x73757245u: // Coda
    case 0x5346414Fu: // AFS
    case 0x6B414653u: // kAFS
    case 0x564Cu:     // NCP
    case 0x01021997u: // 9P
    case 0x00C36400u: // Ceph
    case 0x0BD00BD0u: // Lustre
        return true;
    default:
        return false;
    }
}

bool isRemoteFuseType(const QString &subtype)
{
    static const QStringList remote = {
        QStringLiteral("sshfs"),      QStringLiteral("rclone"),   QStringLiteral("s3fs"),
        QStringLiteral("gcsfuse"),    QStringLiteral("goofys"),   QStringLiteral("blobfuse"),
        QStringLiteral("blobfuse2"),  QStringLiteral("curlftpfs"), QStringLiteral("glusterfs"),
        QStringLiteral("ceph-fuse"),  QStringLiteral("smbnetfs"), QStringLiteral("davfs"),
        QStringLiteral("onedriver"),
    };
    // Exact, case-sensitive match; an empty subtype never matches.
    return remote.contains(subtype);
}

bool isOnRemoteVolume(const QString &path)
{
    if (path.isEmpty())
        return false;
    // A non-empty installed test answers alone; the real test is not run.
    if (const RemoteVolumeTest &test = remoteOverride())
        return test(path);
    return realRemoteTest(path);
}

void setRemoteVolumeTest(RemoteVolumeTest test)
{
    remoteOverride() = std::move(test);
}

int errorCodeFor(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return 100;
    case ENOTDIR:
    case ELOOP:
        return 101;
    case EACCES:
    case EPERM:
    case EROFS:
        return 102;
    case ENOMEM:
        return 103;
    case EBUSY:
    case ETXTBSY:
        return 104;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
    case EISDIR:
        return 105;
    default:
        // EIO (5) gives -5.
        return -errnoValue;
    }
}

} // namespace FileFacts
