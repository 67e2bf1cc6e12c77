#include "reports/reportfile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
// Lines gather up to this many bytes before they are written.
constexpr std::size_t kBufferBytes = 64 * 1024;
} // namespace

ReportFile::ReportFile(const QString &path)
    : m_path(path)
    , m_file(path)
    , m_encoder(QStringEncoder::Utf8)
    , m_buffer(kBufferBytes)
{
    // Never fall back to writing over the file itself: a failure half-way
    // would leave the user's earlier file cut short.
    m_file.setDirectWriteFallback(false);
}

ReportFile::~ReportFile()
{
    if (m_file.isOpen() && !m_committed)
        m_file.cancelWriting();
}

bool ReportFile::fail(int errnoValue)
{
    m_writing = false;
    if (!m_failed) {
        m_failed = true;
        m_errorText = errnoValue != 0 ? qt_error_string(errnoValue) : m_file.errorString();
        if (m_errorText.isEmpty())
            m_errorText = qt_error_string(EIO);
    }
    if (m_file.isOpen())
        m_file.cancelWriting();
    return false;
}

bool ReportFile::open()
{
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(errno);
    m_writing = true;
    return true;
}

bool ReportFile::flushBuffer()
{
    std::size_t done = 0;
    while (done < m_used) {
        errno = 0;
        const qint64 wrote = m_file.write(m_buffer.data() + done, qint64(m_used - done));
        if (wrote <= 0)
            return fail(errno ? errno : EIO);
        done += std::size_t(wrote);
    }
    m_used = 0;
    return true;
}

char *ReportFile::makeRoom(std::size_t bytes)
{
    if (!m_writing)
        return nullptr;
    if (!flushBuffer())
        return nullptr;
    if (bytes > m_buffer.size())
        m_buffer.resize(bytes);
    return m_buffer.data() + m_used;
}

void ReportFile::add(QStringView text)
{
    // A UTF-16 unit never takes more than three bytes in UTF-8.
    const qsizetype length = text.size();
    char *start = reserve(std::size_t(length) * 3);
    if (!start)
        return;
    // Reports are mostly ASCII: copy that directly and hand the encoder
    // only what follows the first other character.
    const char16_t *in = text.utf16();
    qsizetype i = 0;
    while (i < length && in[i] < 0x80) {
        start[i] = char(in[i]);
        ++i;
    }
    char *end = start + i;
    if (i < length)
        end = m_encoder.appendToBuffer(end, text.sliced(i));
    m_used += std::size_t(end - start);
}

void ReportFile::addUtf8(QByteArrayView bytes)
{
    if (char *start = reserve(std::size_t(bytes.size()))) {
        std::memcpy(start, bytes.data(), std::size_t(bytes.size()));
        m_used += std::size_t(bytes.size());
    }
}

bool ReportFile::endLine()
{
    char *end = reserve(1);
    if (!end)
        return false;
    *end = '\n';
    ++m_used;
    return true;
}

bool ReportFile::commit()
{
    if (!m_writing)
        return false;
    if (!flushBuffer())
        return false;
    // A network file system may only report a failed write when the data
    // is flushed to it, and QSaveFile does not look at that answer.
    if (::fsync(m_file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(errno);
    m_writing = false;
    errno = 0;
    if (!m_file.commit()) {
        m_failed = true;
        const int error = errno;
        m_errorText = error != 0 ? qt_error_string(error) : m_file.errorString();
        return false;
    }
    m_committed = true;
    return true;
}
