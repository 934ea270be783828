#pragma once

#include "Multipart.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <QPointer>

#include <map>
#include <memory>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;
class QTcpSocket;

// What the fake service answers to one request.
struct ScriptedReply
{
    ScriptedReply() = default;
    ScriptedReply(int status, QByteArray body, QByteArray contentType = "application/json", int delayMs = 0)
        : status(status)
        , body(std::move(body))
        , contentType(std::move(contentType))
        , delayMs(delayMs)
    {
    }

    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0; // the answer leaves after this long; the event loop keeps running meanwhile
    QList<QPair<QByteArray, QByteArray>> headers; // extra header lines, e.g. a redirect's Location
    // > 0: after the headers, this many spaces follow the body, without a Content-Length, as
    // fast as the client reads them (a reply that never seems to end).
    qint64 streamBytes = 0;
    // > 0: the body (with its Content-Length) leaves one byte at a time, this often.
    int dripIntervalMs = 0;

    static ScriptedReply redirect(int status, const QString &location);
};

// One part of a multipart/form-data body (fileName empty for a plain field).
using RecordedPart = MultipartPart;

// A request as the fake service saw it, recorded before it was answered.
struct RecordedRequest
{
    QByteArray method;                     // "POST", "GET", ...
    QString path;                          // without the leading "/", e.g. "tMemberLogin.thtml"
    QList<QPair<QString, QString>> fields; // form fields decoded, in order, repeated keys kept
    QList<RecordedPart> parts;             // multipart parts, in order
    QHash<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;                       // raw body

    QString field(const QString &key) const; // first value, null QString when absent
    QStringList values(const QString &key) const;
    bool hasField(const QString &key) const;
};

Q_DECLARE_METATYPE(RecordedRequest)

// A stand-in for the platform's HTTP service in tests: listens on 127.0.0.1 on a free
// port, records every request (form fields, multipart parts, headers, raw body) and
// answers with scripted replies. Runs on the thread that owns it, like the client.
//
// Form fields: an application/x-www-form-urlencoded body ("+" is a space, %XX is
// UTF-8), the URL's query, and the plain (file-less) parts of a multipart body.
// Replies: one-shot replies queued for a path go first, in order; then the standing
// reply of that path; else 404 with a small JSON body.
class FakeService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeService)

public:
    explicit FakeService(QObject *parent = nullptr);
    ~FakeService() override;

    bool start(); // listens on 127.0.0.1, free port
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>/"

    void setReply(const QString &path, const ScriptedReply &reply); // standing reply for that path
    void setJsonReply(const QString &path, const QByteArray &json, int status = 200);
    void enqueueReply(const QString &path, const ScriptedReply &reply); // one-shot, before the standing one

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requestsTo(const QString &path) const;
    int requestCount(const QString &path = {}) const; // null path: all requests
    bool waitForRequests(int count, int timeoutMs = 5000); // spins the event loop until count requests in all
    // Spins the event loop until no transfer of the app's network access manager runs, so
    // whatever the client has sent by now has been answered (and counted here). A check
    // that nothing more was sent waits for this, never for a fixed time.
    static bool waitForTransfersToEnd(int timeoutMs = 5000);
    // Spins the event loop until every delayed reply has fallen due (sent, or dropped for a
    // client that left): a check that a late answer changed nothing waits for this.
    bool waitForDelayedReplies(int timeoutMs = 5000);

    // Bytes of body written for streamed and dripped replies so far, over all of them.
    qint64 bodyBytesWritten() const { return m_bodyBytesWritten; }

    void clear();         // forgets the recorded requests and every scripted reply
    void clearRequests(); // forgets the recorded requests only

    // Decoders, public so they can be checked on their own.
    static QList<QPair<QString, QString>> decodeForm(const QByteArray &body);
    static QList<RecordedPart> decodeMultipart(const QByteArray &body, const QByteArray &contentType);

Q_SIGNALS:
    void requestReceived(const RecordedRequest &request);

private:
    void handle(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    void send(const ScriptedReply &reply, std::unique_ptr<QHttpServerResponder> responder);
    void streamMore(quint64 id);
    void dripMore(quint64 id);
    ScriptedReply takeReply(const QString &path);

    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    QHash<QString, ScriptedReply> m_standing;
    QHash<QString, QList<ScriptedReply>> m_queued;
    QList<RecordedRequest> m_requests;

    struct Pending
    {
        QPointer<QTcpSocket> socket;
        std::unique_ptr<QHttpServerResponder> responder;
        ScriptedReply reply;
        qint64 sent = 0; // body bytes of a streamed or dripped reply written so far
    };
    std::map<quint64, Pending> m_pending; // delayed, streamed and dripped replies not yet done
    quint64 m_lastPendingId = 0;
    int m_delayedPending = 0;
    qint64 m_bodyBytesWritten = 0;
};
