#pragma once

#include "network/Marlo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLatin1StringView>
#include <optional>

// The reader of a reply's list of records where the list replaces what the client keeps:
// the rows on screen and the stored notifications pruned to them. The model mapper drops
// what is not a record, which turns a damaged list into an empty one that would prune
// every stored notification; this reader refuses it instead.
namespace ReplyRecords {

// The list under the key. An absent key (or null) is an empty list: nothing to show. A
// key that holds no list, or a list with any item that is not an object, is malformed:
// nothing.
std::optional<QJsonArray> recordObjectsOfKey(const QJsonObject &reply, QLatin1StringView key);

// The same list mapped to models of T; nothing when the list is malformed or a record
// cannot be made.
template<class T>
std::optional<QList<T>> recordsOfKey(const QJsonObject &reply, QLatin1StringView key)
{
    const std::optional<QJsonArray> records = recordObjectsOfKey(reply, key);
    if (!records)
        return std::nullopt;
    bool made = false;
    QList<T> models = Marlo::arrayOfModelsFromDictionaries<T>(*records, nullptr, &made);
    if (!made)
        return std::nullopt;
    return models;
}

} // namespace ReplyRecords
