#pragma once

#include "FakeService.h"
#include "TestEnvironment.h"

#include "network/AppConfig.h"
#include "platform/Animation.h"
#include "platform/Images.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "ui/ProgressHUD.h"

#include <QAbstractButton>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace ArchiveFixture {

// The member of the sample replies, with every field the archive shows.
inline Member sampleMember()
{
    Member member;
    member.memberId = QStringLiteral("10086");
    member.loginCode = QStringLiteral("A10086");
    member.theName = QStringLiteral("小明");
    member.theLevel = 3;
    member.personalSignature = QStringLiteral("诚信交易，按时付款");
    member.lastOrderStar = 4;
    member.phoneNumber = QStringLiteral("13812345678");
    member.email = QStringLiteral("xiaoming@example.com");
    member.alipay = QStringLiteral("xiaoming@example.com");
    member.alipayImagePath = QStringLiteral("files/alipay.png");
    BankCard card;
    card.bankName = QStringLiteral("ICBC");
    card.bankBranchName = QStringLiteral("Haidian");
    card.cardNumber = QStringLiteral("6222020200112233445");
    member.bankCard = card;
    return member;
}

// A press and release at a point of the widget, delivered to the screen's window so
// that the platform's hit testing decides which widget gets it.
inline void tapThroughWindow(QWidget *target, QPoint local = QPoint(-1, -1))
{
    if (local == QPoint(-1, -1))
        local = target->rect().center();
    QWidget *top = target->window();
    const QPoint at = target->mapTo(top, local);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

// The texts of every HUD on screen now.
inline QStringList shownHudTexts()
{
    QStringList texts;
    for (ProgressHUD *hud : Screen::mainScreen()->findChildren<ProgressHUD *>()) {
        if (!hud->isShown())
            continue;
        if (!hud->titleText().isEmpty())
            texts << hud->titleText();
        if (!hud->detailText().isEmpty())
            texts << hud->detailText();
    }
    return texts;
}

// Whether a button shows the named picture.
inline bool showsImage(QAbstractButton *button, const QString &name)
{
    const QImage expected = Images::named(name);
    if (!button || expected.isNull())
        return false;
    const QImage shown = button->icon().pixmap(expected.size()).toImage();
    return shown.convertToFormat(QImage::Format_ARGB32) == expected.convertToFormat(QImage::Format_ARGB32);
}

inline QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// One test's world: environment, fake service as the base address, a logged-in member,
// and a clean screen afterwards.
class World
{
public:
    World()
        : env(std::make_unique<TestEnvironment>())
        , service(std::make_unique<FakeService>())
    {
        QVERIFY(service->start());
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service->baseUrl());
        MemberManager::shareInstance()->setMember(sampleMember());
    }
    ~World()
    {
        for (Window *window : Screen::mainScreen()->windows())
            delete window;
        // Sheets and HUDs left in a deleted window are gone with it; let deferred deletes run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MemberManager::shareInstance()->setMember(nullptr);
        Animation::setInstant(true);
        service.reset();
        env.reset();
    }

    // A navigation stack in a key window with the screen as its root.
    NavigationController *showInStack(ViewController *root)
    {
        auto *stack = new NavigationController(root);
        window = new Window;
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        return stack;
    }

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeService> service;
    QPointer<Window> window;
};

} // namespace ArchiveFixture
