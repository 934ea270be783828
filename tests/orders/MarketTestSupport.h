#pragma once

#include "network/OrderDivisionList.h"
#include "platform/Clock.h"
#include "ui/HUD.h"
#include "ui/ProgressHUD.h"

#include <QApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

// Orders and replies of the takeover list and the free market, as the service sends them.
namespace MarketTestSupport {

// An order; a null takingOverState leaves the key out.
inline QJsonObject order(const QString &tableId, const QJsonValue &takingOverState = 0, int theState = 1,
                         const QString &phoneNumber = QStringLiteral("13800138000"))
{
    QJsonObject object{{"tableId", tableId},
                       {"flowNumber", "D-" + tableId},
                       {"theCount", 1500},
                       {"realName", "何平"},
                       {"loginCode", "L-" + tableId},
                       {"phoneNumber", phoneNumber},
                       {"theState", theState},
                       {"reportAndComplain", 0},
                       {"timeoutDatetime", QString::number(Clock::currentMSecsSinceEpoch() + 3600000)}};
    if (!takingOverState.isNull())
        object.insert("takingOverState", takingOverState);
    return object;
}

inline QByteArray listReply(const QJsonArray &orders)
{
    return QJsonDocument(QJsonObject{{"result", "success"}, {"info", ""}, {"orderDivisionList", orders}})
        .toJson(QJsonDocument::Compact);
}

inline QByteArray pageReply(const QJsonValue &pageNumber, const QJsonValue &totalPage, const QJsonArray &orders)
{
    QJsonObject object{{"result", "success"}, {"info", ""}, {"countPerPage", 15}, {"orderDivisionList", orders}};
    if (!pageNumber.isNull())
        object.insert("pageNumber", pageNumber);
    if (!totalPage.isNull())
        object.insert("totalPage", totalPage);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Orders "<prefix>1" .. "<prefix>n" that can be taken over.
inline QJsonArray orders(const QString &prefix, int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(order(prefix + QString::number(i)));
    return list;
}

// What the screen's HUD says now (title and detail).
template <class Host>
QString hudText(Host *host)
{
    ProgressHUD *hud = HUD::progressHUD(host);
    return (hud->titleText() + hud->detailText()).trimmed();
}

// Types any text, one key event per character, as a keyboard or input method would.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const int key = c == U' ' ? Qt::Key_Space : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace MarketTestSupport
