#pragma once

#include "FakeService.h"
#include "LoginTestSupport.h"
#include "TestEnvironment.h"

#include "network/AppConfig.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "ui/CustomAlertView.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

using ScreenTest::tapRow;
using ScreenTest::typeInto;

// The world of one activation test: its own folders and clock, the fake service as the
// base address, and a login stack (a plain root screen) in the key window, on which the
// test pushes the screen it starts from.
class ActivationFixture
{
public:
    // The root screen is made inside, after the test's folders exist (a plain one unless given).
    explicit ActivationFixture(std::function<ViewController *()> makeRoot = {})
        : env(std::make_unique<TestEnvironment>())
        , service(std::make_unique<FakeService>())
    {
        service->start();
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service->baseUrl());
        root = makeRoot ? makeRoot() : new ViewController;
        stack = new NavigationController(root);
        window = new Window;
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        QApplication::setActiveWindow(Screen::mainScreen());
    }
    ~ActivationFixture()
    {
        for (Window *w : Screen::mainScreen()->windows())
            delete w;
        for (CustomAlertView *alert : Screen::mainScreen()->findChildren<CustomAlertView *>())
            delete alert;
        MemberManager *session = MemberManager::shareInstance();
        session->setMember(nullptr);
        session->setToken(QString());
        service.reset();
        env.reset();
    }
    ActivationFixture(const ActivationFixture &) = delete;
    ActivationFixture &operator=(const ActivationFixture &) = delete;

    // Pushes the screen (not animated) and loads it.
    template <class Controller>
    Controller *push(Controller *controller)
    {
        stack->pushViewController(controller, false);
        controller->loadViewIfNeeded();
        return controller;
    }
    template <class Controller>
    Controller *top() const
    {
        return qobject_cast<Controller *>(stack->topViewController());
    }
    // Waits until the stack's top screen is of that class.
    template <class Controller>
    Controller *waitForTop(int timeoutMs = 5000) const
    {
        static_cast<void>(QTest::qWaitFor([this] { return top<Controller>() != nullptr; }, timeoutMs));
        return top<Controller>();
    }

    void reply(const QString &endpoint, const QJsonObject &object, int delayMs = 0)
    {
        ScriptedReply scripted;
        scripted.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
        scripted.delayMs = delayMs;
        service->setReply(endpoint, scripted);
    }
    void replyRaw(const QString &endpoint, const QByteArray &body) { service->setJsonReply(endpoint, body); }

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeService> service;
    QPointer<ViewController> root;
    QPointer<NavigationController> stack;
    QPointer<Window> window;
};

inline QJsonObject success(const QJsonObject &extra = {})
{
    QJsonObject reply = extra;
    reply.insert(QStringLiteral("result"), QStringLiteral("success"));
    reply.insert(QStringLiteral("info"), QStringLiteral(""));
    return reply;
}

inline QJsonObject failure(const QString &info)
{
    return QJsonObject{{QStringLiteral("result"), QStringLiteral("fail")}, {QStringLiteral("info"), info}};
}

// The alerts showing now, by detail text.
inline QStringList shownAlertTexts()
{
    QStringList texts;
    for (CustomAlertView *alert : Screen::mainScreen()->findChildren<CustomAlertView *>()) {
        if (alert->isShowing())
            texts << alert->detailText();
    }
    return texts;
}

// Closes every alert that shows (its cancel button).
inline void closeAlerts()
{
    for (CustomAlertView *alert : Screen::mainScreen()->findChildren<CustomAlertView *>()) {
        if (alert->isShowing() && alert->cancelButton())
            QTest::mouseClick(alert->cancelButton(), Qt::LeftButton);
    }
}

inline bool isHexDigest(const QString &text)
{
    static const QRegularExpression digest(QStringLiteral("^[0-9A-F]{32}$"));
    return digest.match(text).hasMatch();
}
