#include "NetworkTransfer.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
constexpr qint64 kReadAheadBytes = 256 * 1024;
} // namespace

void NetworkTransfer::prepare(QNetworkRequest &request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
}

NetworkTransfer::NetworkTransfer(QNetworkReply *reply, qint64 maxBytes, int deadlineMs)
    : QObject(reply)
    , m_reply(reply)
    , m_maxBytes(qMax<qint64>(0, maxBytes))
{
    // Qt's network thread reads no further ahead than this, so a body past the cap is refused
    // before it is in memory, announced or not. Qt passes the size on only to a transfer that
    // has started, and one with a body starts on the next turn: so it is given again then.
    const qint64 readAhead = qBound<qint64>(1, m_maxBytes + 1, kReadAheadBytes);
    reply->setReadBufferSize(readAhead);
    QMetaObject::invokeMethod(
        this,
        [this, readAhead] {
            if (m_reply && !m_finished)
                m_reply->setReadBufferSize(readAhead);
        },
        Qt::QueuedConnection);
    connect(reply, &QNetworkReply::metaDataChanged, this, &NetworkTransfer::checkAnnouncedLength);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (received > m_maxBytes || total > m_maxBytes)
            fail(Failure::TooLarge);
    });
    connect(reply, &QIODevice::readyRead, this, &NetworkTransfer::readAvailable);
    connect(reply, &QNetworkReply::finished, this, &NetworkTransfer::finish);
    if (deadlineMs > 0) {
        m_deadline = new QTimer(this);
        m_deadline->setSingleShot(true);
        connect(m_deadline, &QTimer::timeout, this, [this] { fail(Failure::DeadlineExpired); });
        m_deadline->start(deadlineMs);
    }
    if (reply->isFinished())
        QMetaObject::invokeMethod(this, &NetworkTransfer::finish, Qt::QueuedConnection);
}

NetworkTransfer::~NetworkTransfer() = default;

bool NetworkTransfer::succeeded() const
{
    if (!m_finished || m_failure != Failure::None || !m_reply || m_reply->error() != QNetworkReply::NoError)
        return false;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status <= 299;
}

QString NetworkTransfer::failureText() const
{
    switch (m_failure) {
    case Failure::TooLarge:
        return QStringLiteral("reply larger than %1 bytes").arg(m_maxBytes);
    case Failure::DeadlineExpired:
        return QStringLiteral("transfer past its deadline");
    case Failure::Redirected:
        return QStringLiteral("redirect to another origin refused");
    case Failure::None:
        break;
    }
    if (!m_reply)
        return QStringLiteral("no reply");
    if (m_reply->error() != QNetworkReply::NoError)
        return QStringLiteral("network error %1").arg(int(m_reply->error()));
    return QStringLiteral("HTTP status %1").arg(m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

void NetworkTransfer::checkAnnouncedLength()
{
    if (!m_reply || m_failure != Failure::None)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_maxBytes)
        fail(Failure::TooLarge);
}

void NetworkTransfer::readAvailable()
{
    while (m_reply && m_failure == Failure::None && !m_finished && m_reply->bytesAvailable() > 0) {
        // One byte past the cap is enough to know the body is too large.
        m_body += m_reply->read(m_maxBytes - m_body.size() + 1);
        if (m_body.size() > m_maxBytes)
            fail(Failure::TooLarge);
    }
}

void NetworkTransfer::fail(Failure failure)
{
    if (m_finished || m_failure != Failure::None)
        return;
    m_failure = failure;
    m_body.clear();
    m_body.squeeze();
    if (m_reply)
        m_reply->abort(); // finishes the reply, which ends this transfer
    if (!m_finished)
        finish();
}

void NetworkTransfer::finish()
{
    if (m_finished)
        return;
    if (m_failure == Failure::None && m_reply) {
        if (m_reply->error() == QNetworkReply::InsecureRedirectError)
            m_failure = Failure::Redirected;
        else
            readAvailable(); // a cap reached here fails and finishes the transfer itself
        if (m_finished)
            return;
    }
    m_finished = true;
    if (m_deadline)
        m_deadline->stop();
    if (m_failure != Failure::None) {
        m_body.clear();
        m_body.squeeze();
    }
    Q_EMIT finished();
}
