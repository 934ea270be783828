/*
 * Runs the upload chain: one token request, then one multipart post per photo in list order, each
 * starting only after the one before it finished well. The list holds shared pointers, so the key
 * and address written here show on the caller's objects. The first failing step ends the chain
 * with a failure report, and the last successful post brings the success report. Either report
 * clears both callbacks and schedules the uploader's deletion.
 */
#include "QiniuUploader.h"

#include "network/AppConfig.h"
#include "network/NetworkLogging.h"
#include "network/QiNiuTokenGetApi.h"
#include "network/QiNiuTokenGetModel.h"
#include "platform/Clock.h"
#include "platform/Network.h"
#include "platform/NetworkTransfer.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>

namespace {
const int kUploadTimeoutMs = 60 * 1000; // the storage client's own limit; the uploader has none
// The storage service answers an upload with a small JSON object.
constexpr qint64 kMaxUploadReplyBytes = 256 * 1024;

QString failureMessage()
{
    return QStringLiteral("图片上传失败");
}

// The millisecond stamp keeps keys growing; the random part keeps two uploads in one
// millisecond apart. Still ".png", as the storage side expects.
QString objectKey()
{
    // Only the low 48 bits are kept and printed as 12 hex digits with leading zeros: 0xabc becomes
    // 000000000abc, which gives a key such as <millis>_000000000abc.png.
    const quint64 suffix = QRandomGenerator::system()->generate64() & Q_UINT64_C(0xFFFFFFFFFFFF);
    return QStringLiteral("%1_%2.png").arg(Clock::currentMSecsSinceEpoch()).arg(suffix, 12, 16, QLatin1Char('0'));
}

// Encodes at quality 100; a null image or a failed save gives empty data, and the caller treats
// that photo as failed.
QByteArray jpegData(const QImage &image)
{
    QByteArray data;
    if (image.isNull())
        return data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 100))
        data.clear();
    return data;
}

QHttpPart textPart(const QByteArray &name, const QString &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArray("form-data; name=\"") + name + '"');
    part.setBody(value.toUtf8());
    return part;
}

// A success status and, when there is a body, a JSON body of a JSON content type.
bool uploadSucceeded(const NetworkTransfer *transfer)
{
    if (!transfer->succeeded())
        return false;
    const QByteArray body = transfer->body();
    if (body.trimmed().isEmpty())
        return true;
    // Parameters after a semicolon are dropped, so "application/json; charset=utf-8" is read as
    // application/json.
    const QByteArray type = transfer->reply()->header(QNetworkRequest::ContentTypeHeader).toByteArray().toLower();
    const QByteArray mime = type.split(';').constFirst().trimmed();
    if (mime != "application/json" && mime != "text/json" && mime != "text/javascript")
        return false;
    QJsonParseError error;
    QJsonDocument::fromJson(body, &error);
    return error.error == QJsonParseError::NoError;
}
} // namespace

QiniuUploader::QiniuUploader(const QiniuFileList &photos)
    : m_thePhotoArray(photos)
{
}

QiniuUploader::~QiniuUploader() = default;

void QiniuUploader::startUploadWithSuccess(SuccessBlock uploadSuccessBlock, FailedBlock uploadFailedBlock,
                                           QObject *context)
{
    // A second call is ignored, so the callbacks and context of the first call stay in force.
    if (m_started) {
        qCWarning(lcNetwork) << "an uploader is started once";
        return;
    }
    m_started = true;
    m_uploadSuccessBlock = std::move(uploadSuccessBlock);
    m_uploadFailedBlock = std::move(uploadFailedBlock);
    m_context = context;
    // Kept apart from the pointer, because a null QPointer cannot tell "no context given" from
    // "context already destroyed".
    m_hasContext = context != nullptr;

    if (m_thePhotoArray.isEmpty()) {
        // Queued, so success is reported only after this call has returned, never from inside it.
        QMetaObject::invokeMethod(this, &QiniuUploader::reportSuccess, Qt::QueuedConnection);
        return;
    }
    auto *api = new QiNiuTokenGetApi;
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &reply) {
            // A reply without the token leaves it null, and the posts then carry no token part.
            m_theToken = QiNiuTokenGetModel(reply).upLoadToken;
            startUploadRequest();
        },
        [this](KXBaseRequest *, const QString &) { reportFailure(); }, this);
}

void QiniuUploader::startUploadRequest()
{
    uploadFileWithIndex(0);
}

void QiniuUploader::uploadFileWithIndex(qsizetype index)
{
    const std::shared_ptr<QiniuFile> &file = m_thePhotoArray.at(index);
    const QString key = objectKey();
    // The key is recorded before the post, so a photo that fails still shows the key it was tried
    // under.
    if (file)
        file->setTheImageName(key);
    const QByteArray data = file ? jpegData(file->theImage()) : QByteArray();
    if (data.isEmpty()) {
        qCWarning(lcNetwork) << "photo" << index << "has no image to upload";
        reportFailure();
        return;
    }

    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    form->append(textPart("key", key));
    if (!m_theToken.isNull())
        form->append(textPart("token", m_theToken));
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArray("form-data; name=\"file\"; filename=\"file\""));
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("image/jpeg"));
    filePart.setBody(data);
    form->append(filePart);

    QNetworkRequest request{QUrl(AppConfig::uploadUrl())};
    request.setTransferTimeout(kUploadTimeoutMs);
    NetworkTransfer::prepare(request);
    QNetworkReply *reply = Network::accessManager()->post(request, form);
    // The form lives as long as the reply that sends it.
    form->setParent(reply);
    auto *transfer = new NetworkTransfer(reply, kMaxUploadReplyBytes);
    connect(transfer, &NetworkTransfer::finished, this,
            [this, transfer, index, key] { uploadFinished(transfer, index, key); });
}

void QiniuUploader::uploadFinished(NetworkTransfer *transfer, qsizetype index, const QString &key)
{
    transfer->reply()->deleteLater(); // the transfer goes with it
    if (!uploadSucceeded(transfer)) {
        qCWarning(lcNetwork).noquote() << "photo upload failed:" << transfer->failureText();
        reportFailure();
        return;
    }
    if (const std::shared_ptr<QiniuFile> &file = m_thePhotoArray.at(index))
        file->setTheImageUrl(AppConfig::downloadUrl() + key);
    // The next photo starts only here, so posts never overlap.
    if (index == m_thePhotoArray.size() - 1)
        reportSuccess();
    else
        uploadFileWithIndex(index + 1);
}

void QiniuUploader::reportSuccess()
{
    if (m_reported)
        return;
    m_reported = true;
    // Both callbacks are moved out and cleared before the call, so neither can run again and
    // whatever they captured is released.
    SuccessBlock block = std::move(m_uploadSuccessBlock);
    m_uploadSuccessBlock = nullptr;
    m_uploadFailedBlock = nullptr;
    if (block && (!m_hasContext || m_context))
        block(m_thePhotoArray);
    // Deletion is deferred because this runs from callbacks and signal handlers of this object.
    deleteLater();
}

void QiniuUploader::reportFailure()
{
    if (m_reported)
        return;
    m_reported = true;
    FailedBlock block = std::move(m_uploadFailedBlock);
    m_uploadSuccessBlock = nullptr;
    m_uploadFailedBlock = nullptr;
    if (block && (!m_hasContext || m_context))
        block(failureMessage());
    deleteLater();
}
