#pragma once

#include "network/KXBaseRequest.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

class NetworkTransfer;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The one sender: builds the HTTP transfer of a request (address, form body with the
// built-in parameters, headers, time-out), keeps the record of requests in flight, judges
// every reply and delivers the outcome to the request. Main thread only.
// Every transfer follows no redirect off its origin, reads at most a few MiB of reply and
// must end within the request's time-out from its start; otherwise it fails as "网络错误".
class KXRequestManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KXRequestManager)
public:
    static KXRequestManager *sharedInstance();

    void startRequest(KXBaseRequest *request);
    void cancelRequest(KXBaseRequest *request);
    void cancelAllRequests();

    // 0 undetermined, 1 not reachable, 2 mobile data, 3 Wi-Fi (from the platform's Network).
    qint64 reachabilityStatus() const;
    QNetworkAccessManager *sessionManager() const;
    // The requests in flight by their transfer's key.
    QHash<QString, KXBaseRequest *> requestsRecordDictionary() const;

    // The address of a request: a "http..." requestUrl alone, else the base followed by it.
    QUrl configRequestUrl(const KXBaseRequest *request) const;
    // What is sent: the own parameters with the built-in ones put over them (form body only).
    KXParameters sentParameters(KXBaseRequest *request) const;

private:
    friend class KXBaseRequest;
    KXRequestManager();
    // Drops a request that is being destroyed in flight, without touching it further.
    static void forgetDestroyedRequest(KXBaseRequest *request);
    void cancel(KXBaseRequest *request, bool destroying);

    void configRequest(KXBaseRequest *request, QNetworkRequest &http) const;
    void addCustomRequestHeader(KXBaseRequest *request, QNetworkRequest &http) const;
    void startTransfer(KXBaseRequest *request);
    void handleReponseResult(NetworkTransfer *transfer);
    void handleRequestDataWithRequest(KXBaseRequest *request);
    void requestDidFinished(KXBaseRequest *request);
    void addRequest(KXBaseRequest *request);
    void removeRequest(QNetworkReply *task);
    static QString taskHashKey(const QNetworkReply *task);
    void startNetworkStateMonitoring();

    QHash<QString, QPointer<KXBaseRequest>> m_requestsRecord;
};
