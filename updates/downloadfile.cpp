#include "updates/downloadfile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

DownloadFile::DownloadFile(const QString &finalPath)
    : m_finalPath(finalPath)
{
}

DownloadFile::~DownloadFile()
{
    if (m_file.isOpen())
        discard();
}

bool DownloadFile::fail(const QString &why)
{
    m_error = why;
    discard();
    return false;
}

bool DownloadFile::open()
{
    if (m_file.isOpen())
        m_file.close();
    m_written = 0;
    m_error.clear();
    const QString part = partPath();
    // Unbuffered: every piece reaches the file, or fails, as it is written.
    // Removing first and then creating exclusively replaces a stale file,
    // even a read-only one, and never writes through a link someone left.
    const QFileInfo existing(part);
    if ((existing.exists() || existing.isSymLink()) && !existing.isDir())
        QFile::remove(part);
    m_file.setFileName(part);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

bool DownloadFile::restart()
{
    if (!m_file.isOpen())
        return open();
    if (!m_file.resize(0) || !m_file.seek(0))
        return fail(m_file.errorString());
    m_written = 0;
    return true;
}

bool DownloadFile::write(const QByteArray &piece)
{
    if (!m_file.isOpen())
        return false;
    if (m_file.write(piece) != piece.size())
        return fail(m_file.errorString());
    m_written += piece.size();
    return true;
}

bool DownloadFile::finish()
{
    if (!m_file.isOpen())
        return false;
    if (!m_file.flush())
        return fail(m_file.errorString());
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        return fail(m_file.errorString());
    // rename() replaces an existing file of the chosen name in one step; a
    // folder of that name makes it fail, and the folder stays.
    const QByteArray from = QFile::encodeName(partPath());
    const QByteArray to = QFile::encodeName(m_finalPath);
    if (std::rename(from.constData(), to.constData()) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(partPath());
        return false;
    }
    return true;
}

void DownloadFile::discard()
{
    if (m_file.isOpen())
        m_file.close();
    QFile::remove(partPath());
}
