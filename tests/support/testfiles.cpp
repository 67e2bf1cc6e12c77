/*
 * Changes a file's immutable and append-only attributes through the Linux inode-flag ioctls,
 * reading the current flags first so that every other attribute keeps its value.
 */
#include "support/testfiles.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace TestFiles {

bool setInodeFlags(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int current = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &current) == 0;
    if (ok) {
        // Both attributes are cleared before `flags` is added, so passing 0 removes both and
        // passing one of them drops the other.
        current = (current & ~(FS_IMMUTABLE_FL | FS_APPEND_FL)) | flags;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &current) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace TestFiles
