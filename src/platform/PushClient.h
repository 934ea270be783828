#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QTimer;

// What the push client tells the application. Implemented by a QObject subclass handed
// to PushClient::startWithAppId; every call comes on the main thread.
class PushClientDelegate
{
public:
    virtual ~PushClientDelegate() = default;
    // The client has registered; clientId is the id the service knows this install by.
    virtual void pushClientDidRegisterClient(const QString &clientId) { Q_UNUSED(clientId); }
    virtual void pushClientDidOccurError(const QString &error) { Q_UNUSED(error); }
    // A payload has arrived; its bytes are fetched with retrivePayloadById.
    virtual void pushClientDidReceivePayload(const QString &payloadId, const QString &taskId,
                                             const QString &messageId, bool offLine, const QString &appId)
    {
        Q_UNUSED(payloadId);
        Q_UNUSED(taskId);
        Q_UNUSED(messageId);
        Q_UNUSED(offLine);
        Q_UNUSED(appId);
    }
    // The payloads taken from the socket in one turn of the event loop come between these
    // two calls, so that the application can store them together.
    virtual void pushClientWillReceivePayloads() {}
    virtual void pushClientDidReceivePayloads() {}
};

// The push-notification client. Its transport here is a local socket: the client listens
// on a QLocalServer (only the same user may connect) and takes one payload per line, the
// payload's JSON text exactly as the push service would deliver it. Each line becomes a
// payload with a running number as its id and the offline flag false. A last line
// without a newline is taken when its sender has closed the connection; not when the
// connection stopped taking bytes while its sender was still connected (it was closed for
// a newcomer, or left the line unfinished past Limits::unfinishedLineIdleMs: the sender's
// write of the rest fails), nor when it goes past a limit. Lines longer than kMaxLineBytes
// are refused and the sender is disconnected.
//
// Connections are read in turns: each turn of the event loop takes up to
// Limits::linesPerTurn lines from each connection in order, and ends early once it has run
// Limits::turnMs, so that neither the other senders nor the user interface wait on a
// sender writing at full speed. Such a sender is also slowed to Limits::linesPerSecond
// (after as many at once): its further lines wait in the socket, and it waits to write.
// What a connection holds once it takes no new bytes (its sender closed it, or it made
// room) is taken without that pace.
// The payloads of one turn reach the delegate between pushClientWillReceivePayloads and
// pushClientDidReceivePayloads.
//
// Every connection is accepted at once (Qt's server would otherwise keep waiting ones
// reading without bound) and read in turns; Limits::maxConnections bounds those open. A
// newcomer beyond it takes the place of one: one that has delivered its lines and waits
// (the one idle longest), else one that has sent nothing for Limits::silentMs since it was
// accepted, else the one with the fewest bytes still to be taken. That one stops taking
// bytes, so its sender's next write fails, and is read to its end in turns: no line whose
// write succeeded is lost. A connection accepted a moment ago that has sent nothing yet is
// never closed for room; when every other one is such, the newcomer itself is closed (after
// the lines it had sent). Connections being read to their end may be as many again; past
// that the one with the fewest bytes left is read out at once. A connection that leaves a
// line unfinished for Limits::unfinishedLineIdleMs (or sends nothing for Limits::idleMs) is
// closed; bytes of it that Qt or the kernel still holds are no idleness (the client's
// thread was busy), and a close for room or idleness first stops it taking bytes, then
// takes what it holds, so that a write is either read or fails (an unfinished last line then
// is whole only if its sender had closed before the stop). The unfinished lines of all
// connections together may hold Limits::maxBufferedBytes (the connection that goes past it
// is closed). Bytes are dropped only by those closes for a limit, by the close of a line
// left unfinished (for idleness, or cut short by a close for room), and by stop(); each says
// so in the log. If the server
// stops listening (accepting failed), or its socket file is no longer the socket it
// listens on (removed, or replaced by another file), that is logged and it listens again.
//
// The client id is a random UUID made on the first start and kept in the user defaults,
// so it stays the same across launches. Registration is reported once per start, on
// the next turn of the event loop. Delivery is on the main thread.
class PushClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PushClient)
public:
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;
    // Payloads not fetched are kept up to this count; the oldest go first.
    static constexpr qsizetype kMaxStoredPayloads = 64;

    struct Limits
    {
        int maxConnections = 64; // open at once, besides those being read to their end
        int unfinishedLineIdleMs = 5000;
        int idleMs = 5000;
        qsizetype maxBufferedBytes = 256 * 1024;
        int watchIntervalMs = 2000; // how often the listening socket is checked
        int linesPerTurn = 16;      // from each connection
        int turnMs = 20;            // a turn takes no further line after this
        int linesPerSecond = 200;   // from each connection, after as many at once
        int silentMs = 1000;        // a connection that has sent nothing this long may make room
    };
    Limits limits() const { return m_limits; }
    // Applies to connections made from now on and to the next check of the socket.
    void setLimits(const Limits &limits);
    int connectionCount() const { return int(m_connections.size()); }

    static PushClient *sharedClient();

    // Starts (or restarts) the client: listens on socketName and reports the client id to
    // the delegate (a QObject implementing PushClientDelegate, held weakly). False when
    // the socket could not be opened; the client id is still reported then.
    bool startWithAppId(const QString &appId, const QString &appKey, const QString &appSecret,
                        QObject *delegate, const QString &socketName);
    // Closes every connection: what they hold is not taken (the log says how much).
    void stop();

    bool isListening() const;
    QString socketName() const { return m_socketName; }
    // The full address of the socket (on Unix a path), empty while not listening.
    QString serverName() const;

    QString appId() const { return m_appId; }
    QString clientId() const;

    // The bytes of a received payload; null when the id is unknown. A payload is handed
    // out once.
    QByteArray retrivePayloadById(const QString &payloadId);

    // The device token the application registered with ("" when registration failed).
    void registerDeviceToken(const QString &deviceToken);
    QString deviceToken() const { return m_deviceToken; }

    // Hands over one payload as if it had come through the socket (also used by the socket).
    void receivePayload(const QByteArray &bytes, bool offLine = false);

signals:
    void payloadReceived(const QString &payloadId);

private:
    PushClient();
    class DeliveryTurn;
    struct Connection
    {
        QByteArray buffer; // an unfinished line
        QTimer *idle = nullptr;
        qint64 lastActive = 0; // m_activity's reading at the connection's last bytes
        qint64 acceptedAt = 0; // m_activity's reading when it was accepted
        quint64 order = 0;     // accepted as the order-th
        bool sent = false;     // it has sent bytes
        bool closing = false;  // it takes no new bytes (it made room, or its sender closed): the rest is taken
        bool ended = false;    // the socket reached its end; what it sent is still being taken
        bool cutShort = false; // it stopped taking bytes while its sender was connected: an unfinished line is dropped
        double allowance = 0;   // lines it may give now (a second's worth when accepted)
        qint64 allowanceAt = 0; // m_activity's reading when the allowance was counted
        bool paced = false;     // it went past Limits::linesPerSecond once (logged once)
    };

    bool listen(QString *failure);
    void watchListening();
    bool socketFileIsOurs(QString *change) const;
    void acceptConnections();
    void makeRoom(QLocalSocket *newcomer);
    QLocalSocket *connectionToClose(QLocalSocket *newcomer) const;
    void closeForRoom(QLocalSocket *socket);
    void closeIfIdle(QLocalSocket *socket);
    bool stopTaking(QLocalSocket *socket);
    static bool takesBytes(const Connection &connection) { return !connection.closing && !connection.ended; }
    static bool senderClosed(QLocalSocket *socket);
    int countConnections(bool takingBytes) const;
    qint64 waitingBytes(QLocalSocket *socket, const Connection &connection) const;
    static qint64 kernelBytes(QLocalSocket *socket);
    void queueForTurn(QLocalSocket *socket);
    void readInTurn();
    int allowedLines(Connection &connection);
    bool takeLines(QLocalSocket *socket, const QElapsedTimer &turn, int *waitMs);
    bool nextLine(QLocalSocket *socket, QByteArray &line);
    void readOut(QLocalSocket *socket);
    bool checkUnfinished(QLocalSocket *socket);
    void restartIdleTimer(Connection &connection);
    void closeConnection(QLocalSocket *socket, bool takeRest);
    void takeLine(QByteArray line);
    PushClientDelegate *delegate() const;

    QLocalServer *m_server = nullptr;
    QPointer<QObject> m_delegate;
    QString m_appId;
    QString m_socketName;
    QString m_deviceToken;
    qint64 m_nextPayloadId = 1;
    QHash<QString, QByteArray> m_payloads;
    QList<QString> m_payloadOrder;
    QHash<QLocalSocket *, Connection> m_connections;
    QList<QLocalSocket *> m_ready; // connections with something to take, in the order they are served
    QTimer *m_turn = nullptr;
    qsizetype m_bufferedBytes = 0;
    Limits m_limits;
    QTimer *m_watch = nullptr;
    quint64 m_socketDevice = 0; // the socket file listened on
    quint64 m_socketInode = 0;
    bool m_relistenFailed = false; // logged once until it works again
    bool m_crowded = false;        // making room for a newcomer was logged; logged again after a free slot
    bool m_turningAway = false;    // closing a newcomer was logged; logged again after a free slot
    quint64 m_accepted = 0;        // connections accepted so far
    QElapsedTimer m_activity;      // the clock of Connection::lastActive
    int m_generation = 0;
    bool m_accepting = false;
    int m_turnDepth = 0;               // DeliveryTurns open
    QPointer<QObject> m_batchDelegate; // told that the open turn's payloads began
    bool m_batchOpen = false;
};
