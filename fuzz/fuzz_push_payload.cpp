// Feeds arbitrary bytes, decoded as the app decodes a push payload, to the payload reading.
#include "shell/AppDelegate.h"
#include "shell/RemoteNotificationModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {
using Reading = RemoteNotificationModel::Reading;

// The same text once both went through UTF-8 (the JSON writer replaces lone surrogates).
bool sameText(const QString &a, const QString &b)
{
    return a.isNull() == b.isNull() && a.toUtf8() == b.toUtf8();
}

// Plain decimal digits without a leading zero, within 32 bits.
std::optional<int> digitsValue(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0 || text != QString::number(value))
        return std::nullopt;
    return value;
}

// The payload with each U+FEFF but the one before it as U+FEFE: a text that begins with a
// raw U+FEFF reads back from QJsonValue without it, while the payload reading keeps it, as
// it keeps every other character; U+FEFE reads back as it is.
QByteArray marksAsOtherCharacters(QByteArray bytes)
{
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    return bytes.first(start) + bytes.sliced(start).replace("\xEF\xBB\xBF", "\xEF\xBB\xBE");
}

// What was read from the text agrees with the parsed document wherever the parsed value
// tells (keys, escapes, duplicates): texts, null, absent and non-numbers fully, numbers
// when they were read.
void checkAgainstParsed(const QJsonValue &parsed, bool readable, int read)
{
    switch (parsed.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        if (!readable || read != 0)
            std::abort();
        break;
    case QJsonValue::String: {
        const std::optional<int> expected = digitsValue(parsed.toString());
        if (expected.has_value() != readable || (readable && *expected != read))
            std::abort();
        break;
    }
    case QJsonValue::Double:
        if (readable && parsed.toDouble() != double(read))
            std::abort();
        break;
    default:
        if (readable)
            std::abort();
        break;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = AppDelegate::pushPayloadText(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    RemoteNotificationModel model;
    const Reading reading = RemoteNotificationModel::readPayload(text, model);
    const Body &body = model.theBody();
    if (!model.body)
        std::abort(); // the model always carries a body, empty or not
    if (reading == Reading::NotJson || reading == Reading::NotAnObject) {
        if (model.theAssociatedType != 0 || !model.theAssociatedId.isNull() || body.isInArchivesManage)
            std::abort(); // a payload that does not map leaves nothing behind
        return 0;
    }

    const QJsonObject parsed = QJsonDocument::fromJson(marksAsOtherCharacters(text.toUtf8())).object();
    checkAgainstParsed(parsed.value(QLatin1String("theAssociatedType")), reading != Reading::UnreadableType,
                       model.theAssociatedType);
    if (reading != Reading::UnreadableType) {
        const QJsonValue parsedBody = parsed.value(QLatin1String("body"));
        checkAgainstParsed(parsedBody.isObject() ? parsedBody.toObject().value(QLatin1String("orderType")) : QJsonValue(),
                           reading == Reading::Routable, body.orderType);
    }
    // A text field is the parsed text, its marks kept (compared with marks as U+FEFE).
    const QJsonValue parsedId = parsed.value(QLatin1String("theAssociatedId"));
    const auto marksAsFefe = [](QString t) { return t.replace(QChar(0xFEFF), QChar(0xFEFE)); };
    if (parsedId.isString() && marksAsFefe(model.theAssociatedId) != marksAsFefe(parsedId.toString()))
        std::abort();
    if (reading != Reading::Routable)
        return 0;

    // Writing the model back, its types as numbers, and reading it again gives the same fields.
    QJsonObject written = model.toDictionary();
    written.insert(QLatin1String("theAssociatedType"), model.theAssociatedType);
    QJsonObject writtenBody = written.value(QLatin1String("body")).toObject();
    writtenBody.insert(QLatin1String("orderType"), body.orderType);
    written.insert(QLatin1String("body"), writtenBody);
    RemoteNotificationModel again;
    if (RemoteNotificationModel::readPayload(QString::fromUtf8(QJsonDocument(written).toJson()), again) !=
            Reading::Routable ||
        again.theAssociatedType != model.theAssociatedType || !sameText(again.theAssociatedId, model.theAssociatedId) ||
        again.theBody().orderType != body.orderType || !sameText(again.theBody().orderTableId, body.orderTableId) ||
        !sameText(again.theBody().sourceMemberId, body.sourceMemberId) ||
        again.theBody().isInArchivesManage != body.isInArchivesManage)
        std::abort();
    return 0;
}
