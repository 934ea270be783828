#include "PushClient.h"

#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QScopedValueRollback>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcPush, "client.platform.push")

namespace {
const auto kClientIdKey = "PushClientId";
// How many waiting connections one pass accepts, beyond the one Qt took.
constexpr int kAcceptsAtOnce = 64;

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

// Payloads taken from the socket while one is alive reach the delegate as one batch.
class PushClient::DeliveryTurn
{
public:
    explicit DeliveryTurn(PushClient *client)
        : m_client(client)
    {
        ++m_client->m_turnDepth;
    }
    ~DeliveryTurn()
    {
        if (--m_client->m_turnDepth > 0 || !m_client->m_batchOpen)
            return;
        m_client->m_batchOpen = false;
        const QPointer<QObject> told = std::exchange(m_client->m_batchDelegate, nullptr);
        if (auto *delegate = told ? dynamic_cast<PushClientDelegate *>(told.data()) : nullptr)
            delegate->pushClientDidReceivePayloads();
    }
    DeliveryTurn(const DeliveryTurn &) = delete;
    DeliveryTurn &operator=(const DeliveryTurn &) = delete;

private:
    PushClient *m_client;
};

PushClient::PushClient()
{
    m_activity.start();
    m_turn = new QTimer(this);
    m_turn->setSingleShot(true);
    m_turn->setInterval(0);
    connect(m_turn, &QTimer::timeout, this, &PushClient::readInTurn);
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
            QString failure;
            listening = listen(&failure);
            if (listening) {
                connect(m_server, &QLocalServer::newConnection, this, &PushClient::acceptConnections);
                qCInfo(lcPush) << "push payloads on" << m_server->fullServerName();
                m_watch = new QTimer(this);
                connect(m_watch, &QTimer::timeout, this, &PushClient::watchListening);
                m_watch->start(m_limits.watchIntervalMs);
            } else {
                qCWarning(lcPush).noquote() << "cannot listen for push messages on" << socketPath(socketName)
                                            << "-" << failure << "- push messages will not arrive";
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
        qint64 untaken = 0;
        int holding = 0;
        for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
            const qint64 bytes = waitingBytes(it.key(), *it);
            untaken += bytes;
            holding += bytes > 0 ? 1 : 0;
        }
        if (untaken > 0)
            qCWarning(lcPush) << "push client stopped with" << untaken << "bytes not taken (from" << holding
                              << "of its connections)";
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
    m_ready.clear();
    m_turn->stop();
    m_relistenFailed = false;
    m_crowded = false;
    m_turningAway = false;
}

void PushClient::setLimits(const Limits &limits)
{
    m_limits = limits;
    if (m_watch)
        m_watch->start(m_limits.watchIntervalMs);
}

// False, with `failure` saying why, when the server cannot listen on the socket's path.
bool PushClient::listen(QString *failure)
{
    // A folder of that name is no stale socket file: it is never removed.
    if (QFileInfo(socketPath(m_socketName)).isDir()) {
        *failure = QStringLiteral("it is a folder");
        return false;
    }
    bool listening = m_server->listen(m_socketName);
    if (!listening && m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // A client that ended without closing left its socket file behind.
        QLocalServer::removeServer(m_socketName);
        listening = m_server->listen(m_socketName);
    }
    if (!listening)
        *failure = m_server->errorString();
    m_socketDevice = 0;
    m_socketInode = 0;
    struct stat file = {};
    if (listening && ::lstat(QFile::encodeName(m_server->fullServerName()).constData(), &file) == 0) {
        m_socketDevice = quint64(file.st_dev);
        m_socketInode = quint64(file.st_ino);
    }
    return listening;
}

// Whether the server's path is still the socket file it listens on; else `change` says
// what happened to it. A path that cannot be looked at is left as it is.
bool PushClient::socketFileIsOurs(QString *change) const
{
    const QString path = m_server->fullServerName();
    if (!path.startsWith(QLatin1Char('/')))
        return true;
    struct stat file = {};
    if (::lstat(QFile::encodeName(path).constData(), &file) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return true;
        *change = QStringLiteral("removed");
        return false;
    }
    if (S_ISSOCK(file.st_mode) && quint64(file.st_dev) == m_socketDevice && quint64(file.st_ino) == m_socketInode)
        return true;
    *change = QStringLiteral("replaced");
    return false;
}

// The server can stop listening without a signal (accepting failed, e.g. out of file
// descriptors) and its socket file can be removed or replaced under it: then push would stay dead.
void PushClient::watchListening()
{
    if (!m_server)
        return;
    const bool listening = m_server->isListening();
    QString change;
    if (listening && socketFileIsOurs(&change))
        return;
    if (!m_relistenFailed) {
        if (listening)
            qCWarning(lcPush).noquote() << "push socket file" << change + QLatin1Char(':') << m_socketName
                                        << "- listening again";
        else
            qCWarning(lcPush).noquote() << "push socket stopped listening:" << m_socketName << "- listening again";
    }
    // Asked before closing, since closing removes what stands at the path.
    if (usedByAnotherClient(m_socketName, 100)) { // it took the name meanwhile: it keeps it
        if (!m_relistenFailed)
            qCWarning(lcPush) << "push socket" << m_socketName << "is used by another client";
        m_relistenFailed = true;
        return;
    }
    if (listening)
        m_server->close();
    QString failure;
    if (listen(&failure)) {
        m_relistenFailed = false;
    } else if (!m_relistenFailed) {
        m_relistenFailed = true;
        qCWarning(lcPush).noquote() << "cannot listen for push messages on" << socketPath(m_socketName) << "-"
                                    << failure << "- trying again";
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
    if (m_accepting) // a connection taken below reports itself again
        return;
    const QScopedValueRollback<bool> accepting(m_accepting, true);
    const int generation = m_generation;
    DeliveryTurn batch(this); // the lines of connections read out to make room
    // Qt accepts one connection per turn of the event loop: a burst of senders would each
    // wait for a turn of their own. Those waiting now are accepted in this one, as long as
    // a turn may run; the rest in the next.
    QElapsedTimer pass;
    pass.start();
    int accepted = 0;
    while (m_server
           && (m_server->hasPendingConnections()
               || (accepted < kAcceptsAtOnce && pass.elapsed() < m_limits.turnMs
                   && m_server->waitForNewConnection(0)))) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        ++accepted;
        if (countConnections(true) < m_limits.maxConnections) {
            m_crowded = false;
            m_turningAway = false;
        }
        // Qt reads no further ahead than one line can be long.
        socket->setReadBufferSize(kMaxLineBytes + 1);
        Connection &connection = m_connections[socket];
        connection.acceptedAt = m_activity.elapsed();
        connection.lastActive = connection.acceptedAt;
        connection.order = ++m_accepted;
        connection.allowance = std::max(1, m_limits.linesPerSecond); // a second's worth at first
        connection.allowanceAt = connection.lastActive;
        connection.idle = new QTimer(socket);
        connection.idle->setSingleShot(true);
        connect(connection.idle, &QTimer::timeout, this, [this, socket] { closeIfIdle(socket); });
        restartIdleTimer(connection);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { queueForTurn(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            auto it = m_connections.find(socket);
            if (it == m_connections.end())
                return;
            // What it sent is taken in turns as before; then its last line, if unfinished.
            it->ended = true;
            it->idle->stop();
            queueForTurn(socket);
        });
        if (socket->bytesAvailable() > 0)
            queueForTurn(socket);
        makeRoom(socket);
        // A delegate may have stopped the client while a read-out one's lines were taken.
        if (generation != m_generation)
            return;
    }
}

// Keeps the connections that take bytes within Limits::maxConnections now that the newcomer
// is in, and those being read to their end within as many again.
void PushClient::makeRoom(QLocalSocket *newcomer)
{
    const int most = qMax(1, m_limits.maxConnections);
    if (countConnections(true) > most) {
        if (QLocalSocket *other = connectionToClose(newcomer)) {
            if (!m_crowded)
                qCWarning(lcPush) << "push socket has" << most
                                  << "connections open; each new one takes the place of one that has sent "
                                     "its lines or stayed silent";
            m_crowded = true;
            closeForRoom(other);
        } else {
            if (!m_turningAway)
                qCWarning(lcPush) << "push socket has" << most
                                  << "connections open that have sent nothing yet; a new one is closed once "
                                     "the lines it has sent are taken";
            m_turningAway = true;
            closeForRoom(newcomer);
        }
    }
    // They take no new bytes: what one holds is bounded, and is read at once.
    const int generation = m_generation;
    while (countConnections(false) > most) {
        QLocalSocket *fewest = nullptr;
        qint64 fewestBytes = 0;
        for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
            const qint64 bytes = waitingBytes(it.key(), *it);
            if (!takesBytes(*it) && (!fewest || bytes < fewestBytes)) {
                fewest = it.key();
                fewestBytes = bytes;
            }
        }
        readOut(fewest);
        if (generation != m_generation)
            return;
        closeConnection(fewest, true);
    }
}

// The connection that makes room for a newcomer, as the class comment orders them; null
// when every other one was accepted less than Limits::silentMs ago and has sent nothing.
QLocalSocket *PushClient::connectionToClose(QLocalSocket *newcomer) const
{
    enum Rank { Delivered, Silent, Waiting };
    const qint64 now = m_activity.elapsed();
    QLocalSocket *chosen = nullptr;
    std::tuple<int, qint64, qint64, quint64> chosenKey;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        if (it.key() == newcomer || !takesBytes(*it))
            continue;
        const qint64 waiting = waitingBytes(it.key(), *it);
        Rank rank = Waiting;
        if (waiting == 0 && it->sent)
            rank = Delivered;
        else if (waiting == 0 && now - it->acceptedAt >= m_limits.silentMs)
            rank = Silent;
        else if (waiting == 0)
            continue; // accepted a moment ago: its sender may be about to write
        const std::tuple<int, qint64, qint64, quint64> key{rank, waiting, it->lastActive, it->order};
        if (!chosen || key < chosenKey) {
            chosen = it.key();
            chosenKey = key;
        }
    }
    return chosen;
}

// The connection stops taking bytes, which its sender sees at its next write; one with
// nothing to take is closed, else what Qt and the kernel hold of it is read to its end in
// turns. Asked after the stop, so that a write just before it is read, not dropped. Its last
// line without a newline is a whole one only if its sender had closed before the stop: a
// sender still writing had its write cut short there.
void PushClient::closeForRoom(QLocalSocket *socket)
{
    if (!stopTaking(socket))
        return;
    auto it = m_connections.find(socket);
    if (waitingBytes(socket, *it) == 0) {
        closeConnection(socket, true);
        return;
    }
    queueForTurn(socket);
}

// A connection that has sent nothing for Limits::idleMs (or left a line unfinished for
// Limits::unfinishedLineIdleMs) by the client's clock. What Qt or the kernel holds of it
// is no idleness: the client's thread was busy, and those bytes wait for their turn (Qt
// reads the kernel's at the next turn of the event loop, which this timer may come before).
void PushClient::closeIfIdle(QLocalSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    if (socket->bytesAvailable() > 0 || it->buffer.contains('\n') || kernelBytes(socket) > 0) {
        restartIdleTimer(*it);
        return;
    }
    if (!stopTaking(socket))
        return;
    it = m_connections.find(socket);
    if (!it->cutShort || kernelBytes(socket) > 0) {
        // Its sender closed (a last line without its newline is a whole one), or wrote since
        // the look above: that is read to its end.
        queueForTurn(socket);
        return;
    }
    if (!it->buffer.isEmpty())
        qCWarning(lcPush) << "push connection left a line unfinished; closed";
    closeConnection(socket, false);
}

// The connection takes no new bytes from now on: its sender's next write fails, and what it
// wrote before is still in Qt's buffer or the kernel's. False when it is gone.
bool PushClient::stopTaking(QLocalSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return false;
    // Asked before the stop, which looks the same to poll.
    if (takesBytes(*it))
        it->cutShort = !senderClosed(socket);
    const int fd = int(socket->socketDescriptor());
    if (fd >= 0)
        ::shutdown(fd, SHUT_RD);
    it->closing = true;
    it->idle->stop();
    return true;
}

// Whether the sender has closed its side of the connection, however much of what it sent
// the kernel still holds.
bool PushClient::senderClosed(QLocalSocket *socket)
{
    pollfd watched{int(socket->socketDescriptor()), POLLRDHUP, 0};
    return watched.fd >= 0 && ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP));
}

int PushClient::countConnections(bool takingBytes) const
{
    return int(std::count_if(m_connections.cbegin(), m_connections.cend(),
                             [takingBytes](const Connection &c) { return takesBytes(c) == takingBytes; }));
}

// The bytes of whole or unfinished lines the connection has sent that are still to be taken:
// in its buffer, in Qt's or in the kernel.
qint64 PushClient::waitingBytes(QLocalSocket *socket, const Connection &connection) const
{
    return connection.buffer.size() + socket->bytesAvailable() + kernelBytes(socket);
}

// What the kernel holds of the connection that Qt has not read yet.
qint64 PushClient::kernelBytes(QLocalSocket *socket)
{
    const int fd = int(socket->socketDescriptor());
    int pending = 0;
    if (fd < 0 || ::ioctl(fd, FIONREAD, &pending) != 0)
        return 0;
    return pending;
}

void PushClient::queueForTurn(QLocalSocket *socket)
{
    if (!m_ready.contains(socket))
        m_ready.append(socket);
    // A turn set for later (for connections that have used their second's lines) comes now.
    if (!m_turn->isActive() || m_turn->remainingTime() > 0)
        m_turn->start(0);
}

// One turn: each connection waiting when it began gives up to a turn's lines, in order; one
// with more goes to the back. The turn takes no further line once it has run its time. When
// only connections that have used their second's lines are left, the next turn comes when
// the first of them may give one again.
void PushClient::readInTurn()
{
    const int generation = m_generation;
    DeliveryTurn batch(this);
    QElapsedTimer turn;
    turn.start();
    int nextTurnMs = -1;
    qsizetype waiting = m_ready.size();
    for (; waiting > 0 && !m_ready.isEmpty() && turn.elapsed() < m_limits.turnMs; --waiting) {
        QLocalSocket *socket = m_ready.takeFirst();
        int waitMs = 0;
        const bool more = takeLines(socket, turn, &waitMs);
        if (generation != m_generation) // a delegate stopped the client
            return;
        if (!more)
            continue;
        if (!m_ready.contains(socket))
            m_ready.append(socket);
        nextTurnMs = nextTurnMs < 0 ? waitMs : std::min(nextTurnMs, waitMs);
    }
    if (waiting > 0) // the turn ran out of time before some were served
        nextTurnMs = 0;
    if (!m_ready.isEmpty())
        m_turn->start(std::max(nextTurnMs, 0));
}

// The lines the connection may give now: a second's worth at first, then as many as the
// time since it used them allows.
int PushClient::allowedLines(Connection &connection)
{
    const double perSecond = std::max(1, m_limits.linesPerSecond);
    const qint64 now = m_activity.elapsed();
    connection.allowance =
        std::min(perSecond, connection.allowance + double(now - connection.allowanceAt) * perSecond / 1000);
    connection.allowanceAt = now;
    return int(connection.allowance);
}

// Takes the connection's lines for this turn; true when it has more waiting, `waitMs` then
// saying how soon it may give the next. A connection that reached its end is closed once
// everything it sent has been taken.
bool PushClient::takeLines(QLocalSocket *socket, const QElapsedTimer &turn, int *waitMs)
{
    const int generation = m_generation;
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return false;
    if (takesBytes(*it) && senderClosed(socket)) {
        it->closing = true; // before Qt has read to its end
        it->idle->stop();
    }
    // What one that takes no new bytes still holds is bounded: it is not slowed.
    const bool paced = takesBytes(*it);
    const int limit =
        std::min(qMax(1, m_limits.linesPerTurn), paced ? allowedLines(*it) : std::numeric_limits<int>::max());
    int taken = 0;
    QByteArray line;
    while (taken < limit && (taken == 0 || turn.elapsed() < m_limits.turnMs) && nextLine(socket, line)) {
        takeLine(std::move(line));
        if (generation != m_generation)
            return false;
        ++taken;
    }
    it = m_connections.find(socket);
    if (it == m_connections.end())
        return false;
    it->allowance -= taken;
    if (socket->bytesAvailable() > 0 || it->buffer.contains('\n')) {
        if (paced && it->allowance < 1) {
            // Waits until it may give a turn's lines, not one line per turn.
            const int perSecond = std::max(1, m_limits.linesPerSecond);
            const double turnLines = std::min(qMax(1, m_limits.linesPerTurn), perSecond);
            *waitMs = int(std::ceil((turnLines - it->allowance) * 1000 / perSecond));
            if (!it->paced) {
                it->paced = true;
                qCInfo(lcPush) << "push connection sends more than" << perSecond
                               << "lines a second; its further lines are taken at that pace";
            }
        }
        return true;
    }
    if (it->ended)
        closeConnection(socket, true);
    return false;
}

// The connection's next whole line, once it has come; what there is of an unfinished one
// is kept in the connection's buffer. False also when the connection was closed.
bool PushClient::nextLine(QLocalSocket *socket, QByteArray &line)
{
    constexpr qint64 kChunk = 16 * 1024;
    for (;;) {
        auto it = m_connections.find(socket);
        if (it == m_connections.end())
            return false;
        Connection &connection = *it;
        const qsizetype newline = connection.buffer.indexOf('\n');
        if (newline >= 0) {
            line = connection.buffer.left(newline);
            connection.buffer.remove(0, newline + 1);
            m_bufferedBytes -= newline + 1;
        } else if (socket->canReadLine()) {
            QByteArray piece = socket->readLine();
            if (piece.endsWith('\n'))
                piece.chop(1);
            m_bufferedBytes -= connection.buffer.size();
            line = connection.buffer.isEmpty() ? std::move(piece) : std::exchange(connection.buffer, {}) + piece;
        } else {
            const QByteArray part = socket->read(kChunk);
            if (part.isEmpty())
                return false;
            connection.buffer.append(part);
            m_bufferedBytes += part.size();
            if (!part.contains('\n') && !checkUnfinished(socket))
                return false;
            continue;
        }
        connection.lastActive = m_activity.elapsed();
        connection.sent = true;
        restartIdleTimer(connection);
        return true;
    }
}

// Closes the connection whose unfinished line is too long, or that takes the unfinished
// lines of all connections past their cap; false when it did.
bool PushClient::checkUnfinished(QLocalSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return false;
    if (it->buffer.size() > kMaxLineBytes) {
        qCWarning(lcPush) << "push line longer than" << kMaxLineBytes << "bytes refused";
        closeConnection(socket, false);
        return false;
    }
    if (m_bufferedBytes > m_limits.maxBufferedBytes) {
        qCWarning(lcPush) << "push connections hold more than" << m_limits.maxBufferedBytes
                          << "bytes of unfinished lines; one closed";
        closeConnection(socket, false);
        return false;
    }
    it->lastActive = m_activity.elapsed();
    it->sent = true;
    restartIdleTimer(*it);
    return true;
}

// Takes every line of a connection that takes no new bytes at once: those Qt holds, then
// those still in the kernel, read from the descriptor without waiting.
void PushClient::readOut(QLocalSocket *socket)
{
    const int generation = m_generation;
    QByteArray line;
    while (nextLine(socket, line)) {
        takeLine(std::move(line));
        if (generation != m_generation)
            return;
    }
    if (!m_connections.contains(socket))
        return;
    const int fd = int(socket->socketDescriptor());
    int pending = 0;
    if (fd < 0 || ::ioctl(fd, FIONREAD, &pending) != 0)
        return;
    char chunk[16 * 1024];
    while (pending > 0) {
        const ssize_t got = ::recv(fd, chunk, std::min(sizeof chunk, size_t(pending)), MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        pending -= int(got);
        auto it = m_connections.find(socket);
        if (it == m_connections.end())
            return;
        it->buffer.append(chunk, qsizetype(got));
        m_bufferedBytes += qsizetype(got);
        while (nextLine(socket, line)) {
            takeLine(std::move(line));
            if (generation != m_generation)
                return;
        }
        if (!checkUnfinished(socket))
            return;
    }
}

void PushClient::restartIdleTimer(Connection &connection)
{
    if (!takesBytes(connection)) // its end is near: Qt reports it
        return;
    connection.idle->start(connection.buffer.isEmpty() ? m_limits.idleMs : m_limits.unfinishedLineIdleMs);
}

void PushClient::closeConnection(QLocalSocket *socket, bool takeRest)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    const QByteArray rest = std::move(it->buffer);
    m_bufferedBytes -= rest.size();
    if (takeRest && it->cutShort && !rest.isEmpty()) {
        qCWarning(lcPush) << "push connection closed while its sender was still writing; an unfinished line of"
                          << rest.size() << "bytes dropped";
        takeRest = false;
    }
    m_connections.erase(it);
    m_ready.removeAll(socket);
    socket->disconnect(this);
    if (socket->state() != QLocalSocket::UnconnectedState)
        socket->abort();
    socket->deleteLater();
    if (takeRest)
        takeLine(rest);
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
    if (m_turnDepth > 0 && !m_batchOpen && delegate()) {
        m_batchOpen = true;
        m_batchDelegate = m_delegate;
        delegate()->pushClientWillReceivePayloads();
    }
    receivePayload(line, false);
}

PushClientDelegate *PushClient::delegate() const
{
    return m_delegate ? dynamic_cast<PushClientDelegate *>(m_delegate.data()) : nullptr;
}
