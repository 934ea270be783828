#pragma once

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QtEndian>

// Pictures for photo-library tests, written into album folders.
namespace PhotoAlbumFixture {

inline QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A solid picture of one colour.
inline bool writeSolid(const QString &path, const QColor &color, const QSize &size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return writeFile(path, encoded(image, path.endsWith(QLatin1String(".png")) ? "PNG" : "JPG", 95));
}

// A JPEG whose EXIF orientation says "rotate 90 degrees clockwise to show": stored
// landscape, red in the stored top-left quarter, so the upright picture is portrait
// with red in its top-right corner.
inline bool writeRotatedJpeg(const QString &path, const QSize &stored = QSize(4000, 3000))
{
    QImage image(stored, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, stored.width() / 4, stored.height() / 4), Qt::red);
    }
    QByteArray jpeg = encoded(image, "JPG", 60);
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\x00", 2);                                   // one entry
    tiff += QByteArray("\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00", 12); // orientation 6
    tiff += QByteArray("\0\0\0\0", 4);                                   // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    const quint16 length = quint16(payload.size() + 2);
    app1.append(char(length >> 8)).append(char(length & 0xFF));
    app1 += payload;
    jpeg.insert(2, app1);
    return writeFile(path, jpeg);
}

// A JPEG cut short half way.
inline bool writeCutShortJpeg(const QString &path)
{
    QImage image(QSize(400, 300), QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QByteArray jpeg = encoded(image, "JPG", 90);
    return writeFile(path, jpeg.left(jpeg.size() / 2));
}

inline quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims a huge picture (its data is a single tiny row).
inline bool writeHugePngHeader(const QString &path, quint32 side = 20000)
{
    QByteArray png = encoded(QImage(QSize(1, 1), QImage::Format_RGB32), "PNG");
    // IHDR data starts at 16: width and height big-endian, then its CRC over type+data.
    uchar size[8];
    qToBigEndian(side, size);
    qToBigEndian(side, size + 4);
    png.replace(16, 8, QByteArray(reinterpret_cast<const char *>(size), 8));
    const quint32 crc = crc32(png.mid(12, 4 + 13));
    uchar crcBytes[4];
    qToBigEndian(crc, crcBytes);
    png.replace(29, 4, QByteArray(reinterpret_cast<const char *>(crcBytes), 4));
    return writeFile(path, png);
}

} // namespace PhotoAlbumFixture
