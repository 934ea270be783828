#include "RemoteNotificationModel.h"

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <limits>

namespace {

// A value as it is written in the payload text: [begin, end); begin null when absent.
struct WrittenValue
{
    const char *begin = nullptr;
    const char *end = nullptr;
    QByteArrayView view() const { return QByteArrayView(begin, end - begin); }
};

// Walks the members of a JSON object in text that QJsonDocument has accepted, to see each
// value as written. Iterative, so deep nesting costs no stack.
class PayloadTextWalk
{
public:
    explicit PayloadTextWalk(QByteArrayView text)
        : m_at(text.data())
        , m_end(text.data() + text.size())
    {
    }

    // Calls found(key, value) for each member of the object that starts here, in order;
    // false when the text is not such an object.
    template<class Found>
    bool members(Found &&found)
    {
        skipBlanks();
        if (!take('{'))
            return false;
        skipBlanks();
        if (take('}'))
            return true;
        for (;;) {
            const char *keyBegin = m_at;
            if (!skipString())
                return false;
            const QString key = textOf(QByteArrayView(keyBegin, m_at - keyBegin));
            skipBlanks();
            if (!take(':'))
                return false;
            skipBlanks();
            WrittenValue value{m_at, nullptr};
            if (!skipValue())
                return false;
            value.end = m_at;
            found(key, value);
            skipBlanks();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
            skipBlanks();
        }
    }

    // The text of a JSON string token (quotes included), decoded as QJsonDocument does (a raw
    // U+FEFF never reaches here: readPayload has written every one as its escape).
    static QString textOf(QByteArrayView token)
    {
        if (!token.contains('\\'))
            return QString::fromUtf8(token.sliced(1, token.size() - 2));
        const QByteArray list = "[" + token.toByteArray() + "]";
        return QJsonDocument::fromJson(list).array().at(0).toString();
    }

private:
    void skipBlanks()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }
    bool take(char c)
    {
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }
    bool skipString()
    {
        if (!take('"'))
            return false;
        while (m_at < m_end) {
            const char c = *m_at++;
            if (c == '\\')
                ++m_at;
            else if (c == '"')
                return true;
        }
        return false;
    }
    bool skipValue()
    {
        if (m_at == m_end)
            return false;
        if (*m_at == '"')
            return skipString();
        if (*m_at != '{' && *m_at != '[') { // a number, true, false or null
            const char *begin = m_at;
            while (m_at < m_end && !QByteArrayView(",}] \t\n\r").contains(*m_at))
                ++m_at;
            return m_at > begin;
        }
        int depth = 0;
        while (m_at < m_end) {
            const char c = *m_at;
            if (c == '"') {
                if (!skipString())
                    return false;
                continue;
            }
            ++m_at;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return true;
        }
        return false;
    }

    const char *m_at;
    const char *m_end;
};

// A type written as plain decimal digits without a leading zero, within 32 bits.
std::optional<int> typeFromDigits(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == u'0'))
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

// A routing field as written: absent or null is 0; a number or a text counts only as
// plain digits; anything else is no type.
std::optional<int> typeAsWritten(const WrittenValue &value)
{
    if (!value.begin)
        return 0;
    const QByteArrayView written = value.view();
    if (written == "null")
        return 0;
    if (written.startsWith('"'))
        return typeFromDigits(PayloadTextWalk::textOf(written));
    return typeFromDigits(QString::fromLatin1(written));
}

constexpr char kRemoteNotificationModelMark[] = "\xEF\xBB\xBF"; // U+FEFF in UTF-8

// Qt's parser keeps a U+FEFF that begins a text, and a key lookup sees it, but a value's
// text without escapes is read back without it. Past the one mark before the payload, a
// raw mark can stand only inside a text of an accepted payload, never right after an
// escaping backslash: written as the escape it stands for, it is a character to every
// reader. Parses the changed bytes again.
QJsonDocument withMarksAsCharacters(QByteArray &bytes, const QJsonDocument &document)
{
    const qsizetype start = bytes.startsWith(kRemoteNotificationModelMark) ? 3 : 0;
    if (bytes.indexOf(kRemoteNotificationModelMark, start) < 0)
        return document;
    bytes = bytes.first(start) + bytes.sliced(start).replace(kRemoteNotificationModelMark, "\\uFEFF");
    return QJsonDocument::fromJson(bytes);
}

} // namespace

const Body &RemoteNotificationModel::theBody() const
{
    static const Body empty;
    return body ? *body : empty;
}

RemoteNotificationModel::Reading RemoteNotificationModel::readPayload(const QString &text,
                                                                      RemoteNotificationModel &model)
{
    model = RemoteNotificationModel();
    QByteArray bytes = text.toUtf8();
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (bytes.isEmpty() || error.error != QJsonParseError::NoError)
        return Reading::NotJson;
    if (!document.isObject())
        return Reading::NotAnObject;
    document = withMarksAsCharacters(bytes, document);
    model = RemoteNotificationModel(document.object());

    // A later duplicate key wins, as in the parsed document.
    WrittenValue type;
    WrittenValue side;
    bool bodyWalked = true;
    QByteArrayView written(bytes);
    if (written.startsWith(kRemoteNotificationModelMark)) // the mark before the payload, which the parser skips too
        written = written.sliced(3);
    const bool walked = PayloadTextWalk(written).members([&](const QString &key, const WrittenValue &value) {
        if (key == QLatin1String("theAssociatedType")) {
            type = value;
        } else if (key == QLatin1String("body")) {
            side = WrittenValue();
            if (*value.begin == '{') {
                bodyWalked = PayloadTextWalk(value.view()).members([&](const QString &inner, const WrittenValue &innerValue) {
                    if (inner == QLatin1String("orderType"))
                        side = innerValue;
                });
            }
        }
    }) && bodyWalked;
    const std::optional<int> theType = walked ? typeAsWritten(type) : std::nullopt;
    if (!theType)
        return Reading::UnreadableType;
    model.theAssociatedType = *theType;
    const std::optional<int> theSide = typeAsWritten(side);
    if (!theSide)
        return Reading::UnreadableOrderSide;
    if (model.body)
        model.body->orderType = *theSide;
    return Reading::Routable;
}
