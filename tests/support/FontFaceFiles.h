#pragma once

#include <QByteArray>
#include <QFile>
#include <QDir>
#include <QList>
#include <QPainterPath>
#include <QProcess>
#include <QRandomGenerator>
#include <QRawFont>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <utility>

// Font files damaged on purpose, and whether a font still draws a text.
namespace FontFaceFiles {

namespace detail {

// Where the named table lies in a font file: its offset and length, or {-1, 0} when absent.
inline std::pair<qint64, qint64> tableAt(const QByteArray &font, const QByteArray &tag)
{
    if (font.size() < 12)
        return {-1, 0};
    const int count = qFromBigEndian<quint16>(font.constData() + 4);
    for (int i = 0; i < count && 12 + (i + 1) * 16 <= font.size(); ++i) {
        const char *record = font.constData() + 12 + i * 16;
        if (QByteArray(record, 4) != tag)
            continue;
        const qint64 offset = qFromBigEndian<quint32>(record + 8);
        const qint64 size = qFromBigEndian<quint32>(record + 12);
        return offset + size <= font.size() ? std::pair{offset, size} : std::pair{qint64(-1), qint64(0)};
    }
    return {-1, 0};
}

inline quint32 bigEndianOf(const QByteArray &data, qint64 at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | quint8(data.at(at + i));
    return value;
}

// A CFF INDEX at `at`: the absolute [start, end) of each of its entries.
inline QList<std::pair<qint64, qint64>> cffIndex(const QByteArray &font, qint64 at)
{
    QList<std::pair<qint64, qint64>> entries;
    const int count = int(bigEndianOf(font, at, 2));
    if (count == 0)
        return entries;
    const int offSize = quint8(font.at(at + 2));
    const qint64 data = at + 3 + qint64(count + 1) * offSize - 1;
    for (int i = 0; i < count; ++i)
        entries.append({data + bigEndianOf(font, at + 3 + qint64(i) * offSize, offSize),
                         data + bigEndianOf(font, at + 3 + qint64(i + 1) * offSize, offSize)});
    return entries;
}

// The CharStrings offset (operator 17) of a CFF top DICT in [at, end), or -1.
inline qint64 charStringsOffset(const QByteArray &font, qint64 at, qint64 end)
{
    qint64 operand = -1;
    while (at < end) {
        const int b0 = quint8(font.at(at));
        if (b0 == 17)
            return operand;
        if (b0 == 28) {
            operand = qint16(bigEndianOf(font, at + 1, 2)), at += 3;
        } else if (b0 == 29) {
            operand = qint32(bigEndianOf(font, at + 1, 4)), at += 5;
        } else if (b0 == 30) { // a real number: nibbles up to one of 0xf
            operand = -1;
            for (++at; at < end;) {
                const int pair = quint8(font.at(at++));
                if ((pair >> 4) == 0x0f || (pair & 0x0f) == 0x0f)
                    break;
            }
        } else if (b0 >= 32 && b0 <= 246) {
            operand = b0 - 139, ++at;
        } else if (b0 >= 247 && b0 <= 254) {
            const int b1 = quint8(font.at(at + 1));
            operand = b0 <= 250 ? (b0 - 247) * 256 + b1 + 108 : -(b0 - 251) * 256 - b1 - 108;
            at += 2;
        } else {
            at += b0 == 12 ? 2 : 1; // another operator
        }
    }
    return -1;
}

} // namespace detail

// Changes `length` bytes of the named table of a font file in place (each to another value),
// starting at `at` (a share of the table's length); false when the table is not there.
inline bool damageTable(const QString &path, const QByteArray &tag, double at, int length, quint32 seed = 52)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray font = file.readAll();
    const auto [offset, size] = detail::tableAt(font, tag);
    if (offset < 0 || size < length)
        return false;
    const qint64 start = offset + qint64(double(size - length) * at);
    QByteArray bytes = font.mid(start, length);
    QRandomGenerator random(seed);
    for (char &byte : bytes)
        byte = char(byte ^ (1 + random.bounded(255)));
    return file.seek(start) && file.write(bytes) == length;
}

// Changes every byte of the outlines (CFF charstrings) of the text's glyphs in a font file in
// place, so that the face can no longer draw them; false when they cannot be found.
inline bool damageGlyphs(const QString &path, const QString &text)
{
    const QList<quint32> glyphs = QRawFont(path, 16).glyphIndexesForString(text);
    QFile file(path);
    if (glyphs.isEmpty() || !file.open(QIODevice::ReadWrite))
        return false;
    QByteArray font = file.readAll();
    const auto [cff, size] = detail::tableAt(font, "CFF ");
    if (cff < 0 || size < 4)
        return false;
    const qint64 names = cff + quint8(font.at(cff + 2)); // after the header
    const auto nameEntries = detail::cffIndex(font, names);
    if (nameEntries.isEmpty())
        return false;
    const auto topDicts = detail::cffIndex(font, nameEntries.constLast().second);
    if (topDicts.isEmpty())
        return false;
    const qint64 charStrings = detail::charStringsOffset(font, topDicts.constFirst().first, topDicts.constFirst().second);
    if (charStrings < 0)
        return false;
    const auto outlines = detail::cffIndex(font, cff + charStrings);
    for (const quint32 glyph : glyphs) {
        if (glyph == 0 || glyph >= quint32(outlines.size()))
            return false;
        for (qint64 at = outlines[glyph].first; at < outlines[glyph].second; ++at)
            font[at] = char(font.at(at) ^ 0x5a);
    }
    return file.seek(0) && file.write(font) == font.size();
}

// Whether the font has an outline for every character of the text.
inline bool drawsEveryCharacter(const QRawFont &font, const QString &text)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    return glyphs.size() == text.size() && std::all_of(glyphs.begin(), glyphs.end(), [&font](quint32 glyph) {
               return glyph != 0 && !font.pathForGlyph(glyph).isEmpty();
           });
}

// Makes a folder unwritable to this process while it lives (no file can be made, renamed or
// removed in it), also for root, who ignores modes: there the folder is made immutable.
// `isReadOnly()` says whether that worked, so a test can skip on a machine that allows neither.
class ReadOnlyFolder final
{
public:
    explicit ReadOnlyFolder(const QString &path)
        : m_path(path)
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                        | QFile::ReadOther | QFile::ExeOther);
        if (!isReadOnly())
            m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool isReadOnly() const
    {
        QFile probe(QDir(m_path).filePath(QStringLiteral(".write-probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

private:
    QString m_path;
    bool m_immutable = false;
};

} // namespace FontFaceFiles
