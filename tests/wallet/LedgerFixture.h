/*
 * Gives the ledger list tests a ready-made world and small builders for the fake service's
 * replies. World starts a FakeService, points the app's base URL at it and logs a member in. Its
 * destructor deletes every window, flushes deferred deletions and logs the member out before the
 * service and the environment go. Tests script replies with reply and page, push a screen with
 * World::push, and then call waitForIdle until the table's header and footer have stopped
 * refreshing.
 */
#pragma once

#include "FakeService.h"
#include "ScreenTestHelpers.h"
#include "TestEnvironment.h"

#include "network/AppConfig.h"
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "ui/ProgressHUD.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

namespace LedgerFixture {

using ScreenTest::shownHudTexts;

// Compact JSON is the form the fake service's bodies take in these tests.
inline QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// delayMs is how many milliseconds the fake service holds this reply back; 0 means no delay.
inline ScriptedReply reply(const QByteArray &body, int delayMs = 0)
{
    ScriptedReply r;
    r.body = body;
    r.delayMs = delayMs;
    return r;
}

// A page of a list reply: `count` items made by `item(page, i)` under `listKey`.
template <class MakeItem>
QByteArray page(const QString &listKey, int pageNumber, int totalPage, int count, MakeItem item,
                QJsonObject extra = {})
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(item(pageNumber, i));
    // extra is taken by value, so the caller's object is left unchanged. The fixed keys are
    // inserted after the caller's keys and win on a clash. countPerPage is always 15.
    extra.insert(QStringLiteral("result"), QStringLiteral("success"));
    extra.insert(QStringLiteral("info"), QStringLiteral(""));
    extra.insert(QStringLiteral("pageNumber"), pageNumber);
    extra.insert(QStringLiteral("countPerPage"), 15);
    extra.insert(QStringLiteral("totalPage"), totalPage);
    // The list goes in last, so it would replace a fixed key that had the same name.
    extra.insert(listKey, list);
    return json(extra);
}

inline bool waitForIdle(TableView *table)
{
    // Returns false if the header or the footer is still refreshing after 5000 ms, and the tests
    // treat that as a failure.
    return QTest::qWaitFor([table] {
        return !table->refreshHeader()->isRefreshing() && !table->loadMoreFooter()->isRefreshing();
    }, 5000);
}

inline QImage shownImage(const QLabel *label)
{
    const QPixmap pixmap = label->pixmap();
    // A label without a pixmap yields a null image. Any other pixmap is converted to ARGB32 so it
    // can be compared with an image converted the same way.
    return pixmap.isNull() ? QImage() : pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// One test's world: environment with its fixed clock, the fake service as the base
// address, a logged-in member with 6 tickets, and a clean screen afterwards.
class World
{
public:
    World()
        : env(std::make_unique<TestEnvironment>())
        , service(std::make_unique<FakeService>())
    {
        // QVERIFY returns from the constructor on failure, which leaves the base URL and the
        // member unset in a test that has already failed.
        QVERIFY(service->start());
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service->baseUrl());
        Member member;
        member.memberId = QStringLiteral("10086");
        member.loginCode = QStringLiteral("A10086");
        member.tTicket = 6;
        MemberManager::shareInstance()->setMember(member);
    }
    ~World()
    {
        // Windows are deleted and DeferredDelete events are sent at once, so the screens are gone
        // while the member and the service still exist.
        for (Window *window : Screen::mainScreen()->windows())
            delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MemberManager::shareInstance()->setMember(nullptr);
        Animation::setInstant(true);
        // The service is stopped before the environment is destroyed, the reverse of the order in
        // which they were created.
        service.reset();
        env.reset();
    }

    // A navigation stack in a key window: a plain root, then the screen pushed on it.
    NavigationController *push(ViewController *screen)
    {
        // The root is a plain ViewController, so the pushed screen has a screen below it to pop
        // back to and belongs to a navigation controller.
        auto *stack = new NavigationController(new ViewController);
        // Each push makes a new window and window points at the latest one. Being a QPointer, it
        // becomes null once the destructor deletes that window.
        window = new Window;
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        stack->pushViewController(screen, false);
        return stack;
    }

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeService> service;
    QPointer<Window> window;
};

} // namespace LedgerFixture
