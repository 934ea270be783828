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
// CJK family the toolkit's default stays.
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

// Checks the faces that install() took from the cache whole (hasIntactTables), a small piece
// per turn of the event loop so that no frame waits for it; a face that fails is logged and
// made again, so the next launch draws with a sound one. Once per process: later calls only
// add `done`, which runs when the check is through with the faces made again.
void checkInstalledFaces(std::function<void(const QStringList &remade)> done = {});

// The same check of the cached face of one source file in cacheDir; `done` says whether
// the face was made again.
void checkCachedFace(const QString &sourcePath, const QString &styleName, const QString &cacheDir,
                     std::function<void(bool remade)> done);

// The face of the source font with the phone's metrics as a file in cacheDir: a whole copy
// found there, else one made now (a damaged copy is replaced); empty when none can be had.
QString cachedFace(const QString &sourcePath, const QString &styleName, const QString &cacheDir);

} // namespace PhoneFont
