#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The phone's system font: one family draws Chinese, Latin letters and digits alike, with
// the phone's line height (1.2 em), so a single line measures as a single line there.
// The installed CJK family (Noto Sans CJK SC) has both scripts, but its line is 1.45 em;
// its faces are registered again under kFamily with the phone's line metrics.
namespace PhoneFont {

inline constexpr char kFamily[] = "Noto Sans CJK SC Phone";
// Line metrics in thousandths of the em: ascent and descent of one line. 1.2 em, as the phone
// measures a line; letters, digits, ideographs and their punctuation fit inside (only accents
// on capitals and a few symbols such as "|" reach a little beyond, as on the phone).
inline constexpr int kAscent = 950;
inline constexpr int kDescent = 250;

// Registers the family (once) and makes it the application font; without the installed
// CJK family the toolkit's default stays. A cached face is drawn only when every table of it
// matched its checksum when it was last read whole and its file shows the same device, inode,
// size, modification and change times as then; one that does not is read whole again first.
// A damaged face is made now, drawn from memory for this run and written to the cache folder
// by a worker thread for the next launch.
void install();

// The registered family, or the application font's family when it could not be registered.
QString family();

// One face of an OpenType collection (or a single OpenType file) as a standalone font whose
// line metrics are kAscent/kDescent and whose family is the given name; empty on bad data.
QByteArray withPhoneMetrics(const QByteArray &fontFile, const QString &familyName, const QString &styleName);

// Whether the file holds a whole font as withPhoneMetrics writes it: every table of its
// directory lies inside it and it ends with the last one. Reads the directory only.
bool isWholeFace(const QString &path);

// Whether the file is a whole face whose every table sums to the checksum its directory
// holds, so that no byte inside it changed since it was written. Reads the whole file.
bool hasIntactTables(const QString &path);

// Runs `done` on the main thread once the faces that install() made are written to the cache
// folder (or found unwritable, which is logged), with those written: at once when there are
// none being written.
void afterFacesWritten(std::function<void(const QStringList &written)> done);

// The face of the source font with the phone's metrics as a file in cacheDir: an intact copy
// found there (read whole unless it is as it was last found intact), else one made and
// written now (over a damaged copy or a folder); empty when none can be had.
QString cachedFace(const QString &sourcePath, const QString &styleName, const QString &cacheDir);

} // namespace PhoneFont
