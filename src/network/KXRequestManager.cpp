/*
 * Sends every request through one QNetworkAccessManager. startRequest() resets the request and
 * either fails it at once when the network is unreachable or sends it in startTransfer(),
 * recording it under a key made from its reply. When a NetworkTransfer finishes,
 * handleReponseResult() finds the request by that key, judges transport, status and content type,
 * and parses the body. handleRequestDataWithRequest() then turns a JSON reply without result
 * "success" into an error, and requestDidFinished() runs the blocks. The run counter and the
 * Running stage make queued callbacks of an earlier or cancelled run do nothing.
 */
#include "KXRequestManager.h"

#include "network/KXBuiltinParametersProtocol.h"
#include "network/KXRequestConfig.h"
#include "network/NetworkLogging.h"
#include "platform/Network.h"
#include "platform/NetworkTransfer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// A QPointer, so a destroyed manager is rebuilt by the next sharedInstance() and
// forgetDestroyedRequest() sees null rather than a dangling pointer.
QPointer<KXRequestManager> &instanceSlot()
{
    static QPointer<KXRequestManager> manager;
    return manager;
}

const QString &networkErrorText()
{
    static const QString text = QStringLiteral("网络错误");
    return text;
}

const QString &dataErrorText()
{
    static const QString text = QStringLiteral("数据错误");
    return text;
}

// The largest reply body read; the largest real reply is a few hundred KiB.
constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;
// A message from the service is shown in a HUD: longer ones are cut.
constexpr qsizetype kMaxMessageLength = 80;

QString shownMessage(const QString &info)
{
    if (info.size() <= kMaxMessageLength)
        return info;
    // A 100-character message keeps its first 79 characters plus an ellipsis, 80 in all; if the
    // 79th is the high half of a surrogate pair it is dropped too, giving 78 plus the ellipsis.
    qsizetype cut = kMaxMessageLength - 1;
    if (cut > 0 && info.at(cut - 1).isHighSurrogate())
        --cut;
    return info.left(cut) + QChar(0x2026);
}

bool acceptableContentType(const QNetworkReply *reply, const QByteArray &body)
{
    static const QList<QByteArray> acceptable = {"text/html", "text/xml", "application/xml", "text/json",
                                                 "application/json"};
    const QByteArray header = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const qsizetype semicolon = header.indexOf(';');
    // Parameters and case are ignored: "Application/JSON; charset=utf-8" gives "application/json".
    const QByteArray mime = (semicolon < 0 ? header : header.left(semicolon)).trimmed().toLower();
    if (mime.isEmpty())
        return body.isEmpty(); // no type is only fine for an empty body
    return acceptable.contains(mime);
}

const char *methodName(KXBaseRequest::RequestMethod method)
{
    switch (method) {
    case KXBaseRequest::GET:
        return "GET";
    case KXBaseRequest::PUT:
        return "PUT";
    case KXBaseRequest::DELETE:
        return "DELETE";
    case KXBaseRequest::POST:
        break;
    }
    return "POST";
}

} // namespace

KXRequestManager::KXRequestManager()
{
    // Parented to the application object, so it is destroyed with it and sharedInstance() then
    // builds a new one.
    setParent(QCoreApplication::instance());
    startNetworkStateMonitoring();
}

KXRequestManager *KXRequestManager::sharedInstance()
{
    QPointer<KXRequestManager> &manager = instanceSlot();
    if (!manager)
        manager = new KXRequestManager;
    return manager;
}

void KXRequestManager::startNetworkStateMonitoring()
{
    Network::startMonitoring();
}

qint64 KXRequestManager::reachabilityStatus() const
{
    return Network::reachabilityStatus();
}

QNetworkAccessManager *KXRequestManager::sessionManager() const
{
    return Network::accessManager();
}

QHash<QString, KXBaseRequest *> KXRequestManager::requestsRecordDictionary() const
{
    QHash<QString, KXBaseRequest *> out;
    for (auto it = m_requestsRecord.cbegin(); it != m_requestsRecord.cend(); ++it) {
        // An entry whose request was destroyed holds a null QPointer and is left out.
        if (it.value())
            out.insert(it.key(), it.value());
    }
    return out;
}

QString KXRequestManager::taskHashKey(const QNetworkReply *task)
{
    // The reply object's address as decimal text, so two live replies never share a key.
    return QString::number(quintptr(task));
}

void KXRequestManager::addRequest(KXBaseRequest *request)
{
    if (request->m_task)
        m_requestsRecord.insert(taskHashKey(request->m_task), request);
}

void KXRequestManager::removeRequest(QNetworkReply *task)
{
    if (task)
        m_requestsRecord.remove(taskHashKey(task));
}

void KXRequestManager::startRequest(KXBaseRequest *request)
{
    if (!request)
        return;
    if (request->m_stage == KXBaseRequest::Stage::Running) {
        qCWarning(lcNetwork) << "a request in flight is not started again" << request->requestUrl();
        return;
    }
    // A finished or stopped request starts afresh.
    request->m_stage = KXBaseRequest::Stage::Running;
    request->m_error.reset();
    request->m_responseObject = QVariant();
    request->m_task = nullptr;
    // Each start gets a new run number; a callback queued by an earlier run compares it and does
    // nothing.
    const quint64 run = ++request->m_run;
    if (reachabilityStatus() == Network::NotReachable) {
        request->m_error = KXRequestError{networkErrorText()};
        // Delivered on the next turn of the event loop, like every reply from the network.
        QTimer::singleShot(0, request, [this, request, run] {
            if (request->m_stage == KXBaseRequest::Stage::Running && request->m_run == run)
                requestDidFinished(request);
        });
        return;
    }
    startTransfer(request);
}

QUrl KXRequestManager::configRequestUrl(const KXBaseRequest *request) const
{
    const QString path = request->requestUrl();
    QString address;
    if (path.startsWith(QLatin1String("http"))) {
        address = path;
    } else {
        QString base = request->baseUrl();
        if (base.isEmpty())
            base = KXRequestConfig::sharedInstance()->baseUrl();
        address = base + path;
    }
    return QUrl(address, QUrl::TolerantMode);
}

KXParameters KXRequestManager::sentParameters(KXBaseRequest *request) const
{
    const KXParameters own = request->requestParameters();
    KXBuiltinParametersProtocol *provider = KXRequestConfig::sharedInstance()->builtinParametersManager();
    if (!provider)
        return own;
    const KXParameters builtin = provider->buildtinParameters();
    if (builtin.isEmpty())
        return own;
    // A built-in parameter replaces the request's own value under the same key.
    return own.merged(builtin);
}

void KXRequestManager::configRequest(KXBaseRequest *request, QNetworkRequest &http) const
{
    http.setRawHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
    NetworkTransfer::prepare(http);
    addCustomRequestHeader(request, http);
}

void KXRequestManager::addCustomRequestHeader(KXBaseRequest *request, QNetworkRequest &http) const
{
    const QMap<QString, QString> headers = request->requestHeaderFieldValueDictionary();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        // An empty key or a null value is skipped with a warning; an empty but non-null value is
        // sent.
        if (it.key().isEmpty() || it.value().isNull()) {
            qCWarning(lcNetwork) << "Error, class of key/value in headerFieldValueDictionary should be NSString.";
            continue;
        }
        http.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
}

void KXRequestManager::startTransfer(KXBaseRequest *request)
{
    QUrl url = configRequestUrl(request);
    const KXBaseRequest::RequestMethod method = request->requestMethod();
    if (!url.isValid() || url.host().isEmpty()) {
        qCWarning(lcNetwork) << "no usable address for" << request->requestUrl();
        request->m_error = KXRequestError{QStringLiteral("bad address")};
        // A bad address is reported like a transport failure: handleRequestDataWithRequest() then
        // replaces this text with the network error text.
        QTimer::singleShot(0, request, [this, request, run = request->m_run] {
            if (request->m_stage == KXBaseRequest::Stage::Running && request->m_run == run) {
                handleRequestDataWithRequest(request);
                requestDidFinished(request);
            }
        });
        return;
    }

    QByteArray body;
    if (request->requestSerializerType() == KXBaseRequest::RequestJSON) {
        // A JSON body carries only requestParameters(); the built-in parameters are merged for
        // form encoding alone.
        body = QJsonDocument(request->requestParameters().toJsonObject()).toJson(QJsonDocument::Compact);
    } else {
        body = sentParameters(request).toFormEncoded();
        if (method == KXBaseRequest::GET || method == KXBaseRequest::DELETE) {
            // Appended to a query the address already has, never replacing it.
            if (!body.isEmpty()) {
                const QString query = url.query(QUrl::FullyEncoded);
                // For example, an address ending "/list?page=2" with body "a=1" becomes
                // "/list?page=2&a=1".
                url.setQuery(query.isEmpty() ? QString::fromLatin1(body)
                                             : query + QLatin1Char('&') + QString::fromLatin1(body),
                             QUrl::StrictMode);
            }
            body.clear();
        }
    }

    QNetworkRequest http(url);
    configRequest(request, http);
    QNetworkAccessManager *session = sessionManager();
    QNetworkReply *task = nullptr;
    switch (method) {
    case KXBaseRequest::GET:
        task = session->get(http);
        break;
    case KXBaseRequest::DELETE:
        task = session->deleteResource(http);
        break;
    case KXBaseRequest::PUT:
        task = session->put(http, body);
        break;
    case KXBaseRequest::POST:
        task = session->post(http, body);
        break;
    }
    qCDebug(lcNetwork).noquote() << methodName(method) << url.path();
    // The time-out is a deadline for the whole transfer, not a limit on a pause between bytes.
    const double seconds = request->requestTimeoutInterval();
    // 30 seconds gives 30 000 ms, 0.0004 is raised to 1 ms, anything above the int range is
    // capped, and zero or negative passes 0 as the deadline.
    const int deadlineMs = seconds > 0 ? int(qBound(1.0, seconds * 1000.0, 2147483647.0)) : 0;
    auto *transfer = new NetworkTransfer(task, kMaxReplyBytes, deadlineMs);
    // m_task is set before addRequest() because the record key is made from it.
    request->m_task = task;
    addRequest(request);
    connect(transfer, &NetworkTransfer::finished, this, [this, transfer] { handleReponseResult(transfer); });
}

void KXRequestManager::handleReponseResult(NetworkTransfer *transfer)
{
    QNetworkReply *task = transfer->reply();
    task->deleteLater(); // the transfer goes with it
    // A missing record means cancel() already removed it, so a reply finishing after abort()
    // reaches no request.
    const auto it = m_requestsRecord.constFind(taskHashKey(task));
    if (it == m_requestsRecord.cend())
        return; // cancelled: nothing is called
    KXBaseRequest *request = it.value();
    // A request destroyed without passing through cancel leaves a null QPointer; its entry is only
    // dropped.
    if (!request) {
        m_requestsRecord.remove(taskHashKey(task));
        return;
    }

    const QByteArray data = transfer->body();
    const int status = task->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString transportError;
    // The error string holds the whole address (a GET's query too), so only its code is kept.
    if (transfer->failure() != NetworkTransfer::Failure::None || task->error() != QNetworkReply::NoError)
        transportError = transfer->failureText();
    else if (status < 200 || status > 299)
        transportError = QStringLiteral("HTTP status %1").arg(status);
    else if (!acceptableContentType(task, data))
        transportError = QStringLiteral("unacceptable content type");

    QVariant reply;
    if (transportError.isEmpty()) {
        switch (request->responseSerializerType()) {
        case KXBaseRequest::ResponseJSON:
            // An empty or whitespace-only JSON body is no transport error; the reply stays null
            // and handleRequestDataWithRequest() reports it with the data error text.
            if (!data.trimmed().isEmpty()) {
                QJsonParseError parseError;
                const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
                if (parseError.error != QJsonParseError::NoError)
                    transportError = QStringLiteral("reply is no JSON");
                else if (document.isObject())
                    reply = QVariant::fromValue(document.object());
                else
                    reply = QVariant::fromValue(document.array());
            }
            break;
        case KXBaseRequest::ResponseRaw:
        case KXBaseRequest::ResponseXML: // kept as bytes: no caller reads XML
            reply = data;
            break;
        }
    }
    if (!transportError.isEmpty()) {
        qCInfo(lcNetwork).noquote() << "transfer failed:" << task->url().path() << status << transportError;
        // On any failure the parsed reply is dropped, so a request never gets data together with
        // an error.
        reply = QVariant();
    }
    request->m_responseObject = reply;
    request->m_error = transportError.isEmpty() ? std::nullopt : std::optional(KXRequestError{transportError});
    handleRequestDataWithRequest(request);
    requestDidFinished(request);
}

void KXRequestManager::handleRequestDataWithRequest(KXBaseRequest *request)
{
    if (request->m_error) {
        // Every transport failure reaches the blocks as the same network error text; the specific
        // reason is only logged above.
        request->m_error = KXRequestError{networkErrorText()};
        return;
    }
    if (request->responseSerializerType() != KXBaseRequest::ResponseJSON)
        return;
    // A JSON array, or no reply at all, fails with the data error text: only an object can carry
    // result.
    if (request->m_responseObject.metaType() != QMetaType::fromType<QJsonObject>()) {
        request->m_error = KXRequestError{dataErrorText()};
        return;
    }
    const QJsonObject object = request->m_responseObject.value<QJsonObject>();
    const QJsonValue result = object.value(QLatin1String("result"));
    const QJsonValue info = object.value(QLatin1String("info"));
    // Only the exact text "success" passes; a missing result, the boolean true or "SUCCESS" fail,
    // and a non-empty info text, cut by shownMessage(), becomes the message.
    if (result.isString() && result.toString() == QLatin1String("success"))
        return;
    const bool hasInfo = info.isString() && !info.toString().isEmpty();
    request->m_error = KXRequestError{hasInfo ? shownMessage(info.toString()) : dataErrorText()};
}

void KXRequestManager::requestDidFinished(KXBaseRequest *request)
{
    // The blocks may delete the request, so the task is read first and each later step checks the
    // guard; the record is removed even when the request is gone.
    QPointer<KXBaseRequest> guard(request);
    QNetworkReply *task = request->m_task;
    request->beginDelivery();
    if (guard && !request->m_error)
        request->requestCompleteSuccess();
    removeRequest(task);
    if (guard)
        request->endDelivery();
}

void KXRequestManager::cancelRequest(KXBaseRequest *request)
{
    cancel(request, false);
}

void KXRequestManager::cancelAllRequests()
{
    // A copy, because cancel() removes entries while the loop runs; a null QPointer is ignored by
    // cancel().
    const QList<QPointer<KXBaseRequest>> snapshot = m_requestsRecord.values();
    for (const QPointer<KXBaseRequest> &request : snapshot)
        cancel(request, false);
}

void KXRequestManager::forgetDestroyedRequest(KXBaseRequest *request)
{
    // Reads the slot instead of calling sharedInstance(), so a request destroyed after the manager
    // does not build a new one.
    if (KXRequestManager *manager = instanceSlot())
        manager->cancel(request, true);
}

void KXRequestManager::cancel(KXBaseRequest *request, bool destroying)
{
    if (!request)
        return;
    // Cleared even when the request is not Running, so a start deferred during delivery no longer
    // happens after a cancel.
    request->m_deferredStart = nullptr; // stopped from its own block: no start afterwards
    if (request->m_stage != KXBaseRequest::Stage::Running)
        return;
    // The stage, record and blocks change before abort(), so the finished signal that abort() may
    // raise finds no record and calls nothing.
    request->m_stage = KXBaseRequest::Stage::Cancelled;
    QNetworkReply *task = request->m_task;
    removeRequest(task);
    request->clearCompletionBlock();
    if (task)
        task->abort();
    // An unparented request is deleted after a cancel unless it is already being destroyed; a
    // parented one is left to its owner.
    if (!destroying && !request->parent())
        request->deleteLater();
}
