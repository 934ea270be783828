#pragma once

#include "SecurityFixture.h"

#include "platform/RefreshHeader.h"
#include "platform/Timer.h"
#include "ui/CustomAlertView.h"

#include <QPushButton>

#include <QJsonArray>

// What the invitation tests share besides the security world.
namespace InviteFixture {

// The alerts showing now.
inline QList<CustomAlertView *> shownAlerts()
{
    QList<CustomAlertView *> alerts;
    for (CustomAlertView *alert : Screen::mainScreen()->findChildren<CustomAlertView *>()) {
        if (alert->isShowing())
            alerts << alert;
    }
    return alerts;
}

// Taps the button of the one showing alert that reports this index.
inline bool tapAlertButton(qint64 index)
{
    const QList<CustomAlertView *> alerts = shownAlerts();
    if (alerts.size() != 1 || !alerts.first()->buttonAtIndex(index))
        return false;
    QTest::mouseClick(alerts.first()->buttonAtIndex(index), Qt::LeftButton);
    return true;
}

// The seconds a shown HUD with that text stays (0 when it has no hide pending).
inline int hudSeconds(const QString &text)
{
    ProgressHUD *hud = SecurityFixture::shownHudWithText(text);
    return hud && hud->pendingHide() ? hud->pendingHide()->interval() / 1000 : 0;
}

inline QJsonObject loginCodes(const QStringList &codes)
{
    QJsonObject reply = SecurityFixture::success();
    reply.insert(QStringLiteral("loginCodeList"), QJsonArray::fromStringList(codes));
    return reply;
}

} // namespace InviteFixture
