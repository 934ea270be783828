#include "KXString.h"

#include "network/AppConfig.h"
#include "platform/Label.h"
#include "platform/PhoneFont.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextLayout>
#include <QUrl>
#include <limits>

namespace KXString {

namespace {
bool wholeMatch(const QRegularExpression &re, const QString &text)
{
    return re.match(text).hasMatch();
}

QRegularExpression anchored(const QString &pattern)
{
    // \A...\z: a trailing line break must not pass where "$" alone would let it.
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

// Regroups the text without its "-": groups of firstSize while the result is shorter than
// 4 characters, then of size; a full group gets a "-"; non-digits are trimmed at both ends.
QString group(const QString &text, int firstSize, int size)
{
    QString digits = text;
    digits.remove(QLatin1Char('-'));
    QString result;
    qsizetype pos = 0;
    while (pos < digits.size()) {
        const int want = result.size() < 4 ? firstSize : size;
        const QString part = digits.mid(pos, want);
        pos += part.size();
        result += part;
        if (part.size() == want)
            result += QLatin1Char('-');
    }
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype begin = 0;
    qsizetype end = result.size();
    while (begin < end && !isDigit(result.at(begin)))
        ++begin;
    while (end > begin && !isDigit(result.at(end - 1)))
        --end;
    return result.mid(begin, end - begin);
}
} // namespace

QFont systemFontOfSize(double fontSize)
{
    // The phone's system font, also where no screen has been set up yet (measuring alone).
    PhoneFont::install();
    QFont font = QGuiApplication::font();
    font.setPixelSize(qMax(1, qRound(fontSize)));
    return font;
}

namespace {
// The laid-out size as measured, fractions kept.
QSizeF measuredSize(const QString &text, const QFont &font, const QSizeF &size)
{
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const double limitWidth = size.width() > 0 ? size.width() : std::numeric_limits<double>::max() / 4;
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    double width = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(limitWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = qMax(width, line.naturalTextWidth());
    }
    layout.endLayout();
    return QSizeF(width, height);
}
} // namespace

QSizeF sizeWithfont(const QString &text, const QFont &font, const QSizeF &size, int lineBreakMode, int options)
{
    Q_UNUSED(lineBreakMode);
    Q_UNUSED(options);
    const QSizeF measured = measuredSize(text, font, size);
    return QSizeF(std::ceil(measured.width()), std::ceil(measured.height()));
}

double heightWithFontSize(const QString &text, double fontSize, double limitWidth)
{
    return measuredSize(text, systemFontOfSize(fontSize), QSizeF(limitWidth, 0)).height() + 1;
}

double widthWithFontSize(const QString &text, double fontSize, double limitHeight)
{
    return measuredSize(text, systemFontOfSize(fontSize), QSizeF(0, limitHeight)).width() + 1;
}

QString redirectUrl(const QString &path)
{
    if (path.isNull())
        return {};
    const QUrl given(path, QUrl::TolerantMode);
    if (!path.isEmpty() && !given.isValid())
        return {};
    QUrl full = given;
    if (path.isEmpty() || given.isRelative()) {
        // A server path stays under the whole base address, as request endpoints do: its
        // leading slashes are dropped, so "/x" keeps the base's path and "//host/x" cannot
        // name another host. The empty path is the base address itself.
        qsizetype start = 0;
        while (start < path.size() && path.at(start) == QLatin1Char('/'))
            ++start;
        QUrl base(AppConfig::baseUrl(), QUrl::TolerantMode);
        if (!base.path().endsWith(QLatin1Char('/')))
            base.setPath(base.path() + QLatin1Char('/'));
        full = base.resolved(QUrl(QStringLiteral("./") + path.mid(start), QUrl::TolerantMode));
    }
    const QString scheme = full.scheme().toLower();
    if (!full.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return full.toString(QUrl::FullyEncoded);
}

QString oneLine(const QString &text)
{
    // A label shows no more than its first kMaximumCharacters: one more says that text is left
    // over. Characters are counted as the label counts them: a surrogate pair is one.
    const qsizetype length = text.size();
    QString line;
    line.reserve(qMin<qsizetype>(length, 2 * (Label::kMaximumCharacters + 1)));
    int characters = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const bool secondHalf = text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate();
        if (!secondHalf && ++characters > Label::kMaximumCharacters + 1)
            break;
        switch (text.at(i).unicode()) {
        case u'\r':
            if (i + 1 < length && text.at(i + 1) == u'\n')
                ++i;
            Q_FALLTHROUGH();
        case u'\n':
        case 0x1c: // the paragraph separators of the bidirectional algorithm
        case 0x1d:
        case 0x1e:
        case 0x85:
        case 0x2028:
        case 0x2029:
            line += QLatin1Char(' ');
            break;
        default:
            line += text.at(i);
            break;
        }
    }
    return line;
}

QString isolated(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString result;
    result.reserve(text.size() + 2);
    result += QChar(0x2068);
    int open = 0;
    for (const QChar c : oneLine(text)) {
        if (c.unicode() >= 0x2066 && c.unicode() <= 0x2068) {
            ++open;
        } else if (c.unicode() == 0x2069) {
            // A PDI of its own would end the outer isolate early.
            if (open == 0)
                continue;
            --open;
        }
        result += c;
    }
    for (; open > 0; --open)
        result += QChar(0x2069);
    result += QChar(0x2069);
    return result;
}

QString formatToPhone(const QString &text)
{
    return group(text, 3, 4);
}

QString formatToBankCard(const QString &text)
{
    return group(text, 4, 4);
}

QString removeSpecialsymbol(const QString &text)
{
    QString plain = text;
    plain.remove(QLatin1Char('-'));
    return plain;
}

bool emailFormatCheck(const QString &text)
{
    static const QRegularExpression re = anchored(QStringLiteral(
        "[A-Za-z0-9_]+([-+.][A-Za-z0-9_]+)*@[A-Za-z0-9_]+([-.][A-Za-z0-9_]+)*\\.[A-Za-z0-9_]+([-.][A-Za-z0-9_]+)*"));
    return wholeMatch(re, text);
}

bool phoneFormatCheck(const QString &text)
{
    static const QRegularExpression re = anchored(QStringLiteral("[1][123456789][0-9]{9}"));
    return wholeMatch(re, text);
}

bool passwordFormatCheck(const QString &text)
{
    static const QRegularExpression re = anchored(QStringLiteral("[!-~]{6,20}"));
    return wholeMatch(re, text);
}

bool numberFormatCheck(const QString &text)
{
    static const QRegularExpression re = anchored(QStringLiteral("[0-9]*"));
    return wholeMatch(re, text);
}

bool chineseFormatCheck(const QString &text, int n)
{
    if (n < 1)
        return false;
    const QRegularExpression re = anchored(QStringLiteral("[\\x{4E00}-\\x{9FA5}]{1,%1}").arg(n));
    return wholeMatch(re, text);
}

} // namespace KXString
