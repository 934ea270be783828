#pragma once

#include "network/KXParameters.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QNetworkReply;
class KXRequestDelegate;

// The error of a finished request: the domain is the message for the member ("网络错误",
// "数据错误" or the reply's "info"), the code always -1005.
struct KXRequestError
{
    static constexpr qint64 kCode = -1005;
    QString domain;
    qint64 code = kCode;
};

// One call to the service. Endpoint classes derive from KXRequest (not from this class),
// override requestUrl() and requestParameters(), and take their inputs in the constructor:
//
//     class LoginMemberAPI final : public KXRequest
//     {
//     public:
//         LoginMemberAPI(const QString &ciphertext, const QString &clientId, const QString &identify);
//         QString requestUrl() const override { return QStringLiteral("tMemberLogin.thtml"); }
//         KXParameters requestParameters() const override;   // "interfaceVersion", "p1", ...
//     };
//
// A screen creates the request with new, starts it and keeps no pointer:
//
//     auto *api = new LoginMemberAPI(ciphertext, clientId, identify);
//     api->startRequestWithCompletionBlockWithSuccess(
//         [this](KXBaseRequest *, const QJsonObject &reply) { LoginMemberModel model(reply); ... },
//         [this](KXBaseRequest *, const QString &message) { ... show message ... },
//         this);   // context: the blocks are dropped if this object is gone by then
//
// Exactly one block is called, later, on the main thread (a fresh cached reply: before the
// start call returns); then both blocks are cleared.
//
// Ownership. A request without a QObject parent keeps itself alive while it runs and
// deletes itself (deleteLater) once it has delivered or has been stopped. A request with
// a parent belongs to its parent: it stays after delivery, and the owner may start it
// again, which sends the call anew (give the blocks again: they were cleared):
//
//     m_api = new MemberDetailGetApi;   // QPointer<MemberDetailGetApi> m_api
//     m_api->setParent(this);
//     m_api->startRequestWithCompletionBlockWithSuccess(...);   // again on every refresh
//
// A request in flight is not started a second time. A start asked for from inside one of
// its own blocks runs once the delivery has finished.
class KXBaseRequest : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KXBaseRequest)
public:
    using SuccessBlock = std::function<void(KXBaseRequest *request, const QJsonObject &responseObject)>;
    using FailureBlock = std::function<void(KXBaseRequest *request, const QString &message)>;

    enum RequestMethod { GET = 0, POST = 1, PUT = 2, DELETE = 3 };
    enum ResponseSerializerType { ResponseRaw = 0, ResponseJSON = 1, ResponseXML = 2 };
    enum RequestSerializerType { RequestForm = 0, RequestJSON = 1 };
    enum SessionTaskState { TaskRunning = 0, TaskSuspended = 1, TaskCanceling = 2, TaskCompleted = 3 };

    KXBaseRequest();
    ~KXBaseRequest() override;

    virtual void start();
    // Cancels the transfer; neither block is called afterwards; the request then deletes itself.
    void stop();
    // Not started yet: TaskSuspended; in flight: TaskRunning; stopped: TaskCanceling; else TaskCompleted.
    SessionTaskState requestSessionTaskState() const;
    // Stores both blocks (and the optional context whose destruction drops them), then starts.
    void startRequestWithCompletionBlockWithSuccess(SuccessBlock success, FailureBlock failue,
                                                    QObject *context = nullptr);

    // Hooks of an endpoint class.
    virtual QString baseUrl() const;                     // "" means the configured base address
    virtual QString requestUrl() const;                  // the endpoint, or a whole "http..." address
    virtual KXParameters requestParameters() const;      // none by default
    virtual RequestMethod requestMethod() const;         // POST
    virtual ResponseSerializerType responseSerializerType() const; // JSON
    virtual RequestSerializerType requestSerializerType() const;   // form body
    virtual double requestTimeoutInterval() const;       // seconds; 20 unless set
    virtual QMap<QString, QString> requestHeaderFieldValueDictionary() const; // extra headers
    virtual void requestCompleteSuccess();               // after a call without error

    void setRequestTimeoutInterval(double seconds);
    void clearCompletionBlock();

    int requestTag() const { return m_requestTag; }
    void setRequestTag(int tag) { m_requestTag = tag; }

    QNetworkReply *requestSessionTask() const;
    KXRequestDelegate *delegate() const;
    // Held weakly: the delegate must be a QObject (others are ignored with a warning).
    void setDelegate(KXRequestDelegate *delegate);

    // The reply as parsed: a QJsonObject or QJsonArray for a JSON reply (or the cached
    // reply), the bytes for a raw reply; invalid after a transport failure or refused start.
    QVariant responseObject() const { return m_responseObject; }
    QJsonObject responseJSONObject() const; // the reply object, empty when there is none
    const std::optional<KXRequestError> &error() const { return m_error; }

    SuccessBlock successCompletionBlock() const { return m_success; }
    FailureBlock failureCompletionBlock() const { return m_failure; }
    void setSuccessCompletionBlock(SuccessBlock block) { m_success = std::move(block); }
    void setFailureCompletionBlock(FailureBlock block) { m_failure = std::move(block); }

protected:
    enum class Stage { Created, Running, Finished, Cancelled };

    // Calls the blocks and the delegate (skipping blocks whose context is gone).
    void callCompletionBlocks();
    // True when the start is put off until the delivery in progress has finished.
    bool deferStartWhileDelivering(std::function<void()> start);
    // Marks the request finished and calls the blocks and the delegate.
    void beginDelivery();
    // After a delivery: clears the blocks, then runs a start asked for meanwhile, or lets a
    // request without a parent go.
    void endDelivery();

    Stage m_stage = Stage::Created;
    QVariant m_responseObject;
    std::optional<KXRequestError> m_error;

private:
    friend class KXRequestManager;

    int m_requestTag = 0;
    double m_timeout = 20.0;
    QPointer<QNetworkReply> m_task;
    QPointer<QObject> m_delegateObject;
    KXRequestDelegate *m_delegate = nullptr;
    SuccessBlock m_success;
    FailureBlock m_failure;
    QPointer<QObject> m_context;
    bool m_hasContext = false;
    bool m_delivering = false;
    std::function<void()> m_deferredStart;
    quint64 m_run = 0; // counts the starts, so a late event of an earlier run is dropped
};
