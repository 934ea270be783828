#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

// Text helpers every screen shares: measuring, server addresses, grouping phone and
// card numbers for display, and whole-text format checks of typed input.
namespace KXString {

// The system font at a size in points (1 point = 1 pixel here).
QFont systemFontOfSize(double fontSize);

// Height of the text wrapped within the width in the system font of that size, as
// measured (not rounded), plus 1.
double heightWithFontSize(const QString &text, double fontSize, double limitWidth);
// Width of the text within the height (unlimited width) in the system font, as measured
// (not rounded), plus 1.
double widthWithFontSize(const QString &text, double fontSize, double limitHeight);
// Bounding size of the text laid out in lines within size.width (a non-positive width
// or height means unlimited), rounded up to whole points. lineBreakMode and options are
// accepted and have no effect.
QSizeF sizeWithfont(const QString &text, const QFont &font, const QSizeF &size, int lineBreakMode = 0,
                    int options = 0);

// A text from a reply on one line: "\r\n", "\r", "\n", the other paragraph separators and
// U+2028 each become one space. Of a text longer than a label shows (Label::kMaximumCharacters
// characters, a surrogate pair counting once), only that much and one character more, so that
// a label still ends it in "…".
QString oneLine(const QString &text);
// A text from a reply, to be shown in one line beside other text: on one line, its own
// isolates balanced, between FSI (U+2068) and PDI (U+2069), so neither its direction nor an
// override inside it can move, hide or reverse what stands beside it. "" stays "".
QString isolated(const QString &text);

// The full, percent-encoded address of a server path. An absolute address is kept only
// with http or https (else null); a relative path is resolved under the service base URL
// (QUrl resolution, keeping the base's path; "" gives the base address itself).
QString redirectUrl(const QString &path);

// "13812345678" -> "138-1234-5678"; any "-" already there is regrouped from scratch.
QString formatToPhone(const QString &text);
// Groups of four joined by "-".
QString formatToBankCard(const QString &text);
// The text without any "-".
QString removeSpecialsymbol(const QString &text);

// True only when the whole text matches.
bool emailFormatCheck(const QString &text);
bool phoneFormatCheck(const QString &text);    // 11 digits, "1" then not "0"
bool passwordFormatCheck(const QString &text); // 6 to 20 printable ASCII, no blank
bool numberFormatCheck(const QString &text);   // digits only; "" passes
bool chineseFormatCheck(const QString &text, int n); // 1 to n characters U+4E00..U+9FA5

} // namespace KXString
