/*
 * Runs a local HTTP server that records every request it gets and answers each path with a
 * scripted reply. All requests reach handle, which parses the path, method, headers and form or
 * multipart fields into a RecordedRequest. It then picks a reply for the path: a queued reply
 * first, then the standing reply, then a 404. It records the request, emits requestReceived, and
 * sends the reply at once or after a delay. Delayed, streamed and dripped replies keep their
 * responder in m_pending under an id until they finish or the client leaves. port and baseUrl mean
 * something only after start succeeds.
 */
#include "FakeService.h"

#include "platform/Network.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>

Q_LOGGING_CATEGORY(lcFakeService, "client.tests.fakeservice")

QString RecordedRequest::field(const QString &key) const
{
    // Returns the first matching value, or a null QString when the key is absent; decodeForm
    // stores missing values as "", so callers can tell an absent key from an empty one.
    for (const auto &[k, v] : fields) {
        if (k == key)
            return v;
    }
    return QString();
}

// Keeps duplicates in request order, e.g. "a=1&a=2" gives ["1", "2"].
QStringList RecordedRequest::values(const QString &key) const
{
    QStringList out;
    for (const auto &[k, v] : fields) {
        if (k == key)
            out << v;
    }
    return out;
}

bool RecordedRequest::hasField(const QString &key) const
{
    for (const auto &pair : fields) {
        if (pair.first == key)
            return true;
    }
    return false;
}

namespace {

// '+' becomes a space before percent decoding, so an encoded "%2B" still ends up as a literal '+',
// e.g. "a+b%2Bc" gives "a b+c".
QString decodeFormComponent(QByteArray raw)
{
    raw.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

QByteArray contentTypeOf(const QHash<QByteArray, QByteArray> &headers)
{
    // handle stores header names lowercased, so the lookup key is lowercase too.
    return headers.value(QByteArrayLiteral("content-type"));
}

} // namespace

FakeService::FakeService(QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QHttpServer>())
{
    // Registered so RecordedRequest can be carried by requestReceived through QSignalSpy or queued
    // connections.
    qRegisterMetaType<RecordedRequest>();
    // No routes are added, so every request falls through to the missing handler and thus to
    // handle.
    m_server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        handle(request, std::move(responder));
    });
}

FakeService::~FakeService()
{
    // Unanswered delayed replies go before the server and its sockets do.
    m_pending.clear();
    m_server.reset();
}

bool FakeService::start()
{
    // Port 0 lets the system choose a free port; listen returns 0 on failure, which start reports
    // as false.
    m_port = m_server->listen(QHostAddress(QHostAddress::LocalHost), 0);
    if (m_port == 0)
        qCWarning(lcFakeService) << "could not listen on 127.0.0.1";
    return m_port != 0;
}

quint16 FakeService::port() const
{
    return m_port;
}

QString FakeService::baseUrl() const
{
    // The trailing slash pairs with handle stripping the leading one, so a request to baseUrl() +
    // "api/x" is recorded and matched as "api/x".
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

void FakeService::setReply(const QString &path, const ScriptedReply &reply)
{
    // Replaces any earlier standing reply for the path; it answers every request that has no
    // queued reply left.
    m_standing.insert(path, reply);
}

void FakeService::setJsonReply(const QString &path, const QByteArray &json, int status)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = json;
    setReply(path, reply);
}

void FakeService::enqueueReply(const QString &path, const ScriptedReply &reply)
{
    // Queued replies are used once each, oldest first, before the standing reply is consulted.
    m_queued[path].append(reply);
}

QList<RecordedRequest> FakeService::requests() const
{
    return m_requests;
}

QList<RecordedRequest> FakeService::requestsTo(const QString &path) const
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : m_requests) {
        if (r.path == path)
            out << r;
    }
    return out;
}

int FakeService::requestCount(const QString &path) const
{
    // A null path counts all requests; an empty but non-null path counts only requests to "/",
    // whose stripped path is "".
    if (path.isNull())
        return int(m_requests.size());
    return int(requestsTo(path).size());
}

bool FakeService::waitForTransfersToEnd(int timeoutMs)
{
    // Polls only replies that are children of the shared access manager, so replies parented
    // elsewhere are not waited for.
    return QTest::qWaitFor(
        [] {
            const auto replies = Network::accessManager()->findChildren<QNetworkReply *>();
            return std::none_of(replies.begin(), replies.end(), [](QNetworkReply *reply) { return reply->isRunning(); });
        },
        timeoutMs);
}

bool FakeService::waitForDelayedReplies(int timeoutMs)
{
    // m_delayedPending drops when each delay timer fires, even if the client left, so this does
    // not wait for streamed or dripped bodies.
    return QTest::qWaitFor([this] { return m_delayedPending == 0; }, timeoutMs);
}

bool FakeService::waitForRequests(int count, int timeoutMs)
{
    if (m_requests.size() >= count)
        return true;
    // A local loop quits either on timeout or once enough requests arrived; the count is checked
    // again afterwards, so a timeout returns false.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &FakeService::requestReceived, &loop, [&] {
        if (m_requests.size() >= count)
            loop.quit();
    });
    timer.start(timeoutMs);
    loop.exec();
    return m_requests.size() >= count;
}

void FakeService::clear()
{
    // Replies already delayed or streaming in m_pending are left alone.
    m_requests.clear();
    m_standing.clear();
    m_queued.clear();
}

void FakeService::clearRequests()
{
    m_requests.clear();
}

QList<QPair<QString, QString>> FakeService::decodeForm(const QByteArray &body)
{
    QList<QPair<QString, QString>> fields;
    // Empty pairs from "a=1&&b=2" are skipped; "x&y=1" gives ("x", "") and ("y", "1").
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        QString decodedValue = decodeFormComponent(value);
        if (decodedValue.isNull())
            decodedValue = QStringLiteral(""); // a key without a value still has one: the empty text
        fields.append({decodeFormComponent(key), decodedValue});
    }
    return fields;
}

QList<RecordedPart> FakeService::decodeMultipart(const QByteArray &body, const QByteArray &contentType)
{
    return parseMultipart(body, contentType);
}

ScriptedReply FakeService::takeReply(const QString &path)
{
    // An emptied queue is erased, so m_queued only holds non-empty lists.
    if (auto it = m_queued.find(path); it != m_queued.end() && !it->isEmpty()) {
        ScriptedReply reply = it->takeFirst();
        if (it->isEmpty())
            m_queued.erase(it);
        return reply;
    }
    if (auto it = m_standing.constFind(path); it != m_standing.cend())
        return *it;
    // Unscripted paths get a 404 with a failure JSON body rather than a hang.
    ScriptedReply missing;
    missing.status = 404;
    missing.body = QByteArrayLiteral("{\"result\":\"fail\",\"info\":\"no reply scripted for this path\"}");
    return missing;
}

void FakeService::handle(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    RecordedRequest recorded;
    const QUrl url = request.url();
    // The path is fully decoded and loses its leading slash, so "/api/x" matches a script set for
    // "api/x".
    recorded.path = url.path(QUrl::FullyDecoded);
    if (recorded.path.startsWith(QLatin1Char('/')))
        recorded.path.remove(0, 1);
    recorded.method = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()));
    recorded.method = recorded.method.toUpper();
    // Repeated headers are joined with ", " under one lowercase key.
    for (const auto &[name, value] : request.headers()) {
        const QByteArray key = name.toLower();
        if (recorded.headers.contains(key))
            recorded.headers[key] += QByteArrayLiteral(", ") + value;
        else
            recorded.headers.insert(key, value);
    }
    recorded.body = request.body();

    // Query fields come first and body fields are appended, so field() prefers the query value for
    // a shared key.
    if (url.hasQuery())
        recorded.fields = decodeForm(url.query(QUrl::FullyEncoded).toLatin1());
    const QByteArray contentType = contentTypeOf(recorded.headers);
    // Parameters are dropped for the comparison, e.g. "multipart/form-data; boundary=x" gives
    // "multipart/form-data"; the full value still goes to the parser for the boundary.
    const QByteArray mediaType = contentType.split(';').first().trimmed().toLower();
    if (mediaType == "application/x-www-form-urlencoded") {
        recorded.fields += decodeForm(recorded.body);
    } else if (mediaType == "multipart/form-data") {
        recorded.parts = decodeMultipart(recorded.body, contentType);
        for (const RecordedPart &part : std::as_const(recorded.parts)) {
            // Only named parts without a file name become text fields; file parts stay in parts
            // alone.
            if (!part.name.isEmpty() && part.fileName.isEmpty())
                recorded.fields.append({QString::fromUtf8(part.name), QString::fromUtf8(part.data)});
        }
    }

    // The reply is chosen before requestReceived fires, so a listener that scripts this path
    // affects the next request, not this one.
    const ScriptedReply reply = takeReply(recorded.path);
    m_requests.append(recorded);
    Q_EMIT requestReceived(recorded);

    // The responder moves to the heap so it can outlive this call for delayed and streamed
    // replies.
    auto owned = std::make_unique<QHttpServerResponder>(std::move(responder));
    if (reply.delayMs <= 0) {
        send(reply, std::move(owned));
        return;
    }
    // The responder only holds a raw socket pointer: if the client gives up during the
    // delay the socket goes away, and then nothing may be written.
    const quint64 id = ++m_lastPendingId;
    QPointer<QTcpSocket> socket = owned->socket();
    m_pending.emplace(id, Pending{socket, std::move(owned), reply, 0});
    ++m_delayedPending;
    // The timer is bound to this, so it does not fire after the service is destroyed.
    QTimer::singleShot(reply.delayMs, this, [this, id] {
        --m_delayedPending;
        auto it = m_pending.find(id);
        if (it == m_pending.end())
            return;
        // send may insert new entries into m_pending, so the entry is moved out and erased first
        // instead of being used in place.
        Pending pending = std::move(it->second);
        m_pending.erase(it);
        if (pending.socket && pending.socket->state() == QAbstractSocket::ConnectedState)
            send(pending.reply, std::move(pending.responder));
        else
            qCDebug(lcFakeService) << "client left before the delayed reply";
    });
}

ScriptedReply ScriptedReply::redirect(int status, const QString &location)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = QByteArrayLiteral("{\"result\":\"success\",\"info\":\"moved\"}");
    reply.headers.append({QByteArrayLiteral("Location"), location.toUtf8()});
    return reply;
}

void FakeService::send(const ScriptedReply &reply, std::unique_ptr<QHttpServerResponder> responder)
{
    const auto status = QHttpServerResponder::StatusCode(reply.status);
    // With no extra headers, streaming or dripping, the body goes out in one write call.
    if (reply.headers.isEmpty() && reply.streamBytes <= 0 && reply.dripIntervalMs <= 0) {
        if (reply.contentType.isEmpty())
            responder->write(reply.body, QHttpServerResponder::HeaderList{}, status);
        else
            responder->write(reply.body, reply.contentType, status);
        return;
    }

    responder->writeStatusLine(status);
    if (!reply.contentType.isEmpty())
        responder->writeHeader(QByteArrayLiteral("Content-Type"), reply.contentType);
    for (const auto &[name, value] : reply.headers)
        responder->writeHeader(name, value);
    // A streamed body has no known length, so closing the connection marks its end; otherwise
    // Content-Length is the scripted body size.
    if (reply.streamBytes > 0)
        responder->writeHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
    else
        responder->writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(reply.body.size()));
    if (reply.streamBytes <= 0 && reply.dripIntervalMs <= 0) {
        responder->writeBody(reply.body);
        return;
    }

    const quint64 id = ++m_lastPendingId;
    QPointer<QTcpSocket> socket = responder->socket();
    m_pending.emplace(id, Pending{socket, std::move(responder), reply, 0});
    // The scripted body goes first, then streamBytes of space padding; each bytesWritten signal
    // calls streamMore to top up the buffer.
    if (reply.streamBytes > 0) {
        Pending &pending = m_pending.at(id);
        pending.responder->writeBody(reply.body);
        connect(socket, &QIODevice::bytesWritten, this, [this, id] { streamMore(id); });
        streamMore(id);
    } else {
        dripMore(id);
    }
}

void FakeService::streamMore(quint64 id)
{
    constexpr qint64 kChunk = 64 * 1024;
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    Pending &pending = it->second;
    if (!pending.socket || pending.socket->state() != QAbstractSocket::ConnectedState) {
        m_pending.erase(it);
        return;
    }
    // Only as fast as the client takes it: a little ahead of what has left.
    while (pending.sent < pending.reply.streamBytes && pending.socket->bytesToWrite() < 2 * kChunk) {
        const qint64 size = qMin(kChunk, pending.reply.streamBytes - pending.sent);
        pending.responder->writeBody(QByteArray(size, ' '));
        pending.sent += size;
        m_bodyBytesWritten += size;
    }
    // After the last chunk the connection is closed, and erasing the entry frees the responder.
    if (pending.sent >= pending.reply.streamBytes) {
        pending.socket->disconnectFromHost();
        m_pending.erase(it);
    }
}

void FakeService::dripMore(quint64 id)
{
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return;
    Pending &pending = it->second;
    if (!pending.socket || pending.socket->state() != QAbstractSocket::ConnectedState) {
        m_pending.erase(it);
        return;
    }
    // One byte per dripIntervalMs, e.g. a 5-byte body at 100 ms takes about 500 ms; the entry goes
    // once all bytes are sent or the client leaves.
    if (pending.sent >= pending.reply.body.size()) {
        m_pending.erase(it);
        return;
    }
    pending.responder->writeBody(pending.reply.body.mid(pending.sent, 1));
    ++pending.sent;
    ++m_bodyBytesWritten;
    QTimer::singleShot(pending.reply.dripIntervalMs, this, [this, id] { dripMore(id); });
}
