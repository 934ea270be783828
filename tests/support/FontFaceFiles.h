#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QRawFont>
#include <QString>
#include <QtEndian>

#include <algorithm>

// Font files damaged on purpose, and whether a font still draws a text.
namespace FontFaceFiles {

// Changes `length` bytes of the named table of a font file in place (each to another value),
// starting at `at` (a share of the table's length); false when the table is not there.
inline bool damageTable(const QString &path, const QByteArray &tag, double at, int length, quint32 seed = 52)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray font = file.readAll();
    if (font.size() < 12)
        return false;
    const int count = qFromBigEndian<quint16>(font.constData() + 4);
    for (int i = 0; i < count && 12 + (i + 1) * 16 <= font.size(); ++i) {
        const char *record = font.constData() + 12 + i * 16;
        if (QByteArray(record, 4) != tag)
            continue;
        const qint64 offset = qFromBigEndian<quint32>(record + 8);
        const qint64 size = qFromBigEndian<quint32>(record + 12);
        if (size < length || offset + size > font.size())
            return false;
        const qint64 start = offset + qint64(double(size - length) * at);
        QByteArray bytes = font.mid(start, length);
        QRandomGenerator random(seed);
        for (char &byte : bytes)
            byte = char(byte ^ (1 + random.bounded(255)));
        return file.seek(start) && file.write(bytes) == length;
    }
    return false;
}

// Whether the font has an outline for every character of the text.
inline bool drawsEveryCharacter(const QRawFont &font, const QString &text)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    return glyphs.size() == text.size() && std::all_of(glyphs.begin(), glyphs.end(), [&font](quint32 glyph) {
               return glyph != 0 && !font.pathForGlyph(glyph).isEmpty();
           });
}

} // namespace FontFaceFiles
