#include "PhoneFont.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPhoneFont, "client.platform.font")

namespace {

constexpr char kSourceFamily[] = "Noto Sans CJK SC";
const char *const kSourceFiles[][2] = {
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Regular"},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "Bold"},
};

QString s_family;

quint16 u16(const QByteArray &data, qsizetype at)
{
    return qFromBigEndian<quint16>(data.constData() + at);
}

quint32 u32(const QByteArray &data, qsizetype at)
{
    return qFromBigEndian<quint32>(data.constData() + at);
}

void put16(QByteArray &data, qsizetype at, quint16 value)
{
    qToBigEndian<quint16>(value, data.data() + at);
}

void put32(QByteArray &data, qsizetype at, quint32 value)
{
    qToBigEndian<quint32>(value, data.data() + at);
}

void append16(QByteArray &data, quint16 value)
{
    const qsizetype at = data.size();
    data.resize(at + 2);
    put16(data, at, value);
}

struct Table
{
    quint32 tag = 0;
    QByteArray data;
};

quint32 tagOf(const char (&name)[5])
{
    return qFromBigEndian<quint32>(name);
}

// The face's tables (the directory at offset `face`), each checked to lie within the file.
bool readTables(const QByteArray &file, qsizetype face, std::vector<Table> &tables)
{
    if (face < 0 || face + 12 > file.size())
        return false;
    const int count = u16(file, face + 4);
    if (face + 12 + qsizetype(count) * 16 > file.size())
        return false;
    for (int i = 0; i < count; ++i) {
        const qsizetype record = face + 12 + qsizetype(i) * 16;
        const quint32 offset = u32(file, record + 8);
        const quint32 length = u32(file, record + 12);
        if (qsizetype(offset) + qsizetype(length) > file.size())
            return false;
        // fromRawData: the big outline tables are copied once, into the new font.
        tables.push_back({u32(file, record), QByteArray::fromRawData(file.constData() + offset, length)});
    }
    return true;
}

QByteArray *tableData(std::vector<Table> &tables, quint32 tag)
{
    for (Table &table : tables) {
        if (table.tag == tag)
            return &table.data;
    }
    return nullptr;
}

// The face's family name (Windows platform, US English), empty when absent.
QString familyName(std::vector<Table> &tables)
{
    QByteArray *name = tableData(tables, tagOf("name"));
    if (!name || name->size() < 6)
        return {};
    const int count = u16(*name, 2);
    const int strings = u16(*name, 4);
    for (int i = 0; i < count && 6 + (i + 1) * 12 <= name->size(); ++i) {
        const qsizetype r = 6 + qsizetype(i) * 12;
        if (u16(*name, r) != 3 || u16(*name, r + 4) != 0x409 || u16(*name, r + 6) != 1)
            continue;
        const qsizetype at = strings + u16(*name, r + 10);
        const int length = u16(*name, r + 8);
        if (at + length > name->size())
            return {};
        QString text;
        for (int c = 0; c + 1 < length; c += 2)
            text += QChar(u16(*name, at + c));
        return text;
    }
    return {};
}

// A name table of the Windows platform in US English with the given names.
QByteArray nameTable(const QString &family, const QString &style)
{
    const QString postscript = QString(family).remove(QLatin1Char(' ')) + QLatin1Char('-') + style;
    const std::vector<std::pair<int, QString>> names = {
        {1, family}, {2, style}, {4, family + QLatin1Char(' ') + style}, {6, postscript}};
    QByteArray strings;
    QByteArray table;
    append16(table, 0);
    append16(table, quint16(names.size()));
    append16(table, quint16(6 + names.size() * 12));
    for (const auto &[id, text] : names) {
        QByteArray encoded;
        for (QChar c : text)
            append16(encoded, c.unicode());
        for (quint16 v : {quint16(3), quint16(1), quint16(0x409), quint16(id), quint16(encoded.size()),
                          quint16(strings.size())})
            append16(table, v);
        strings += encoded;
    }
    return table + strings;
}

quint32 checksum(const QByteArray &data)
{
    quint32 sum = 0;
    const qsizetype whole = data.size() / 4 * 4;
    for (qsizetype at = 0; at < whole; at += 4)
        sum += u32(data, at);
    if (whole < data.size()) {
        char last[4] = {0, 0, 0, 0};
        std::copy(data.constData() + whole, data.constData() + data.size(), last);
        sum += qFromBigEndian<quint32>(last);
    }
    return sum;
}

// The format characters: they steer direction, joining and breaks and draw nothing. A face
// without them leaves them to the toolkit's font fallback, and the fallback font's ascent and
// descent join the line they stand in.
constexpr std::pair<char32_t, char32_t> kFormatCharacters[] = {
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x2069}, {0xFEFF, 0xFEFF}};

// A CFF INDEX at `at`: the bounds of its items, and where the INDEX ends; nothing when it
// does not lie within the data.
std::optional<std::pair<std::vector<qsizetype>, qsizetype>> cffIndex(const QByteArray &cff, qsizetype at)
{
    if (at < 0 || at + 2 > cff.size())
        return std::nullopt;
    const int count = u16(cff, at);
    if (count == 0)
        return std::make_pair(std::vector<qsizetype>{}, at + 2);
    if (at + 3 > cff.size())
        return std::nullopt;
    const int offSize = quint8(cff.at(at + 2));
    const qsizetype offsets = at + 3;
    const qsizetype dataStart = offsets + qsizetype(count + 1) * offSize - 1;
    if (offSize < 1 || offSize > 4 || dataStart >= cff.size())
        return std::nullopt;
    std::vector<qsizetype> bounds;
    bounds.reserve(size_t(count) + 1);
    for (int i = 0; i <= count; ++i) {
        qsizetype offset = 0;
        for (int b = 0; b < offSize; ++b)
            offset = offset << 8 | quint8(cff.at(offsets + qsizetype(i) * offSize + b));
        if (offset < 1 || dataStart + offset > cff.size() || (i > 0 && dataStart + offset < bounds.back()))
            return std::nullopt;
        bounds.push_back(dataStart + offset);
    }
    const qsizetype end = bounds.back();
    return std::make_pair(std::move(bounds), end);
}

// The bounds of every glyph's charstring in a CFF table (the Top DICT's CharStrings entry).
std::vector<qsizetype> cffCharStrings(const QByteArray &cff)
{
    if (cff.size() < 4)
        return {};
    const auto names = cffIndex(cff, quint8(cff.at(2)));
    const auto topDicts = names ? cffIndex(cff, names->second) : std::nullopt;
    if (!topDicts || topDicts->first.size() < 2)
        return {};
    // The DICT's operands precede their operator; CharStrings (17) has one, the INDEX's offset.
    qint64 operand = -1;
    for (qsizetype at = topDicts->first[0]; at < topDicts->first[1];) {
        const int b0 = quint8(cff.at(at));
        const auto byte = [&cff, &topDicts](qsizetype i) { return i < topDicts->first[1] ? int(quint8(cff.at(i))) : 0; };
        if (b0 == 17) {
            const auto charStrings = operand >= 0 ? cffIndex(cff, operand) : std::nullopt;
            return charStrings ? charStrings->first : std::vector<qsizetype>{};
        }
        if (b0 == 28) {
            operand = qint16(byte(at + 1) << 8 | byte(at + 2));
            at += 3;
        } else if (b0 == 29) {
            operand = qint32(quint32(byte(at + 1)) << 24 | byte(at + 2) << 16 | byte(at + 3) << 8 | byte(at + 4));
            at += 5;
        } else if (b0 == 30) { // a real number: nibbles up to an 0xf
            operand = -1;
            for (++at; at < topDicts->first[1]; ++at) {
                if ((byte(at) & 0x0f) == 0x0f || (byte(at) >> 4) == 0x0f)
                    break;
            }
            ++at;
        } else if (b0 >= 32 && b0 <= 246) {
            operand = b0 - 139;
            ++at;
        } else if (b0 >= 247 && b0 <= 250) {
            operand = (b0 - 247) * 256 + byte(at + 1) + 108;
            at += 2;
        } else if (b0 >= 251 && b0 <= 254) {
            operand = -(b0 - 251) * 256 - byte(at + 1) - 108;
            at += 2;
        } else { // another operator, one byte or two
            operand = -1;
            at += b0 == 12 ? 2 : 1;
        }
    }
    return {};
}

// Whether a Type 2 charstring draws nothing: numbers (a width) and then "endchar".
bool emptyCharString(const QByteArray &cff, qsizetype begin, qsizetype end)
{
    for (qsizetype at = begin; at < end;) {
        const int b0 = quint8(cff.at(at));
        if (b0 == 14)
            return at + 1 == end;
        if (b0 == 28)
            at += 3;
        else if (b0 >= 32 && b0 <= 246)
            at += 1;
        else if (b0 >= 247 && b0 <= 254)
            at += 2;
        else if (b0 == 255)
            at += 5;
        else
            return false;
    }
    return false;
}

// A glyph that draws nothing and advances by nothing, the last one of the face that does; 0
// when it has none.
quint16 emptyGlyph(std::vector<Table> &tables)
{
    const QByteArray *hhea = tableData(tables, tagOf("hhea"));
    const QByteArray *hmtx = tableData(tables, tagOf("hmtx"));
    const QByteArray *maxp = tableData(tables, tagOf("maxp"));
    if (!hhea || hhea->size() < 36 || !hmtx || !maxp || maxp->size() < 6)
        return 0;
    const int metrics = u16(*hhea, 34);
    const int glyphs = u16(*maxp, 4);
    if (metrics == 0 || hmtx->size() < qsizetype(metrics) * 4)
        return 0;
    std::function<bool(int)> empty;
    std::vector<qsizetype> charStrings;
    const QByteArray *cff = tableData(tables, tagOf("CFF "));
    const QByteArray *loca = tableData(tables, tagOf("loca"));
    const QByteArray *head = tableData(tables, tagOf("head"));
    if (cff) {
        charStrings = cffCharStrings(*cff);
        empty = [&](int glyph) {
            return size_t(glyph) + 1 < charStrings.size()
                && emptyCharString(*cff, charStrings[size_t(glyph)], charStrings[size_t(glyph) + 1]);
        };
    } else if (loca && head) {
        const bool longOffsets = u16(*head, 50) != 0;
        empty = [&](int glyph) {
            const qsizetype entry = longOffsets ? 4 : 2;
            if ((glyph + 2) * entry > loca->size())
                return false;
            return longOffsets ? u32(*loca, glyph * 4) == u32(*loca, glyph * 4 + 4)
                               : u16(*loca, glyph * 2) == u16(*loca, glyph * 2 + 2);
        };
    } else {
        return 0;
    }
    for (int glyph = glyphs - 1; glyph > 0; --glyph) {
        if (u16(*hmtx, qsizetype(std::min(glyph, metrics - 1)) * 4) == 0 && empty(glyph))
            return quint16(glyph);
    }
    return 0;
}

using CharacterMap = std::vector<std::pair<char32_t, quint16>>; // sorted by character

// The characters a format 4 or 12 subtable maps to a glyph; nothing when it cannot be read.
std::optional<CharacterMap> readSubtable(const QByteArray &cmap, qsizetype at)
{
    CharacterMap map;
    const int format = u16(cmap, at);
    if (format == 4) {
        if (at + 14 > cmap.size())
            return std::nullopt;
        const int segments = u16(cmap, at + 6) / 2;
        const qsizetype ends = at + 14;
        const qsizetype starts = ends + qsizetype(segments) * 2 + 2;
        const qsizetype deltas = starts + qsizetype(segments) * 2;
        const qsizetype rangeOffsets = deltas + qsizetype(segments) * 2;
        if (rangeOffsets + qsizetype(segments) * 2 > cmap.size())
            return std::nullopt;
        for (int i = 0; i < segments; ++i) {
            const char32_t end = u16(cmap, ends + i * 2);
            const quint16 delta = u16(cmap, deltas + i * 2);
            const int rangeOffset = u16(cmap, rangeOffsets + i * 2);
            for (char32_t c = u16(cmap, starts + i * 2); c <= end && c < 0xFFFF; ++c) {
                quint16 glyph = 0;
                if (rangeOffset == 0) {
                    glyph = quint16(c + delta);
                } else {
                    const qsizetype entry = rangeOffsets + i * 2 + rangeOffset + qsizetype(c - u16(cmap, starts + i * 2)) * 2;
                    if (entry + 2 > cmap.size())
                        return std::nullopt;
                    glyph = u16(cmap, entry);
                    if (glyph != 0)
                        glyph = quint16(glyph + delta);
                }
                if (glyph != 0)
                    map.emplace_back(c, glyph);
            }
        }
    } else if (format == 12) {
        if (at + 16 > cmap.size())
            return std::nullopt;
        const quint32 groups = u32(cmap, at + 12);
        if (at + 16 + qsizetype(groups) * 12 > cmap.size())
            return std::nullopt;
        for (quint32 i = 0; i < groups; ++i) {
            const qsizetype group = at + 16 + qsizetype(i) * 12;
            const char32_t start = u32(cmap, group);
            const char32_t end = u32(cmap, group + 4);
            if (end < start || end > 0x10FFFF)
                return std::nullopt;
            for (char32_t c = start; c <= end; ++c) {
                const quint32 glyph = u32(cmap, group + 8) + (c - start);
                if (glyph != 0 && glyph <= 0xFFFF)
                    map.emplace_back(c, quint16(glyph));
            }
        }
    } else {
        return std::nullopt;
    }
    std::sort(map.begin(), map.end());
    map.erase(std::unique(map.begin(), map.end(), [](const auto &a, const auto &b) { return a.first == b.first; }),
              map.end());
    return map;
}

// A format 12 subtable of the map: runs of characters whose glyphs follow one another.
QByteArray format12(const CharacterMap &map)
{
    QByteArray groups;
    for (size_t i = 0; i < map.size();) {
        size_t last = i;
        while (last + 1 < map.size() && map[last + 1].first == map[last].first + 1
               && map[last + 1].second == map[last].second + 1)
            ++last;
        for (quint32 v : {quint32(map[i].first), quint32(map[last].first), quint32(map[i].second)}) {
            groups.resize(groups.size() + 4);
            put32(groups, groups.size() - 4, v);
        }
        i = last + 1;
    }
    QByteArray table(16, '\0');
    put16(table, 0, 12);
    put32(table, 4, quint32(16 + groups.size()));
    put32(table, 12, quint32(groups.size() / 12));
    return table + groups;
}

// A format 4 subtable of the map's characters below U+FFFF: a segment per run of characters,
// split where a long enough stretch of it maps to glyphs that follow one another (such a stretch
// needs no glyph array); empty when it does not fit the format's 64 KB.
QByteArray format4(const CharacterMap &map)
{
    struct Segment
    {
        char32_t start = 0;
        char32_t end = 0;
        quint16 delta = 0;
        std::vector<quint16> glyphs; // empty: the glyph is the character plus delta
    };
    std::vector<Segment> segments;
    constexpr size_t kOwnSegment = 4; // a segment costs four glyph array entries
    size_t i = 0;
    while (i < map.size() && map[i].first < 0xFFFF) {
        size_t last = i; // the run of consecutive characters
        while (last + 1 < map.size() && map[last + 1].first < 0xFFFF && map[last + 1].first == map[last].first + 1)
            ++last;
        for (size_t at = i; at <= last;) {
            size_t same = at;
            while (same + 1 <= last && quint16(map[same + 1].second - map[same + 1].first) == quint16(map[at].second - map[at].first))
                ++same;
            if (same - at + 1 >= kOwnSegment || (at == i && same == last)) {
                segments.push_back({map[at].first, map[same].first, quint16(map[at].second - map[at].first), {}});
            } else {
                if (segments.empty() || segments.back().glyphs.empty() || segments.back().end + 1 != map[at].first)
                    segments.push_back({map[at].first, map[at].first - 1, 0, {}});
                for (size_t k = at; k <= same; ++k)
                    segments.back().glyphs.push_back(map[k].second);
                segments.back().end = map[same].first;
            }
            at = same + 1;
        }
        i = last + 1;
    }
    segments.push_back({0xFFFF, 0xFFFF, 1, {}});
    const qsizetype count = qsizetype(segments.size());
    qsizetype arrayLength = 0;
    for (const Segment &segment : segments)
        arrayLength += qsizetype(segment.glyphs.size());
    const qsizetype length = 16 + count * 8 + arrayLength * 2;
    if (length > 0xFFFF)
        return {};
    int power = 1;
    int log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray table(length, '\0');
    put16(table, 0, 4);
    put16(table, 2, quint16(length));
    put16(table, 6, quint16(count * 2));
    put16(table, 8, quint16(power * 2));
    put16(table, 10, quint16(log2));
    put16(table, 12, quint16(count * 2 - power * 2));
    const qsizetype ends = 14;
    const qsizetype starts = ends + count * 2 + 2;
    const qsizetype deltas = starts + count * 2;
    const qsizetype rangeOffsets = deltas + count * 2;
    qsizetype array = rangeOffsets + count * 2;
    for (qsizetype s = 0; s < count; ++s) {
        const Segment &segment = segments[size_t(s)];
        put16(table, ends + s * 2, quint16(segment.end));
        put16(table, starts + s * 2, quint16(segment.start));
        put16(table, deltas + s * 2, segment.delta);
        if (!segment.glyphs.empty()) {
            put16(table, rangeOffsets + s * 2, quint16(array - (rangeOffsets + s * 2)));
            for (quint16 glyph : segment.glyphs) {
                put16(table, array, glyph);
                array += 2;
            }
        }
    }
    return table;
}

// The character map with every format character the face lacks mapped to `glyph`: the
// Unicode subtables of formats 4 and 12 are written anew, the others copied as they are.
// Empty when the table cannot be read.
QByteArray withFormatCharacters(const QByteArray &cmap, quint16 glyph)
{
    if (cmap.size() < 4)
        return {};
    const int count = u16(cmap, 2);
    if (4 + qsizetype(count) * 8 > cmap.size())
        return {};
    QByteArray subtables;
    std::vector<std::pair<quint32, quint32>> moved; // old offset, new offset
    QByteArray table(4 + count * 8, '\0');
    put16(table, 2, quint16(count));
    const qsizetype start = table.size();
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 4 + qsizetype(i) * 8;
        const quint32 offset = u32(cmap, record + 4);
        put32(table, record, u32(cmap, record));
        const auto same = std::find_if(moved.begin(), moved.end(), [offset](const auto &m) { return m.first == offset; });
        if (same != moved.end()) {
            put32(table, record + 4, same->second);
            continue;
        }
        if (qsizetype(offset) + 8 > cmap.size())
            return {};
        const int format = u16(cmap, offset);
        QByteArray subtable;
        std::optional<CharacterMap> map = readSubtable(cmap, offset);
        if (map) {
            for (const auto &[first, last] : kFormatCharacters) {
                for (char32_t c = first; c <= last; ++c) {
                    const auto at = std::lower_bound(map->begin(), map->end(), std::make_pair(c, quint16(0)));
                    if (at == map->end() || at->first != c)
                        map->insert(at, {c, glyph});
                }
            }
            subtable = format == 4 ? format4(*map) : format12(*map);
            if (subtable.isEmpty()) // too many characters for format 4: kept as it was
                map.reset();
            else if (format == 4)
                put16(subtable, 4, u16(cmap, offset + 4)); // its language
            else
                put32(subtable, 8, u32(cmap, offset + 8));
        }
        if (!map) {
            const qsizetype length = format < 8 ? u16(cmap, offset + 2) : format == 14 ? u32(cmap, offset + 2) : u32(cmap, offset + 4);
            if (qsizetype(offset) + length > cmap.size())
                return {};
            subtable = cmap.mid(offset, length);
        }
        const quint32 placed = quint32(start + subtables.size());
        moved.emplace_back(offset, placed);
        put32(table, record + 4, placed);
        subtables += subtable;
        subtables.resize((subtables.size() + 3) / 4 * 4, '\0');
    }
    return table + subtables;
}

} // namespace

namespace PhoneFont {

QByteArray withPhoneMetrics(const QByteArray &fontFile, const QString &familyName_, const QString &styleName)
{
    if (fontFile.size() < 12)
        return {};
    // A collection lists its faces; a single font is its own only face.
    std::vector<qsizetype> faces;
    if (fontFile.startsWith("ttcf")) {
        const quint32 count = u32(fontFile, 8);
        if (12 + qsizetype(count) * 4 > fontFile.size())
            return {};
        for (quint32 i = 0; i < count; ++i)
            faces.push_back(u32(fontFile, 12 + qsizetype(i) * 4));
    } else {
        faces.push_back(0);
    }

    std::vector<Table> tables;
    quint32 version = 0;
    for (qsizetype face : faces) {
        std::vector<Table> candidate;
        if (!readTables(fontFile, face, candidate))
            return {};
        if (faces.size() == 1 || familyName(candidate) == QLatin1String(kSourceFamily)) {
            tables = std::move(candidate);
            version = u32(fontFile, face);
            break;
        }
    }
    QByteArray *head = tableData(tables, tagOf("head"));
    QByteArray *hhea = tableData(tables, tagOf("hhea"));
    QByteArray *os2 = tableData(tables, tagOf("OS/2"));
    QByteArray *name = tableData(tables, tagOf("name"));
    if (!head || head->size() < 54 || !hhea || hhea->size() < 36 || !os2 || os2->size() < 78 || !name)
        return {};

    const int unitsPerEm = u16(*head, 18);
    if (unitsPerEm <= 0)
        return {};
    const auto units = [unitsPerEm](int perThousand) { return quint16(perThousand * unitsPerEm / 1000); };
    put16(*hhea, 4, units(kAscent));
    put16(*hhea, 6, quint16(-units(kDescent)));
    put16(*hhea, 8, 0);
    // Every set of line metrics agrees, whichever one a renderer prefers.
    put16(*os2, 68, units(kAscent));
    put16(*os2, 70, quint16(-units(kDescent)));
    put16(*os2, 72, 0);
    put16(*os2, 74, units(kAscent));
    put16(*os2, 76, units(kDescent));
    *name = nameTable(familyName_, styleName);
    // The format characters draw the face's empty glyph, so that they pull no other font in.
    QByteArray *cmap = tableData(tables, tagOf("cmap"));
    if (const quint16 empty = emptyGlyph(tables); cmap && empty != 0) {
        if (QByteArray mapped = withFormatCharacters(*cmap, empty); !mapped.isEmpty())
            *cmap = std::move(mapped);
    }

    std::sort(tables.begin(), tables.end(), [](const Table &a, const Table &b) { return a.tag < b.tag; });
    const int count = int(tables.size());
    int power = 1;
    int log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    qsizetype size = 12 + qsizetype(count) * 16;
    for (const Table &table : tables)
        size += (table.data.size() + 3) / 4 * 4;
    QByteArray font(size, '\0');
    put32(font, 0, version);
    put16(font, 4, quint16(count));
    put16(font, 6, quint16(power * 16));
    put16(font, 8, quint16(log2));
    put16(font, 10, quint16(count * 16 - power * 16));
    qsizetype at = 12 + qsizetype(count) * 16;
    for (int i = 0; i < count; ++i) {
        const Table &table = tables[size_t(i)];
        const qsizetype record = 12 + qsizetype(i) * 16;
        put32(font, record, table.tag);
        put32(font, record + 4, checksum(table.data));
        put32(font, record + 8, quint32(at));
        put32(font, record + 12, quint32(table.data.size()));
        std::copy(table.data.constBegin(), table.data.constEnd(), font.data() + at);
        at += (table.data.size() + 3) / 4 * 4;
    }
    return font;
}

namespace {

// The kernel keeps a freshly written file in page-cache blocks as large as its writes, and a
// glyph read through the font's mapping maps its whole block: written at once, drawing a few
// glyphs made the whole 16 MB face resident. Pieces of this size map as a font read from disk.
constexpr qsizetype kWritePiece = 64 * 1024;

// Empty when the file was written, else why not.
QString writeInPieces(const QString &path, const QByteArray &data)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return out.errorString();
    for (qsizetype at = 0; at < data.size(); at += kWritePiece) {
        const qsizetype length = std::min(kWritePiece, data.size() - at);
        if (out.write(data.constData() + at, length) != length)
            return out.errorString();
    }
    return out.commit() ? QString() : out.errorString();
}

// The folder of the faces with the phone's metrics: made once per installed font file and
// kept in the user's cache, so a launch maps them instead of rebuilding 16 MB each.
QString cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/phone-font");
}

struct Face
{
    QString cached;         // the copy on disk, or where the face made now is to be written
    QByteArray inMemory;    // the face made at this launch, drawn from memory for this run
    bool fromCache = false; // an earlier launch made the copy, and it is intact
};

// What withPhoneMetrics writes into a face; a copy made by an older version is made again.
// 2: the format characters map to an empty glyph.
constexpr int kFaceVersion = 2;

// The cached copy's name changes with the source file, the metrics and the face's version, so
// a stale copy is never used. "p" marks a copy written in pieces; one written at once is replaced.
QString cachedFaceName(const QFileInfo &source, const QString &style, const QString &cacheDir)
{
    return QStringLiteral("%1/%2-%3-%4-%5-%6-%7-p%8.otf")
        .arg(cacheDir, QString::fromLatin1(kFamily).remove(QLatin1Char(' ')), style)
        .arg(source.size())
        .arg(source.lastModified().toMSecsSinceEpoch())
        .arg(kAscent)
        .arg(kDescent)
        .arg(kFaceVersion);
}

// What the file system shows of a face's file. Any write to a file moves its change time,
// which no writer can set back, so a file that still shows the stamp it had when it was read
// whole holds the bytes that were read.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since the epoch
    qint64 changed = 0;  // the same, of the change time

    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const struct stat &status)
{
    return {quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec};
}

// The stamp of the plain file at the path, a link not followed; nothing for anything else.
std::optional<FileStamp> stampAt(const QString &path)
{
    struct stat status{};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return stampOf(status);
}

// Removes a link (never followed), a folder or another file from where a file is to be
// written; false when it cannot.
bool clearPlace(const QString &path)
{
    const QFileInfo place(path);
    if (!place.exists() && !place.isSymLink())
        return true;
    return place.isDir() && !place.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
}

// A face's tables read a piece at a time, each summed and set against the checksum its
// directory holds. Read, not mapped: mapped pages read once would count as the process's
// memory for as long as the face is drawn.
class TableSums final
{
public:
    // NotWhole: the tables do not end where the file does (cut short, or bytes added).
    enum class State { Reading, Intact, NotWhole, Damaged };

    explicit TableSums(const QString &path)
        : m_file(path)
    {
        m_state = State::NotWhole;
        if (!m_file.open(QIODevice::ReadOnly))
            return;
        const QByteArray header = m_file.read(12);
        const int count = header.size() == 12 ? u16(header, 4) : 0;
        const QByteArray directory = m_file.read(qint64(count) * 16);
        if (count == 0 || directory.size() != qsizetype(count) * 16)
            return;
        // Tables follow one another, each padded to four bytes, up to the end of the file.
        qint64 end = 12 + qint64(count) * 16;
        for (int i = 0; i < count; ++i) {
            const qsizetype record = qsizetype(i) * 16;
            const Record table{u32(directory, record + 8), u32(directory, record + 12), u32(directory, record + 4)};
            end = std::max(end, table.offset + (table.length + 3) / 4 * 4);
            m_tables.push_back(table);
        }
        if (end == m_file.size())
            m_state = State::Reading;
    }

    State state() const { return m_state; }

    // The stamp of the file being read (the one opened, whatever the path names by now).
    std::optional<FileStamp> fileStamp() const
    {
        struct stat status{};
        if (m_file.handle() < 0 || ::fstat(m_file.handle(), &status) != 0 || !S_ISREG(status.st_mode))
            return std::nullopt;
        return stampOf(status);
    }

    // Sums the next piece; the state once the last table is through or one fails.
    State step()
    {
        if (m_state != State::Reading)
            return m_state;
        if (m_table == m_tables.size())
            return m_state = State::Intact;
        const Record &table = m_tables[m_table];
        // Pieces of whole words: only a table's last piece can end inside a word.
        const qint64 length = std::min<qint64>(kPiece, table.length - m_summed);
        m_piece.resize(length);
        if (!m_file.seek(table.offset + m_summed) || m_file.read(m_piece.data(), length) != length)
            return m_state = State::Damaged;
        m_sum += checksum(m_piece);
        m_summed += length;
        if (m_summed == table.length) {
            if (m_sum != table.checksum)
                return m_state = State::Damaged;
            ++m_table;
            m_summed = 0;
            m_sum = 0;
            if (m_table == m_tables.size())
                m_state = State::Intact;
        }
        return m_state;
    }

private:
    // A face took some 4 ms to check in 64 KiB pieces, 2.5 ms in these; the piece is all
    // that the check adds to the process's memory.
    static constexpr qint64 kPiece = 256 * 1024;

    struct Record
    {
        qint64 offset = 0;
        qint64 length = 0;
        quint32 checksum = 0;
    };

    QFile m_file;
    std::vector<Record> m_tables;
    size_t m_table = 0;
    qint64 m_summed = 0; // bytes of the current table summed so far
    quint32 m_sum = 0;
    QByteArray m_piece;
    State m_state = State::Reading;
};

// A face read whole: how it ended, and the stamp to record when it is intact and its file
// neither changed while it was read nor was replaced at its path meanwhile.
struct WholeRead
{
    TableSums::State state = TableSums::State::NotWhole;
    std::optional<FileStamp> stamp;
};

// Whether the clock that the kernel stamps files with has passed the time.
bool fileClockPassed(qint64 time)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec > time;
}

WholeRead readWhole(const QString &path)
{
    TableSums sums(path);
    const std::optional<FileStamp> before = sums.fileStamp();
    // Files are stamped with a clock of a few milliseconds' steps: a write within the step of
    // the change time read here would leave the stamp as it is. A stamp is recorded only from a
    // read begun after that step, which a face just written waits out (a few milliseconds).
    for (int wait = 0; before && wait < 50 && !fileClockPassed(before->changed); ++wait)
        QThread::msleep(1);
    // A file system that stamps to the whole second hides a write later in that second: such a
    // stamp is recorded only once its second is over (by a later launch; nothing waits for it).
    constexpr qint64 kSecond = 1000000000;
    const qint64 step = before && before->changed % kSecond == 0 ? kSecond : 0;
    const bool settled = before && fileClockPassed(before->changed + step);
    while (sums.step() == TableSums::State::Reading) {
    }
    WholeRead read{sums.state(), std::nullopt};
    if (read.state == TableSums::State::Intact && settled && sums.fileStamp() == before && stampAt(path) == before)
        read.stamp = before;
    return read;
}

// The faces found intact when last read whole, each with its file's stamp then: a face whose
// file shows the same stamp now is drawn without being read again. The record lies in the cache
// folder under a name that fontconfig passes over (a dot file) and is rewritten in place. Made
// anew it changes the folder's time, by which fontconfig knows its cache of the folder is
// current, so it is saved by the background writer, which then makes that cache current again.
// A record cut short or garbled matches no face, whose next launch reads it whole again.
class CheckedFaces final
{
public:
    explicit CheckedFaces(const QString &cacheDir)
        : m_path(cacheDir + QStringLiteral("/.checked-faces"))
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat status{};
        QByteArray text;
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kLargest) {
            text.resize(qsizetype(status.st_size));
            if (::pread(fd, text.data(), size_t(text.size()), 0) != ssize_t(text.size()))
                text.clear();
        }
        ::close(fd);
        parse(text);
    }

    QString path() const { return m_path; }

    bool unchanged(const QString &face) const
    {
        const auto stamp = m_stamps.constFind(QFileInfo(face).fileName());
        return stamp != m_stamps.cend() && stampAt(face) == *stamp;
    }

    void setChecked(const QString &face, const FileStamp &stamp)
    {
        const QString name = QFileInfo(face).fileName();
        if (m_stamps.value(name) != stamp || !m_stamps.contains(name)) {
            m_stamps.insert(name, stamp);
            m_changed = true;
        }
    }

    // Leaves only these faces in the record.
    void keepOnly(const QStringList &faces)
    {
        QStringList names;
        for (const QString &face : faces)
            names << QFileInfo(face).fileName();
        for (auto stamp = m_stamps.begin(); stamp != m_stamps.end();) {
            if (names.contains(stamp.key())) {
                ++stamp;
            } else {
                stamp = m_stamps.erase(stamp);
                m_changed = true;
            }
        }
    }

    bool isChanged() const { return m_changed; }

    // Writes the record over the one there; empty when written, else why not.
    QString save()
    {
        QByteArray text = kHeader;
        QStringList names = m_stamps.keys();
        names.sort();
        for (const QString &name : std::as_const(names)) {
            const FileStamp &s = m_stamps[name];
            text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                        .arg(name)
                        .arg(s.device)
                        .arg(s.inode)
                        .arg(s.size)
                        .arg(s.modified)
                        .arg(s.changed)
                        .toUtf8();
        }
        text += "end\t" + QByteArray::number(sumOf(text), 16) + '\n';
        const QByteArray path = QFile::encodeName(m_path);
        int fd = openForWriting(path);
        if (fd < 0 && (errno == ELOOP || errno == EISDIR || errno == EEXIST)) {
            // Anything else in its place (a link, a folder, a file linked from elsewhere) goes.
            if (!clearPlace(m_path))
                return QStringLiteral("what stands in its place cannot be removed");
            fd = openForWriting(path);
        }
        if (fd < 0)
            return qt_error_string(errno);
        qsizetype written = 0;
        while (written < text.size()) {
            const ssize_t n = ::pwrite(fd, text.constData() + written, size_t(text.size() - written), written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            written += n;
        }
        const bool done = written == text.size() && ::ftruncate(fd, written) == 0;
        const QString why = done ? QString() : qt_error_string(errno);
        ::close(fd);
        if (done)
            m_changed = false;
        return why;
    }

private:
    static constexpr char kHeader[] = "phone-font checked faces 1\n";
    static constexpr qint64 kLargest = 64 * 1024; // a few lines; anything larger is not a record

    // A plain file of this name and no other, opened for writing; -1 with errno set when none.
    static int openForWriting(const QByteArray &path)
    {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        struct stat status{};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1)
            return fd;
        ::close(fd);
        errno = EEXIST;
        return -1;
    }

    // FNV-1a: a record written halfway over an older one does not pass as whole.
    static quint64 sumOf(const QByteArray &text)
    {
        quint64 sum = 14695981039346656037ULL;
        for (const char c : text) {
            sum ^= quint8(c);
            sum *= 1099511628211ULL;
        }
        return sum;
    }

    void parse(const QByteArray &text)
    {
        const qsizetype last = text.lastIndexOf("end\t");
        if (!text.startsWith(kHeader) || last < 0 || !text.endsWith('\n'))
            return;
        bool ok = false;
        const quint64 sum = text.mid(last + 4, text.size() - last - 5).toULongLong(&ok, 16);
        const QByteArray lines = text.left(last);
        if (!ok || sum != sumOf(lines))
            return;
        for (const QByteArray &line : lines.mid(qsizetype(sizeof kHeader) - 1).split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() != 6)
                continue;
            bool read[5] = {};
            const FileStamp stamp{fields[1].toULongLong(&read[0]), fields[2].toULongLong(&read[1]),
                                  fields[3].toLongLong(&read[2]), fields[4].toLongLong(&read[3]),
                                  fields[5].toLongLong(&read[4])};
            if (std::all_of(std::begin(read), std::end(read), [](bool b) { return b; }))
                m_stamps.insert(QString::fromUtf8(fields[0]), stamp);
        }
    }

    QString m_path;
    QHash<QString, FileStamp> m_stamps; // by the face's file name
    bool m_changed = false;
};

// Reads a face just written whole, and records it when it is intact.
void recordWritten(const QString &face, CheckedFaces &checked)
{
    const WholeRead read = readWhole(face);
    if (read.stamp)
        checked.setChecked(face, *read.stamp);
}

void logUnrecorded(const CheckedFaces &checked, const QString &why)
{
    qCWarning(lcPhoneFont).noquote() << "the record of checked faces" << checked.path()
                                     << QStringLiteral("cannot be written (%1); faces it lacks are read whole at "
                                                       "every launch")
                                            .arg(why);
}

// Whether the copy in the cache may be drawn: a face whose bytes changed draws wrong glyphs
// or none. A copy that shows the stamp recorded when it was last read whole is drawn as it is;
// any other is read whole and every table summed against its checksum before the first frame
// (some 16 MB read from the page cache per face), then recorded when intact. Anything else in
// its place is logged, to be replaced.
bool isDrawableCopy(const QString &cached, CheckedFaces &checked)
{
    if (checked.unchanged(cached))
        return true;
    const QFileInfo copy(cached);
    if (copy.isDir()) {
        qCWarning(lcPhoneFont).noquote() << "the cached face" << cached << "is a folder; it is made again";
        return false;
    }
    if (!copy.exists())
        return false;
    const WholeRead read = readWhole(cached);
    switch (read.state) {
    case TableSums::State::Intact:
        qCInfo(lcPhoneFont).noquote() << "the cached face" << cached << "is not as it was last checked; read whole, it is intact";
        if (read.stamp)
            checked.setChecked(cached, *read.stamp);
        return true;
    case TableSums::State::Damaged:
        qCWarning(lcPhoneFont).noquote() << "the cached face" << cached
                                         << "does not match the checksums it was written with; it is made again";
        return false;
    case TableSums::State::Reading:
    case TableSums::State::NotWhole:
        break;
    }
    // A cut copy would be drawn with another face's glyphs.
    qCWarning(lcPhoneFont).noquote() << "the cached face" << cached << "is damaged; it is made again";
    return false;
}

// The face of that source file with the phone's metrics: the intact copy in the cache folder,
// else made now in memory (written by writeFace); nothing when the source is missing or unusable.
std::optional<Face> prepareFace(const QString &path, const QString &style, const QString &cacheDir, CheckedFaces &checked)
{
    const QFileInfo source(path);
    if (!source.isFile()) {
        qCWarning(lcPhoneFont) << "no" << path << "- the default font stays";
        return std::nullopt;
    }
    const QString cached = cachedFaceName(source, style, cacheDir);
    if (isDrawableCopy(cached, checked))
        return Face{cached, {}, true};

    QFile file(path);
    uchar *mapped = file.open(QIODevice::ReadOnly) ? file.map(0, file.size()) : nullptr;
    if (!mapped) {
        qCWarning(lcPhoneFont) << "cannot read" << path;
        return std::nullopt;
    }
    const QByteArray font = withPhoneMetrics(QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), file.size()),
                                             QString::fromLatin1(kFamily), style);
    file.unmap(mapped);
    if (font.isEmpty()) {
        qCWarning(lcPhoneFont) << "no usable" << kSourceFamily << "face in" << path;
        return std::nullopt;
    }
    return Face{cached, font, false};
}

// Puts a face made at this launch in its place in the cache folder, over a damaged copy, a
// folder or a link (a link is removed, never followed); empty when written, else why not.
// Touches files only, so it may run off the main thread.
QString writeFace(const Face &face)
{
    const QFileInfo place(face.cached);
    if ((place.isSymLink() || place.isDir()) && !clearPlace(face.cached))
        return QStringLiteral("the folder in its place cannot be removed");
    if (!QDir().mkpath(place.absolutePath()))
        return QStringLiteral("the cache folder cannot be made");
    return writeInPieces(face.cached, face.inMemory);
}

void logUnwritten(const QString &cached, const QString &why)
{
    qCWarning(lcPhoneFont).noquote() << "the face" << cached
                                     << QStringLiteral("cannot be written (%1); this launch draws it from memory").arg(why);
}

// A face written into the folder changed the folder's time, by which fontconfig knows its
// cache of the folder is stale: the next launch would learn both faces anew (their coverage,
// a walk over every character) before its first frame. Learnt here, after the writes and off
// any frame's way, with a configuration of the worker's own; the cache is where fontconfig
// keeps it for the launches.
void refreshFontconfigCache(const QString &cacheDir)
{
    FcConfig *config = FcInitLoadConfig();
    if (!config)
        return;
    if (FcCache *cache = FcDirCacheRead(reinterpret_cast<const FcChar8 *>(QFile::encodeName(cacheDir).constData()),
                                        FcFalse, config))
        FcDirCacheUnload(cache);
    FcConfigDestroy(config);
}

// The faces this launch made, while a worker thread writes them to the cache folder.
struct FaceWrites
{
    QThread *writer = nullptr;
    bool finished = true;
    QStringList written;
    std::vector<std::function<void(const QStringList &)>> waiting;
};

FaceWrites s_writes;

// At the application's end: a face half written would be lost, and the thread still running.
void waitForFaceWrites()
{
    if (s_writes.writer)
        s_writes.writer->wait();
}

// Writing a face and syncing it to the disk takes from tens of milliseconds to most of a
// second; the member may already be touching the first screen by then. Each face written is
// read back whole and recorded, the record saved, and fontconfig's cache of the folder made
// current, so the next launch maps the faces as ones whose cache nothing changed.
void writeInBackground(std::vector<Face> made, std::shared_ptr<CheckedFaces> checked, const QString &cacheDir)
{
    if (made.empty() && !checked->isChanged())
        return;
    auto unwritten = std::make_shared<std::vector<QString>>(made.size());
    auto unrecorded = std::make_shared<QString>();
    // The one exception to running our own code on the main thread: this worker only writes
    // bytes made already to files (removing a folder in their place), reads them back, writes
    // the record and fontconfig's cache file through a fontconfig configuration of its own,
    // shares nothing that the main thread changes, and hands what came of it back to the main
    // thread, which logs it.
    QThread *writer = QThread::create([made, unwritten, checked, unrecorded, cacheDir] {
        bool folderChanged = false;
        for (size_t i = 0; i < made.size(); ++i) {
            (*unwritten)[i] = writeFace(made[i]);
            if ((*unwritten)[i].isEmpty()) {
                recordWritten(made[i].cached, *checked);
                folderChanged = true;
            }
        }
        if (checked->isChanged()) {
            *unrecorded = checked->save();
            folderChanged = true;
        }
        if (folderChanged)
            refreshFontconfigCache(cacheDir);
    });
    s_writes.writer = writer;
    s_writes.finished = false;
    QObject::connect(writer, &QThread::finished, qApp, [writer, made, unwritten, checked, unrecorded] {
        QStringList written;
        for (size_t i = 0; i < made.size(); ++i) {
            if ((*unwritten)[i].isEmpty())
                written << made[i].cached;
            else
                logUnwritten(made[i].cached, (*unwritten)[i]);
        }
        if (!unrecorded->isEmpty())
            logUnrecorded(*checked, *unrecorded);
        s_writes.writer = nullptr;
        s_writes.finished = true;
        s_writes.written = written;
        writer->deleteLater();
        for (const auto &block : std::exchange(s_writes.waiting, {}))
            block(written);
    });
    qAddPostRoutine(waitForFaceWrites);
    writer->start(QThread::LowPriority);
}

// Copies made from an older source file or with other metrics are never read again, and the
// folder must hold only the current faces: it is handed to fontconfig whole.
void removeStaleCopies(const QString &cacheDir, const QStringList &current)
{
    const QDir dir(cacheDir);
    // Matched by hand: a name filter would build a regular expression at every launch.
    const QString prefix = QString::fromLatin1(kFamily).remove(QLatin1Char(' ')) + QLatin1Char('-');
    for (const QString &name : dir.entryList(QDir::Files)) {
        if (name.startsWith(prefix) && name.endsWith(QLatin1String(".otf")) && !current.contains(dir.filePath(name)))
            QFile::remove(dir.filePath(name));
    }
}

// The folder joins fontconfig's own fonts, whose cache keeps what fontconfig learnt of them
// (above all their coverage, a walk over some 65,000 characters per face) from one launch to
// the next; registered as application fonts they were examined anew at every launch. The
// toolkit sees them only if it has not listed the fonts yet; otherwise they are taken back.
bool addCachedFolder(const QString &cacheDir)
{
    if (!FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8 *>(QFile::encodeName(cacheDir).constData())))
        return false;
    if (QFontDatabase::families().contains(QLatin1String(kFamily)))
        return true;
    FcConfigAppFontClear(nullptr);
    return false;
}

} // namespace

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;

    const QString cacheDir = cacheFolder();
    auto checked = std::make_shared<CheckedFaces>(cacheDir);
    std::vector<Face> faces;
    for (const auto &[path, style] : kSourceFiles) {
        if (std::optional<Face> face = prepareFace(QString::fromLatin1(path), QString::fromLatin1(style), cacheDir, *checked))
            faces.push_back(std::move(*face));
        else
            qCWarning(lcPhoneFont) << "could not register" << kFamily << style;
    }
    if (faces.empty())
        return;
    QStringList current;
    std::vector<Face> made;
    for (const Face &face : faces) {
        current << face.cached;
        if (!face.fromCache)
            made.push_back(face);
    }
    removeStaleCopies(cacheDir, current);
    checked->keepOnly(current);

    if (made.empty() && addCachedFolder(cacheDir)) {
        s_family = QLatin1String(kFamily);
    } else {
        for (const Face &face : faces) {
            const int id = face.fromCache ? QFontDatabase::addApplicationFont(face.cached)
                                          : QFontDatabase::addApplicationFontFromData(face.inMemory);
            if (id < 0)
                qCWarning(lcPhoneFont) << "could not register a face of" << kFamily;
            else if (s_family.isEmpty() && !QFontDatabase::applicationFontFamilies(id).isEmpty())
                s_family = QFontDatabase::applicationFontFamilies(id).constFirst();
        }
    }
    // A face found intact by reading it whole is recorded by the writer, off the first frame's way.
    writeInBackground(std::move(made), std::move(checked), cacheDir);
    if (s_family.isEmpty())
        return;
    QFont font = QApplication::font();
    font.setFamilies({s_family});
    QApplication::setFont(font);
}

bool isWholeFace(const QString &path)
{
    return TableSums(path).state() == TableSums::State::Reading;
}

bool hasIntactTables(const QString &path)
{
    TableSums sums(path);
    while (sums.step() == TableSums::State::Reading) {
    }
    return sums.state() == TableSums::State::Intact;
}

void afterFacesWritten(std::function<void(const QStringList &written)> done)
{
    if (!done)
        return;
    if (s_writes.finished)
        done(s_writes.written);
    else
        s_writes.waiting.push_back(std::move(done));
}

QString cachedFace(const QString &sourcePath, const QString &styleName, const QString &cacheDir)
{
    CheckedFaces checked(cacheDir);
    const std::optional<Face> face = prepareFace(sourcePath, styleName, cacheDir, checked);
    if (!face || (!face->fromCache && !writeFace(*face).isEmpty()))
        return {};
    if (!face->fromCache)
        recordWritten(face->cached, checked);
    if (checked.isChanged()) {
        if (const QString why = checked.save(); !why.isEmpty())
            logUnrecorded(checked, why);
    }
    return face->cached;
}

QString family()
{
    install();
    return s_family.isEmpty() ? QApplication::font().family() : s_family;
}

} // namespace PhoneFont
