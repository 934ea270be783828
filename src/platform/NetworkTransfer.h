#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkRequest;
class QTimer;

// Reads one reply under the rules every transfer of the app follows:
// - no redirect that leaves the origin (scheme, host, port) the request was sent to
//   (prepare() sets that policy; such a reply fails and nothing of its body is read);
// - at most maxBytes of body are read: past that (or when the reply announces more) the
//   transfer is aborted and fails; Qt is kept from reading far ahead of the transfer, so
//   a reply that never says how long it is cannot fill memory before it is refused;
// - with a deadline, the whole transfer, from start to its last byte, must end in time.
//
//     QNetworkRequest request(url);
//     NetworkTransfer::prepare(request);
//     auto *transfer = new NetworkTransfer(manager->get(request), 4 << 20, 20000);
//     connect(transfer, &NetworkTransfer::finished, this, [transfer] {
//         if (transfer->succeeded()) use(transfer->body());
//         transfer->reply()->deleteLater();            // takes the transfer with it
//     });
//
// The transfer is a child of its reply. finished() is emitted once, on the reply's thread.
class NetworkTransfer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NetworkTransfer)
public:
    enum class Failure {
        None,            // the transfer ended; reply()->error() still tells how
        TooLarge,        // the body was (or was announced as) larger than the cap
        DeadlineExpired, // the whole transfer took longer than its deadline
        Redirected,      // the reply redirected to another origin
    };

    // Puts the app's redirect policy on a request: follow only redirects to the same origin.
    static void prepare(QNetworkRequest &request);

    // deadlineMs 0: no deadline of its own.
    NetworkTransfer(QNetworkReply *reply, qint64 maxBytes, int deadlineMs = 0);
    ~NetworkTransfer() override;

    QNetworkReply *reply() const { return m_reply; }
    // The body as read, up to the cap; empty after a failure of this transfer's own.
    QByteArray body() const { return m_body; }
    Failure failure() const { return m_failure; }
    bool isFinished() const { return m_finished; }
    // Ended without a failure of its own, without a network error and with a 2xx status.
    bool succeeded() const;
    // A short text for logs: never the address's query, nothing of the body.
    QString failureText() const;

Q_SIGNALS:
    void finished();

private:
    void checkAnnouncedLength();
    void readAvailable();
    void fail(Failure failure);
    void finish();

    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBytes;
    QByteArray m_body;
    Failure m_failure = Failure::None;
    QTimer *m_deadline = nullptr;
    bool m_finished = false;
};
