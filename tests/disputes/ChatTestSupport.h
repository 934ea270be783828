/*
 * Shared fixtures for the chat tests: the service paths, the download base and the logged-in
 * member's id, plus builders for one history item and for a whole list page as compact JSON bytes.
 */
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace ChatTestSupport {

inline const QString kList = QStringLiteral("tuOrderMessageList.tuhtml");
inline const QString kAdd = QStringLiteral("tuOrderMessageAdd.tuhtml");
inline const QString kToken = QStringLiteral("tQiNiuTokenGet.thtml");
inline const QString kUpload = QStringLiteral("upload");
inline const QString kDownload = QStringLiteral("https://cdn.example.com/files/");
inline const QString kMember = QStringLiteral("4711");

// One history item; an undefined value leaves its key out.
inline QJsonObject item(const QJsonValue &isSender, const QString &content, const QString &image,
                        const QJsonValue &datetime)
{
    QJsonObject object{{"theContent", content}, {"imagePath", image}};
    // Passing QJsonValue::Undefined leaves the key out, so tests can check replies that lack
    // "isSender" or "datetime".
    if (!isSender.isUndefined())
        object.insert("isSender", isSender);
    if (!datetime.isUndefined())
        object.insert("datetime", datetime);
    return object;
}

inline QByteArray page(const QJsonValue &list)
{
    QJsonObject object{{"result", "success"}, {"info", ""}};
    // An undefined list gives a success page with no "orderMessageList" key at all.
    if (!list.isUndefined())
        object.insert("orderMessageList", list);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace ChatTestSupport
