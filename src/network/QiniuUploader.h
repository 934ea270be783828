#pragma once

#include "network/QiniuFile.h"

#include <QObject>
#include <QPointer>
#include <functional>

class NetworkTransfer;

// Uploads photos to the storage service: asks the service for an upload token, then posts
// the photos one after another (multipart "key", "token", "file" as JPEG) and gives each
// its public address. Reports exactly once: success with the list after the last photo,
// or failure with "图片上传失败" at the first failing step (nothing after it is sent).
// An upload follows no redirect off the storage address's origin and reads a small reply.
//
//     auto *uploader = new QiniuUploader(photos);        // keeps itself alive until it reports
//     uploader->startUploadWithSuccess(
//         [this](const QiniuFileList &files) { ... files[i]->theImageUrl() ... },
//         [this](const QString &message) { ... },
//         this);                                         // callbacks dropped if this is gone
class QiniuUploader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QiniuUploader)
public:
    using SuccessBlock = std::function<void(const QiniuFileList &photos)>;
    using FailedBlock = std::function<void(const QString &message)>;

    // Create with new; the uploader deletes itself after its report.
    explicit QiniuUploader(const QiniuFileList &photos);

    // Call once. An empty list reports success (with the empty list) without uploading.
    void startUploadWithSuccess(SuccessBlock uploadSuccessBlock, FailedBlock uploadFailedBlock,
                                QObject *context = nullptr);

    QiniuFileList thePhotoArray() const { return m_thePhotoArray; }
    QString theToken() const { return m_theToken; }

private:
    ~QiniuUploader() override;

    void startUploadRequest();
    void uploadFileWithIndex(qsizetype index);
    void uploadFinished(NetworkTransfer *transfer, qsizetype index, const QString &key);
    void reportSuccess();
    void reportFailure();

    QiniuFileList m_thePhotoArray;
    QString m_theToken; // the storage token starts empty and is taken from the token reply
    SuccessBlock m_uploadSuccessBlock;
    FailedBlock m_uploadFailedBlock;
    QPointer<QObject> m_context;
    bool m_hasContext = false;
    bool m_started = false;
    bool m_reported = false;
};
