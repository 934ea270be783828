/*
 * Reads a reply's record list strictly and tells an absent list apart from a malformed one.
 */
#include "ReplyRecords.h"

#include "NetworkLogging.h"

#include <algorithm>

std::optional<QJsonArray> ReplyRecords::recordObjectsOfKey(const QJsonObject &reply, QLatin1StringView key)
{
    const QJsonValue value = reply.value(key);
    if (value.isUndefined() || value.isNull())
        return QJsonArray();
    // toArray gives an empty array for a value that is no array, so the isArray test is what
    // refuses it; an empty array passes all_of and stays an empty list.
    const QJsonArray records = value.toArray();
    const bool allRecords =
        value.isArray() && std::all_of(records.begin(), records.end(), [](const QJsonValue &item) { return item.isObject(); });
    if (!allRecords) {
        qCWarning(lcNetwork) << "reply list" << key << "holds something that is not a list of records";
        return std::nullopt;
    }
    return records;
}
