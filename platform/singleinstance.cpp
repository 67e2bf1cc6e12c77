#include "platform/singleinstance.h"

#include "platform/exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <memory>

#include <unistd.h>

namespace {

// One request per connection: "open", TAB, an absolute path, LF for each
// file; "reopen" LF when there is none; "end" LF closes it.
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

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QStringLiteral("brellum.socket"));
    return QStringLiteral("brellum-%1").arg(::getuid());
}

bool SingleInstance::handOver(const QString &serverName, const QStringList &files, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(requestFor(files));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running instance answers once it has taken the request.
    if (!socket.waitForReadyRead(timeoutMs))
        return false;
    return socket.readAll().startsWith("ok");
}

bool SingleInstance::listen()
{
    // Someone answers on the name: another instance runs. Listening would
    // not fail by itself (the socket is made aside and renamed into place),
    // so ask first.
    {
        QLocalSocket probe;
        probe.connectToServer(m_serverName);
        if (probe.waitForConnected(500))
            return false;
    }
    // Nobody answers: whatever is left under the name is a crashed
    // instance's socket.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] { guardEntry([this] { acceptConnection(); }); });
    return true;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        QPointer<SingleInstance> self(this);
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, self] {
            guardEntry([&] {
                buffer->append(socket->readAll());
                if (buffer->size() > kMaxRequestBytes) {
                    socket->abort();
                    return;
                }
                if (!buffer->endsWith("end\n"))
                    return;
                QStringList files;
                bool reopen = false;
                const QList<QByteArray> lines = buffer->split('\n');
                for (const QByteArray &line : lines) {
                    if (line.startsWith("open\t")) {
                        const QString path = QString::fromUtf8(line.mid(5));
                        if (QFileInfo(path).isAbsolute())
                            files.append(path);
                    } else if (line == "reopen") {
                        reopen = true;
                    }
                }
                socket->write("ok\n");
                socket->flush();
                socket->disconnectFromServer();
                if (!self)
                    return;
                if (!files.isEmpty())
                    emit self->filesOpened(files);
                else if (reopen)
                    emit self->reopenRequested();
            });
        });
    }
}
