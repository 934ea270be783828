/*
 * Lets a second launch on the same data folder ask the running holder to bring its main screen
 * forward, over a local socket. The holder's constructor listens only while the lock is held;
 * acceptRequests keeps connections from this user, readRequest takes one request line under a time
 * limit, and comeForward raises the window and answers once. askHolder is the other side: it
 * connects to the same socketPath, checks the peer, sends the request and turns the reply into a
 * phrase for the log. Both sides build the path from the lock file's device and inode, so they
 * meet only when they see the same lock file.
 */
#include "ForegroundRequests.h"

#include "DataFolderLock.h"
#include "Screen.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcLaunch, "client.platform.launch")

namespace {
const QByteArray kRequest = QByteArrayLiteral("front\n");
const QByteArray kFront = QByteArrayLiteral("front\n");
const QByteArray kNotFront = QByteArrayLiteral("not-front\n");
// The most either side reads for one line: the request and both answers fit within it, so 16
// buffered bytes without a newline end the exchange.
constexpr qsizetype kMaxLineBytes = 16;
// A request line that does not come within this is dropped with its connection.
constexpr int kRequestMs = 2000;
// The longest path Qt binds a local socket to.
constexpr qsizetype kMaxPathBytes = 106;

// The user the process at the other end of a connected local socket runs as; -1 where unknown.
qint64 peerUser(QLocalSocket &socket)
{
    struct ucred credentials{};
    socklen_t size = sizeof(credentials);
    // SO_PEERCRED is Linux's way to read the peer's credentials; a failed or short read gives -1,
    // which never equals an euid, so callers refuse such a peer.
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof(credentials))
        return -1;
    return qint64(credentials.uid);
}

// The process at the other end has closed its end: a second launch that gave up waiting (while
// this one was stopped, say) and wants no answer any more.
bool askerIsGone(QLocalSocket &socket)
{
    if (socket.state() != QLocalSocket::ConnectedState || socket.socketDescriptor() < 0)
        return true;
    // A zero timeout polls without waiting; POLLRDHUP reports that the peer shut its end even
    // while its request still sits unread.
    pollfd end{int(socket.socketDescriptor()), POLLRDHUP, 0};
    return ::poll(&end, 1, 0) < 0 || (end.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// A folder of this user alone: it exists, is this user's and lets nobody else in.
bool isOwnPrivateFolder(const QByteArray &path)
{
    struct stat status;
    // A relative path is refused, and every group and other permission bit must be clear, as in
    // mode 0700.
    return path.startsWith('/') && ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == ::geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool isFront(const QWidget *window)
{
    // All three must hold: a shown, unminimised window that the window system has not activated is
    // not front.
    return window->isVisible() && !window->isMinimized() && window->isActiveWindow();
}
} // namespace

QString ForegroundRequests::socketPath(quint64 device, quint64 inode)
{
    // For example, euid 1000, device 0x803 and inode 0x1a2b give "client-front-1000-803-1a2b";
    // device and inode are written in hex.
    const QString name = QStringLiteral("client-front-%1-%2-%3")
                             .arg(qulonglong(::geteuid()))
                             .arg(device, 0, 16)
                             .arg(inode, 0, 16);
    QStringList folders;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (isOwnPrivateFolder(runtime))
        folders << QFile::decodeName(runtime);
    folders << QDir::tempPath();
    // The runtime folder is tried first, then the temporary folder; the first whose full path fits
    // kMaxPathBytes as encoded bytes is used.
    for (const QString &folder : std::as_const(folders)) {
        const QString path = QDir::cleanPath(folder) + QLatin1Char('/') + name;
        if (QFile::encodeName(path).size() <= kMaxPathBytes)
            return path;
    }
    return QString();
}

ForegroundRequests::ForegroundRequests(const DataFolderLock &lock, QObject *parent)
    : QObject(parent)
{
    if (lock.state() != DataFolderLock::State::Held)
        return; // a folder this run does not hold names no socket
    const QString path = socketPath(lock.fileDevice(), lock.fileInode());
    if (path.isEmpty()) {
        qCWarning(lcLaunch) << "no folder has room for the socket through which a second launch would bring this "
                               "client to the front: it will say that this client runs instead";
        return;
    }
    m_server = new QLocalServer(this);
    // Bound in a folder of its own and renamed into place: a socket a killed holder of the
    // same lock file left there is replaced, another user's file is not.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // On failure the server is deleted, so isListening reports false and acceptRequests is never
    // connected.
    if (!m_server->listen(path)) {
        qCWarning(lcLaunch).noquote() << QStringLiteral("cannot listen for a second launch on %1 (%2): it will say "
                                                        "that this client runs instead of bringing it to the front")
                                             .arg(path, m_server->errorString());
        delete std::exchange(m_server, nullptr);
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &ForegroundRequests::acceptRequests);
    qCInfo(lcLaunch).noquote() << "a second launch brings this client to the front through" << path;
}

ForegroundRequests::~ForegroundRequests() = default; // the server removes its socket file as it goes

bool ForegroundRequests::isListening() const
{
    return m_server && m_server->isListening();
}

void ForegroundRequests::acceptRequests()
{
    // Drains every pending connection in one call. Each socket deletes itself once disconnected,
    // which also ends its timer and the answer lambdas bound to it.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A peer of another user is cut before any of its bytes is read.
        if (peerUser(*socket) != qint64(::geteuid())) {
            socket->abort();
            continue;
        }
        // The timer is the socket's child; readRequest finds it by this name and deletes it once a
        // line arrives, and if it fires first the socket is aborted.
        auto *requestTime = new QTimer(socket);
        requestTime->setObjectName(QStringLiteral("requestTime"));
        requestTime->setSingleShot(true);
        connect(requestTime, &QTimer::timeout, socket, &QLocalSocket::abort);
        requestTime->start(kRequestMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // Read at once as well, since bytes that arrived before readyRead was connected would
        // otherwise wait for more data.
        readRequest(socket);
    }
}

void ForegroundRequests::readRequest(QLocalSocket *socket)
{
    // With no full line yet, it waits for more, unless 16 bytes already lie buffered; such a
    // buffer can no longer hold a valid request.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() >= kMaxLineBytes)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kMaxLineBytes);
    // Only the first line counts: later bytes trigger no reads, and removing the timer ends the
    // request time limit.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    delete socket->findChild<QTimer *>(QStringLiteral("requestTime"), Qt::FindDirectChildrenOnly);
    // Anything but exactly "front\n" is dropped without an answer.
    if (line != kRequest) {
        socket->abort();
        return;
    }
    if (askerIsGone(*socket)) {
        qCInfo(lcLaunch) << "a second launch that asked for the front has stopped waiting: this client stays "
                            "where it is";
        socket->abort();
        return;
    }
    comeForward(socket);
}

void ForegroundRequests::comeForward(QLocalSocket *socket)
{
    Screen *screen = Screen::mainScreen();
    // Clears only the minimised bit, so a maximised or full-screen state stays.
    screen->setWindowState(screen->windowState() & ~Qt::WindowMinimized);
    screen->show();
    screen->raise();
    screen->activateWindow();

    // Answered once the window system has made the window active (it may take a turn of the
    // event loop, or refuse), or when kActivationMs have passed.
    const QPointer<QLocalSocket> asker(socket);
    auto answered = std::make_shared<bool>(false);
    // answer(false) replies only once the window is front, while answer(true), from the last
    // timer, replies either way. The shared flag lets only the first reply through, and the
    // QPointer skips a socket already deleted.
    const auto answer = [asker, screen, answered](bool final) {
        if (*answered || !asker || (!final && !isFront(screen)))
            return;
        *answered = true;
        const bool front = isFront(screen);
        qCInfo(lcLaunch) << (front ? "brought to the front for a second launch"
                                   : "a second launch asked for the front: the window system did not make the window active");
        asker->write(front ? kFront : kNotFront);
        // Closing after the write fires disconnected, which deletes the socket.
        asker->disconnectFromServer();
    };
    // The socket is the context of these connections and timers, so they end when it is deleted.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, socket, [answer] { answer(false); });
    // A zero-delay check catches a window already active, for which focusWindowChanged may never
    // fire.
    QTimer::singleShot(0, socket, [answer] { answer(false); });
    QTimer::singleShot(kActivationMs, socket, [answer] { answer(true); });
}

ForegroundRequests::Answer ForegroundRequests::askHolder(const DataFolderLock &lock, int timeoutMs)
{
    const QString path = socketPath(lock.fileDevice(), lock.fileInode());
    if (path.isEmpty())
        return {false, QStringLiteral(", which could not be asked to come to the front (no folder has room for its socket)")};
    // One deadline covers connecting and every read, so timeoutMs bounds the whole exchange, not
    // each step.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return {false, QStringLiteral(", which could not be asked to come to the front (nothing answers at %1)").arg(path)};
    // The asker checks who listens as well, so a socket of another user at this path gets no
    // request.
    if (peerUser(socket) != qint64(::geteuid()))
        return {false, QStringLiteral(", which was not asked to come to the front (%1 is not this user's)").arg(path)};
    socket.write(kRequest);
    socket.flush();
    QByteArray answer;
    // Reads until a newline or 16 bytes; a wait that times out or a peer that closes ends the loop
    // with whatever came.
    while (!answer.endsWith('\n') && answer.size() < kMaxLineBytes) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        answer += socket.read(kMaxLineBytes - answer.size());
    }
    if (answer == kFront)
        return {true, QStringLiteral(", brought to the front")};
    if (answer == kNotFront)
        return {false, QStringLiteral(", which did not come to the front (the window system did not make its window active)")};
    // An empty answer on a still-open connection means the deadline passed; on a closed one, the
    // holder hung up, e.g. after finding this asker gone or refusing its line.
    if (answer.isEmpty() && socket.state() == QLocalSocket::ConnectedState)
        return {false, QStringLiteral(", which could not be brought to the front (no answer within %1 ms)").arg(timeoutMs)};
    if (answer.isEmpty())
        return {false, QStringLiteral(", which could not be brought to the front (%1 closed without an answer)").arg(path)};
    // Any other bytes, a partial line among them, are not a reply this class writes.
    return {false, QStringLiteral(", which could not be brought to the front (the answer at %1 is no client's)").arg(path)};
}
