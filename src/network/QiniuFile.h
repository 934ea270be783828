#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <memory>

// One photo to upload to the storage service, and where it ended up. Shared between the
// caller and the uploader, which fills in the name and the address.
class QiniuFile final
{
public:
    QiniuFile() = default;
    explicit QiniuFile(const QImage &image)
        : m_theImage(image)
    {
    }

    QImage theImage() const { return m_theImage; }
    void setTheImage(const QImage &image) { m_theImage = image; }
    // The public address, set when this photo's upload succeeded.
    QString theImageUrl() const { return m_theImageUrl; }
    void setTheImageUrl(const QString &url) { m_theImageUrl = url; }
    // The object key, set when this photo's upload starts.
    QString theImageName() const { return m_theImageName; }
    void setTheImageName(const QString &name) { m_theImageName = name; }

private:
    QImage m_theImage;
    QString m_theImageUrl;
    QString m_theImageName;
};

using QiniuFileList = QList<std::shared_ptr<QiniuFile>>;
