#include "platform/singleinstance.h"

#include "platform/exceptions.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// One request per connection: "open", TAB, an absolute path, LF for each
// file; "reopen" LF when there is none; "end" LF closes it. The running
// instance answers "ok" LF once it has taken the request.
constexpr int kMaxRequestBytes = 1 << 20;

QByteArray requestFor(const QStringList &files)
{
    QByteArray request;
    if (files.isEmpty()) {
        request = "reopen\n";
    } else {
        for (const QString &file : files) {
            QString path = QFileInfo(file).absoluteFilePath();
            path.remove(QLatin1Char('\n'));
            request += "open\t" + path.toUtf8() + '\n';
        }
    }
    request += "end\n";
    return request;
}

// A bare name stands for a socket in the temporary folder.
QString socketPath(const QString &serverName)
{
    if (QDir::isAbsolutePath(serverName))
        return serverName;
    return QDir(QDir::tempPath()).filePath(serverName);
}

bool addressOf(const QString &path, sockaddr_un &address, socklen_t &length)
{
    const QByteArray native = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(native.size()) + 1);
    return true;
}

// Closes its socket when it goes.
class Socket
{
public:
    explicit Socket(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;

    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Waits until `fd` is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int result = ::poll(&entry, 1, int(qMin<qint64>(deadline.remainingTime(), 1 << 30)));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

// A connected socket to the server at `path`, or -1 when nobody answers
// there before the deadline.
int connectTo(const QString &path, const QDeadlineTimer &deadline)
{
    sockaddr_un address;
    socklen_t length = 0;
    if (!addressOf(path, address, length))
        return -1;
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return -1;
    for (;;) {
        if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), length) == 0)
            return socket.release();
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN && !deadline.hasExpired()) {
            // The server's queue of new connections is full: it is busy,
            // not gone.
            ::usleep(10000);
            continue;
        }
        if (errno == EINPROGRESS && waitFor(socket.get(), POLLOUT, deadline)) {
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
                return socket.release();
        }
        return -1;
    }
}

bool sendAll(int fd, const QByteArray &data, const QDeadlineTimer &deadline)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance()
{
    if (m_listener >= 0) {
        delete m_listenerNotifier;
        ::close(m_listener);
        // The name is free again for the next start.
        QFile::remove(m_socketPath);
    }
}

QString SingleInstance::defaultServerName()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QStringLiteral("brellum.socket"));
    return QStringLiteral("brellum-%1").arg(::getuid());
}

bool SingleInstance::handOver(const QString &serverName, const QStringList &files, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    Socket socket(connectTo(socketPath(serverName), deadline));
    if (socket.get() < 0 || !sendAll(socket.get(), requestFor(files), deadline))
        return false;
    // The running instance answers once it has taken the request.
    QByteArray answer;
    while (answer.size() < 2) {
        char buffer[16];
        const ssize_t n = ::recv(socket.get(), buffer, sizeof buffer, 0);
        if (n > 0)
            answer.append(buffer, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno == EAGAIN && waitFor(socket.get(), POLLIN, deadline))
            continue;
        else
            break;
    }
    return answer.startsWith("ok");
}

bool SingleInstance::listen()
{
    if (m_listener >= 0)
        return true;
    const QString path = socketPath(m_serverName);

    // Someone answers on the name: another instance runs.
    {
        Socket probe(connectTo(path, QDeadlineTimer(500)));
        if (probe.get() >= 0)
            return false;
    }
    // Nobody answers: whatever is left under the name is a crashed
    // instance's socket.
    QFile::remove(path);

    // The socket is made in a folder of its own that only we can enter,
    // made readable and writable for us alone, and only then moved under
    // its name: nobody else can ever connect to it.
    const QByteArray folderTemplate = QFile::encodeName(QFileInfo(path).absolutePath() + QStringLiteral("/.brellum-XXXXXX"));
    QByteArray folder = folderTemplate;
    if (!::mkdtemp(folder.data()))
        return false;
    const QString privatePath = QFile::decodeName(folder) + QStringLiteral("/s");
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(privatePath);
        ::rmdir(folder.constData());
    });

    sockaddr_un address;
    socklen_t length = 0;
    if (!addressOf(privatePath, address, length))
        return false;
    Socket listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.get() < 0
        || ::bind(listener.get(), reinterpret_cast<const sockaddr *>(&address), length) != 0
        || ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(listener.get(), 16) != 0
        || ::rename(address.sun_path, QFile::encodeName(path).constData()) != 0)
        return false;

    m_socketPath = path;
    m_listener = listener.release();
    m_listenerNotifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_listenerNotifier, &QSocketNotifier::activated, this,
            [this] { guardEntry([this] { acceptConnections(); }); });
    return true;
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) {
            if (errno == EINTR)
                continue;
            return; // no more waiting (or a failed one: the next comes all the same)
        }
        auto *notifier = new QSocketNotifier(connection, QSocketNotifier::Read, this);
        notifier->setProperty("request", QByteArray());
        connect(notifier, &QSocketNotifier::activated, this,
                [this, connection, notifier] { guardEntry([&] { readRequest(connection, notifier); }); });
    }
}

void SingleInstance::readRequest(int connection, QSocketNotifier *notifier)
{
    const auto finish = [connection, notifier] {
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(connection);
    };

    QByteArray request = notifier->property("request").toByteArray();
    for (;;) {
        char buffer[4096];
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n > 0) {
            request.append(buffer, n);
            if (request.size() > kMaxRequestBytes) {
                finish();
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        // The other side went before its request was whole.
        finish();
        return;
    }
    if (!request.endsWith("end\n")) {
        notifier->setProperty("request", request);
        return;
    }

    QStringList files;
    bool reopen = false;
    const QList<QByteArray> lines = request.split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("open\t")) {
            const QString path = QString::fromUtf8(line.mid(5));
            if (QFileInfo(path).isAbsolute())
                files.append(path);
        } else if (line == "reopen") {
            reopen = true;
        }
    }
    ::send(connection, "ok\n", 3, MSG_NOSIGNAL);
    finish();

    QPointer<SingleInstance> self(this);
    if (!files.isEmpty())
        emit filesOpened(files);
    else if (reopen && self)
        emit reopenRequested();
}
