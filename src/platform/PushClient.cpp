#include "PushClient.h"

#include "UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cerrno>

#include <sys/ioctl.h>
#include <sys/socket.h>

Q_LOGGING_CATEGORY(lcPush, "client.platform.push")

namespace {
const auto kClientIdKey = "PushClientId";

// Whether a live client answers on the name: listening would take its socket away.
bool usedByAnotherClient(const QString &socketName, int waitMs)
{
    QLocalSocket probe;
    probe.connectToServer(socketName);
    if (!probe.waitForConnected(waitMs))
        return false;
    probe.disconnectFromServer();
    return true;
}

// The file the server listens on: a name starting with "/" is the path itself, any other
// name lives in the temporary folder, as QLocalServer places it.
QString socketPath(const QString &socketName)
{
    if (socketName.startsWith(QLatin1Char('/')))
        return socketName;
    return QDir::tempPath() + QLatin1Char('/') + socketName;
}
} // namespace

PushClient *PushClient::sharedClient()
{
    static PushClient *instance = new PushClient;
    return instance;
}

PushClient::PushClient()
{
    m_activity.start();
}

bool PushClient::startWithAppId(const QString &appId, const QString &appKey, const QString &appSecret,
                                QObject *delegate, const QString &socketName)
{
    if (appId.isEmpty() || appKey.isEmpty() || appSecret.isEmpty())
        qCWarning(lcPush) << "push client started without complete credentials";
    stop();
    ++m_generation;
    m_appId = appId;
    m_delegate = delegate;
    if (delegate && !dynamic_cast<PushClientDelegate *>(delegate))
        qCWarning(lcPush) << "push client delegate does not implement PushClientDelegate";
    m_socketName = socketName;

    bool listening = false;
    if (!socketName.isEmpty()) {
        if (usedByAnotherClient(socketName, 200)) {
            qCWarning(lcPush) << "push socket" << socketName << "is used by another client";
        } else {
            m_server = new QLocalServer(this);
            m_server->setSocketOptions(QLocalServer::UserAccessOption);
            listening = listen();
            if (listening) {
                connect(m_server, &QLocalServer::newConnection, this, &PushClient::acceptConnections);
                qCInfo(lcPush) << "push payloads on" << m_server->fullServerName();
                m_watch = new QTimer(this);
                connect(m_watch, &QTimer::timeout, this, &PushClient::watchListening);
                m_watch->start(m_limits.watchIntervalMs);
            } else {
                const QString path = socketPath(socketName);
                const QString reason = QFileInfo(path).isDir() ? QStringLiteral("it is a folder")
                                                               : m_server->errorString();
                qCWarning(lcPush).noquote() << "cannot listen for push messages on" << path << "-" << reason
                                            << "- push messages will not arrive";
                delete m_server;
                m_server = nullptr;
            }
        }
    }

    // Registration is reported the way a real client does: later, once it is connected.
    const int generation = m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != m_generation)
            return;
        if (PushClientDelegate *d = this->delegate())
            d->pushClientDidRegisterClient(clientId());
    });
    return listening;
}

void PushClient::stop()
{
    ++m_generation;
    delete m_watch;
    m_watch = nullptr;
    if (m_server) {
        m_server->close();
        const QList<QLocalSocket *> sockets = m_connections.keys();
        m_connections.clear();
        m_bufferedBytes = 0;
        for (QLocalSocket *socket : sockets) {
            socket->disconnect(this);
            socket->abort();
        }
        delete m_server; // the connections and their timers are its children
        m_server = nullptr;
    }
    m_relistenFailed = false;
    m_crowded = false;
}

void PushClient::setLimits(const Limits &limits)
{
    m_limits = limits;
    if (m_watch)
        m_watch->start(m_limits.watchIntervalMs);
}

bool PushClient::listen()
{
    // A folder of that name is no stale socket file: it is never removed.
    if (QFileInfo(socketPath(m_socketName)).isDir())
        return false;
    bool listening = m_server->listen(m_socketName);
    if (!listening && m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // A client that ended without closing left its socket file behind.
        QLocalServer::removeServer(m_socketName);
        listening = m_server->listen(m_socketName);
    }
    return listening;
}

// The server can stop listening without a signal (accepting failed, e.g. out of file
// descriptors) and its socket file can be removed under it: then push would stay dead.
void PushClient::watchListening()
{
    if (!m_server)
        return;
    const bool listening = m_server->isListening();
    const QString path = listening ? m_server->fullServerName() : QString();
    if (listening && (!path.startsWith(QLatin1Char('/')) || QFileInfo::exists(path)))
        return;
    if (!m_relistenFailed) {
        qCWarning(lcPush).noquote() << (listening ? "push socket file removed:" : "push socket stopped listening:")
                                    << m_socketName << "- listening again";
    }
    if (listening)
        m_server->close();
    if (usedByAnotherClient(m_socketName, 100)) { // it took the name meanwhile: it keeps it
        if (!m_relistenFailed)
            qCWarning(lcPush) << "push socket" << m_socketName << "is used by another client";
        m_relistenFailed = true;
        return;
    }
    if (listen()) {
        qCInfo(lcPush) << "push payloads on" << m_server->fullServerName();
        m_relistenFailed = false;
    } else if (!m_relistenFailed) {
        m_relistenFailed = true;
        qCWarning(lcPush) << "cannot listen on push socket" << m_socketName << m_server->errorString()
                          << "- trying again";
    }
}

bool PushClient::isListening() const
{
    return m_server && m_server->isListening();
}

QString PushClient::serverName() const
{
    return isListening() ? m_server->fullServerName() : QString();
}

QString PushClient::clientId() const
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    QString id = defaults.stringForKey(QLatin1String(kClientIdKey));
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces).remove(QLatin1Char('-'));
        defaults.setObject(id, QLatin1String(kClientIdKey));
        defaults.synchronize();
    }
    return id;
}

QByteArray PushClient::retrivePayloadById(const QString &payloadId)
{
    m_payloadOrder.removeOne(payloadId);
    return m_payloads.take(payloadId);
}

void PushClient::registerDeviceToken(const QString &deviceToken)
{
    m_deviceToken = deviceToken;
}

void PushClient::receivePayload(const QByteArray &bytes, bool offLine)
{
    const QString payloadId = QString::number(m_nextPayloadId++);
    m_payloads.insert(payloadId, bytes);
    m_payloadOrder.append(payloadId);
    while (m_payloadOrder.size() > kMaxStoredPayloads)
        m_payloads.remove(m_payloadOrder.takeFirst());
    emit payloadReceived(payloadId);
    if (PushClientDelegate *d = delegate())
        d->pushClientDidReceivePayload(payloadId, QString(), payloadId, offLine, m_appId);
}

void PushClient::acceptConnections()
{
    const int generation = m_generation;
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        if (m_connections.size() < m_limits.maxConnections)
            m_crowded = false;
        // A newcomer is never turned away: silent connections must not be able to hold every slot.
        while (!m_connections.isEmpty() && m_connections.size() >= qMax(1, m_limits.maxConnections))
            closeIdlestConnection();
        // A delegate may have stopped the client while the closed one's lines were taken.
        if (generation != m_generation)
            return;
        // Qt reads no further ahead than one line can be long.
        socket->setReadBufferSize(kMaxLineBytes + 1);
        Connection &connection = m_connections[socket];
        connection.lastActive = m_activity.elapsed();
        connection.idle = new QTimer(socket);
        connection.idle->setSingleShot(true);
        connect(connection.idle, &QTimer::timeout, this, [this, socket] {
            auto it = m_connections.find(socket);
            if (it == m_connections.end())
                return;
            if (!it->buffer.isEmpty())
                qCWarning(lcPush) << "push connection left a line unfinished; closed";
            closeConnection(socket, false);
        });
        restartIdleTimer(connection);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            readFrom(socket);
            closeConnection(socket, true);
        });
    }
}

void PushClient::closeIdlestConnection()
{
    auto idlest = m_connections.begin();
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->lastActive < idlest->lastActive)
            idlest = it;
    }
    QLocalSocket *socket = idlest.key();
    if (!m_crowded)
        qCWarning(lcPush) << "push socket has" << m_connections.size()
                          << "connections open; the one idle longest is closed for a new one";
    m_crowded = true;
    readOut(socket); // the whole lines it has sent are not lost
    closeConnection(socket, false);
}

// A connection accepted while the client was busy may hold lines that the event loop has
// not read into Qt yet: they lie in the kernel. Takes what Qt holds, then reads the
// descriptor without waiting, up to the bytes it held when the read-out began (a sender
// that keeps writing cannot keep the client here).
void PushClient::readOut(QLocalSocket *socket)
{
    readFrom(socket);
    if (!m_connections.contains(socket))
        return;
    const int fd = int(socket->socketDescriptor());
    int pending = 0;
    if (fd < 0 || ::ioctl(fd, FIONREAD, &pending) != 0)
        return;
    char chunk[16 * 1024];
    while (pending > 0 && m_connections.contains(socket)) { // a delegate may have stopped the client
        const ssize_t got = ::recv(fd, chunk, std::min(sizeof chunk, size_t(pending)), MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        pending -= int(got);
        takeBytes(socket, QByteArray(chunk, qsizetype(got)));
    }
}

void PushClient::restartIdleTimer(Connection &connection)
{
    connection.idle->start(connection.buffer.isEmpty() ? m_limits.idleMs : m_limits.unfinishedLineIdleMs);
}

void PushClient::closeConnection(QLocalSocket *socket, bool takeRest)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    const QByteArray rest = std::move(it->buffer);
    m_bufferedBytes -= rest.size();
    m_connections.erase(it);
    socket->disconnect(this);
    if (socket->state() != QLocalSocket::UnconnectedState)
        socket->abort();
    socket->deleteLater();
    if (takeRest && !rest.trimmed().isEmpty())
        takeLine(rest);
}

void PushClient::readFrom(QLocalSocket *socket)
{
    constexpr qint64 kChunk = 16 * 1024;
    while (m_connections.contains(socket) && socket->bytesAvailable() > 0) {
        const QByteArray chunk = socket->read(kChunk);
        if (chunk.isEmpty())
            break;
        takeBytes(socket, chunk);
    }
}

void PushClient::takeBytes(QLocalSocket *socket, const QByteArray &chunk)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    const qsizetype before = it->buffer.size();
    it->buffer.append(chunk);
    qsizetype newline;
    while ((newline = it->buffer.indexOf('\n')) >= 0) {
        QByteArray line = it->buffer.left(newline);
        it->buffer.remove(0, newline + 1);
        takeLine(line);
        it = m_connections.find(socket); // a delegate may have stopped the client
        if (it == m_connections.end())
            return;
    }
    m_bufferedBytes += it->buffer.size() - before;
    if (it->buffer.size() > kMaxLineBytes) {
        qCWarning(lcPush) << "push line longer than" << kMaxLineBytes << "bytes refused";
        closeConnection(socket, false);
        return;
    }
    if (m_bufferedBytes > m_limits.maxBufferedBytes) {
        qCWarning(lcPush) << "push connections hold more than" << m_limits.maxBufferedBytes
                          << "bytes of unfinished lines; one closed";
        closeConnection(socket, false);
        return;
    }
    it->lastActive = m_activity.elapsed();
    restartIdleTimer(*it);
}

void PushClient::takeLine(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.trimmed().isEmpty())
        return;
    if (line.size() > kMaxLineBytes) {
        qCWarning(lcPush) << "push line longer than" << kMaxLineBytes << "bytes refused";
        return;
    }
    receivePayload(line, false);
}

PushClientDelegate *PushClient::delegate() const
{
    return m_delegate ? dynamic_cast<PushClientDelegate *>(m_delegate.data()) : nullptr;
}
