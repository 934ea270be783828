/*
 * Runs a request's lifecycle around KXRequestManager. start hands the request to the manager.
 * Delivery happens in two halves: beginDelivery marks the request finished and calls the matching
 * block and the delegate, and endDelivery clears the blocks, then either runs a start queued
 * meanwhile or deletes a request that has no parent. The m_delivering flag lets a block restart
 * its own request without re-entering the manager mid-delivery. The default hooks give POST, a
 * form body, a JSON reply and a 20-second timeout.
 */
#include "KXBaseRequest.h"

#include "network/KXRequestDelegate.h"
#include "network/KXRequestManager.h"
#include "network/NetworkLogging.h"

#include <QNetworkReply>

KXBaseRequest::KXBaseRequest() = default;

KXBaseRequest::~KXBaseRequest()
{
    // A request destroyed in flight must not be called back by its transfer.
    if (m_stage == Stage::Running)
        KXRequestManager::forgetDestroyedRequest(this);
}

void KXBaseRequest::start()
{
    // A start asked for inside a block is queued and later runs from endDelivery.
    if (deferStartWhileDelivering([this] { start(); }))
        return;
    KXRequestManager::sharedInstance()->startRequest(this);
}

void KXBaseRequest::stop()
{
    KXRequestManager::sharedInstance()->cancelRequest(this);
}

KXBaseRequest::SessionTaskState KXBaseRequest::requestSessionTaskState() const
{
    // Finished falls through to TaskCompleted.
    switch (m_stage) {
    case Stage::Created:
        return TaskSuspended;
    case Stage::Running:
        return TaskRunning;
    case Stage::Cancelled:
        return TaskCanceling;
    case Stage::Finished:
        break;
    }
    return TaskCompleted;
}

void KXBaseRequest::startRequestWithCompletionBlockWithSuccess(SuccessBlock success, FailureBlock failue,
                                                               QObject *context)
{
    // Called from one of its own blocks: the new blocks must survive the clearing that
    // ends the delivery in progress.
    if (m_delivering) {
        // Both a flag and a QPointer are captured. That lets the deferred start tell "no context
        // given" from "context destroyed since", which look the same as a null pointer.
        const bool hasContext = context != nullptr;
        deferStartWhileDelivering([this, success, failue, hasContext, guard = QPointer<QObject>(context)] {
            if (hasContext && !guard) // the context went meanwhile: the call goes out, its blocks do not run
                startRequestWithCompletionBlockWithSuccess(nullptr, nullptr, nullptr);
            else
                startRequestWithCompletionBlockWithSuccess(success, failue, guard.data());
        });
        return;
    }
    // The blocks are stored before start, so a reply delivered during start already finds them.
    m_success = std::move(success);
    m_failure = std::move(failue);
    m_context = context;
    // m_context alone cannot tell an absent context from a destroyed one, so this flag records
    // which it was.
    m_hasContext = context != nullptr;
    start();
}

QString KXBaseRequest::baseUrl() const
{
    return QStringLiteral("");
}

QString KXBaseRequest::requestUrl() const
{
    return QStringLiteral("");
}

KXParameters KXBaseRequest::requestParameters() const
{
    return {};
}

KXBaseRequest::RequestMethod KXBaseRequest::requestMethod() const
{
    return POST;
}

KXBaseRequest::ResponseSerializerType KXBaseRequest::responseSerializerType() const
{
    return ResponseJSON;
}

KXBaseRequest::RequestSerializerType KXBaseRequest::requestSerializerType() const
{
    return RequestForm;
}

double KXBaseRequest::requestTimeoutInterval() const
{
    return m_timeout;
}

QMap<QString, QString> KXBaseRequest::requestHeaderFieldValueDictionary() const
{
    return {};
}

void KXBaseRequest::requestCompleteSuccess()
{
}

void KXBaseRequest::setRequestTimeoutInterval(double seconds)
{
    m_timeout = seconds;
}

void KXBaseRequest::clearCompletionBlock()
{
    m_success = nullptr;
    m_failure = nullptr;
}

QNetworkReply *KXBaseRequest::requestSessionTask() const
{
    return m_task;
}

KXRequestDelegate *KXBaseRequest::delegate() const
{
    // The interface pointer is handed out only while the QObject it came from still exists; the
    // QPointer is what notices the deletion.
    return m_delegateObject ? m_delegate : nullptr;
}

void KXBaseRequest::setDelegate(KXRequestDelegate *delegate)
{
    // The cast succeeds only when the delegate's class also derives from QObject.
    QObject *object = dynamic_cast<QObject *>(delegate);
    if (delegate && !object) {
        qCWarning(lcNetwork) << "a request delegate must be a QObject; ignored";
        delegate = nullptr;
    }
    m_delegate = delegate;
    m_delegateObject = object;
}

QJsonObject KXBaseRequest::responseJSONObject() const
{
    // A JSON array or raw bytes give an empty object.
    if (m_responseObject.metaType() == QMetaType::fromType<QJsonObject>())
        return m_responseObject.value<QJsonObject>();
    return {};
}

void KXBaseRequest::callCompletionBlocks()
{
    // This is decided once, before any block runs.
    const bool contextGone = m_hasContext && !m_context;
    // A block may delete the request, for example by deleting its parent. self then becomes null
    // and the delegate is skipped.
    QPointer<KXBaseRequest> self(this);
    if (m_error) {
        // The block is copied before the call, so a block that replaces or clears m_failure does
        // not destroy the function that is running.
        const FailureBlock failure = m_failure;
        if (failure && !contextGone)
            failure(this, m_error->domain);
    } else {
        const SuccessBlock success = m_success;
        if (success && !contextGone)
            success(this, responseJSONObject());
    }
    if (!self)
        return;
    if (KXRequestDelegate *listener = delegate())
        listener->requestDidFinished(this, m_error ? m_error->domain : QString());
}

bool KXBaseRequest::deferStartWhileDelivering(std::function<void()> start)
{
    if (!m_delivering)
        return false;
    // Only the latest queued start is kept; a second one during the same delivery replaces the
    // first.
    m_deferredStart = std::move(start);
    return true;
}

void KXBaseRequest::beginDelivery()
{
    // Finished is set before the blocks run, so inside them the state reads TaskCompleted and a
    // start sees m_delivering.
    m_stage = Stage::Finished;
    m_delivering = true;
    callCompletionBlocks();
}

void KXBaseRequest::endDelivery()
{
    // The blocks are cleared before the queued start runs, so the blocks that start stores are
    // kept.
    clearCompletionBlock();
    m_delivering = false;
    if (std::function<void()> start = std::exchange(m_deferredStart, nullptr)) {
        start();
        // A restarted request is in flight again, so it is not deleted here.
        return;
    }
    // A request with a parent stays, so its owner can start it again.
    if (!parent())
        deleteLater();
}
