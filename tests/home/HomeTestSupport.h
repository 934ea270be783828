/*
 * Helpers and a fixture for the home view tests: a sample member, session login and reset, stored
 * home push events, canned JSON replies, and lookups of the alert or HUD showing on the main
 * screen. Fixture builds the test environment and fake service, points the base URL setting at
 * that service and clears the session. Its destructor undoes this in reverse order. logIn and
 * storeHomeEvents rely on state set earlier: storeHomeEvents needs a member already logged in.
 */
#pragma once

#include "FakeService.h"
#include "TestEnvironment.h"

#include "network/AppConfig.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "session/Member.h"
#include "session/MemberManager.h"
#include "store/HomeMessageManager.h"
#include "store/MessageModel.h"
#include "ui/CustomAlertView.h"
#include "ui/ProgressHUD.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <memory>

namespace HomeTestSupport {

// Fills every field the header shows, with fractional G and M wallet amounts so that rounding is
// exercised.
inline Member sampleMember()
{
    Member m;
    m.memberId = QStringLiteral("10086");
    m.loginCode = QStringLiteral("A10086");
    m.theName = QStringLiteral("小明");
    m.theLevel = 3;
    m.personalSignature = QStringLiteral("诚信交易，按时付款");
    m.pWallet = 12500;
    m.gWallet = 3680.5;
    m.mWallet = 920.25;
    m.tTicket = 6;
    return m;
}

// Logs the member in and recounts the home badges for it, as the login does.
inline void logIn(const Member &member)
{
    MemberManager::shareInstance()->setMember(member);
    MemberManager::shareInstance()->setToken(QStringLiteral("session-token"));
    // Runs after the member and token are set, so the recount sees the new member.
    HomeMessageManager::shareInstance()->start();
}

inline void resetSession()
{
    MemberManager *session = MemberManager::shareInstance();
    // An empty pointer clears the member. start() then recounts the badges with no one logged in.
    session->setMember(std::shared_ptr<Member>());
    session->setToken(QString());
    HomeMessageManager::shareInstance()->start();
}

// Stores home events of one push type for the logged-in member, as the push router does.
inline void storeHomeEvents(int pushType, int count)
{
    // Dereferences the current member, so this must follow logIn and never a resetSession.
    const QString memberId = MemberManager::shareInstance()->member()->memberId;
    for (int i = 0; i < count; ++i) {
        MessageModel message;
        message.setTheMemberId(memberId);
        message.setTheMessageType(pushType);
        // Ids are distinct within one call, e.g. type 5, count 2 gives "H5-0" and "H5-1"; a second
        // call with the same type repeats them.
        message.setTheChildOrderId(QStringLiteral("H%1-%2").arg(pushType).arg(i));
        HomeMessageManager::shareInstance()->insertMessage(message);
    }
}

inline QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The object is taken by value, so the caller's copy is untouched; any "result" or "info" keys it
// holds are overwritten.
inline QByteArray success(QJsonObject object = {})
{
    object.insert(QStringLiteral("result"), QStringLiteral("success"));
    object.insert(QStringLiteral("info"), QStringLiteral(""));
    return json(object);
}

inline QByteArray failure(const QString &info)
{
    return json({{QStringLiteral("result"), QStringLiteral("fail")}, {QStringLiteral("info"), info}});
}

// The showing alert, or null.
inline CustomAlertView *shownAlert()
{
    // Returns the first showing alert among all descendants of the main screen, in findChildren
    // order.
    for (CustomAlertView *alert : Screen::mainScreen()->findChildren<CustomAlertView *>()) {
        if (alert->isShowing())
            return alert;
    }
    return nullptr;
}

// The shown HUD with that text, or null.
inline ProgressHUD *shownHudWithText(const QString &text)
{
    for (ProgressHUD *hud : Screen::mainScreen()->findChildren<ProgressHUD *>()) {
        // Matches either the title or the detail text.
        if (hud->isShown() && (hud->titleText() == text || hud->detailText() == text))
            return hud;
    }
    return nullptr;
}

// Whether the badge label shows within its owner.
inline bool badgeShown(const QLabel *badge)
{
    // Visibility relative to the parent only, so this holds even while the owner itself is hidden.
    return badge->isVisibleTo(badge->parentWidget());
}

// The test environment, the fake service as the base address, and a clean session.
class Fixture
{
public:
    // Members start in declaration order, env before service. started only records the result;
    // callers must check it.
    Fixture()
        : env(std::make_unique<TestEnvironment>())
        , service(std::make_unique<FakeService>())
    {
        started = service->start();
        // The override is set before any view sends a request, so every request reaches the fake
        // service.
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service->baseUrl());
        resetSession();
    }
    ~Fixture()
    {
        // Windows left open by a test are deleted before the session is cleared and the service is
        // stopped.
        for (Window *window : Screen::mainScreen()->windows())
            delete window;
        resetSession();
        // The service is released before the environment, the reverse of how they were built.
        service.reset();
        env.reset();
    }
    // Not copyable: two owners would stop the same service and clear the session twice.
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeService> service;
    bool started = false;
};

} // namespace HomeTestSupport
