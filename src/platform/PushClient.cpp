#include "PushClient.h"

#include "UserDefaults.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>
#include <QUuid>

Q_LOGGING_CATEGORY(lcPush, "client.platform.push")

namespace {
const auto kClientIdKey = "PushClientId";
}

PushClient *PushClient::sharedClient()
{
    static PushClient *instance = new PushClient;
    return instance;
}

PushClient::PushClient() = default;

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
        // A live client answering on the name keeps it: listening would take its socket away.
        QLocalSocket probe;
        probe.connectToServer(socketName);
        if (probe.waitForConnected(200)) {
            probe.disconnectFromServer();
            qCWarning(lcPush) << "push socket" << socketName << "is used by another client";
        } else {
            m_server = new QLocalServer(this);
            m_server->setSocketOptions(QLocalServer::UserAccessOption);
            listening = m_server->listen(socketName);
            if (!listening && m_server->serverError() == QAbstractSocket::AddressInUseError) {
                // A client that ended without closing left its socket file behind.
                QLocalServer::removeServer(socketName);
                listening = m_server->listen(socketName);
            }
            if (listening) {
                connect(m_server, &QLocalServer::newConnection, this, &PushClient::acceptConnections);
                qCInfo(lcPush) << "push payloads on" << m_server->fullServerName();
            } else {
                qCWarning(lcPush) << "cannot listen on push socket" << socketName << m_server->errorString();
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
    if (m_server) {
        m_server->close();
        const QList<QLocalSocket *> sockets = m_buffers.keys();
        m_buffers.clear();
        for (QLocalSocket *socket : sockets) {
            socket->disconnect(this);
            socket->abort();
        }
        delete m_server; // the connections are its children
        m_server = nullptr;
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
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            readFrom(socket);
            const QByteArray rest = m_buffers.take(socket);
            if (!rest.trimmed().isEmpty())
                takeLine(rest);
            socket->deleteLater();
        });
    }
}

void PushClient::readFrom(QLocalSocket *socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    it->append(socket->readAll());
    qsizetype newline;
    while ((newline = it->indexOf('\n')) >= 0) {
        QByteArray line = it->left(newline);
        it->remove(0, newline + 1);
        takeLine(line);
        it = m_buffers.find(socket); // a delegate may have stopped the client
        if (it == m_buffers.end())
            return;
    }
    if (it->size() > kMaxLineBytes) {
        qCWarning(lcPush) << "push line longer than" << kMaxLineBytes << "bytes refused";
        m_buffers.erase(it);
        socket->abort();
    }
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
