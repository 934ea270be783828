#pragma once

#include "FakeService.h"
#include "TestEnvironment.h"

#include "network/AppConfig.h"
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "ui/ProgressHUD.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace SecurityFixture {

// The member of the sample replies: a bank card with its phone and three saved questions.
inline Member sampleMember()
{
    Member member;
    member.memberId = QStringLiteral("10086");
    member.loginCode = QStringLiteral("A10086");
    member.theName = QStringLiteral("小明");
    BankCard card;
    card.bankName = QStringLiteral("中国工商银行");
    card.cardNumber = QStringLiteral("6222020200112233445");
    card.bankPhone = QStringLiteral("13812345678");
    member.bankCard = card;
    SaveQuestion questions;
    questions.questionOne = QStringLiteral("您母亲的姓名是？");
    questions.questionTwo = QStringLiteral("您的出生地是？");
    questions.questionThree = QStringLiteral("您小学班主任的名字是？");
    questions.questionOneIndex = QStringLiteral("1");
    questions.questionTwoIndex = QStringLiteral("4");
    questions.questionThreeIndex = QStringLiteral("7");
    questions.answerOne = QStringLiteral("王");
    questions.answerTwo = QStringLiteral("北京");
    questions.answerThree = QStringLiteral("李");
    member.saveQuestion = questions;
    return member;
}

// MD5 as 32 upper-case hexadecimal digits, computed here on its own.
inline QString md5(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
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

// The texts of every HUD on screen now (title, then detail).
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

// The shown HUD with that text, or null.
inline ProgressHUD *shownHudWithText(const QString &text)
{
    for (ProgressHUD *hud : Screen::mainScreen()->findChildren<ProgressHUD *>()) {
        if (hud->isShown() && (hud->titleText() == text || hud->detailText() == text))
            return hud;
    }
    return nullptr;
}

// The member's typing: focus, then key clicks (Latin text) or an input-method commit.
inline void typeInto(TextField *field, const QString &text)
{
    field->setFocus(Qt::MouseFocusReason);
    bool latin = true;
    for (const QChar c : text)
        latin = latin && c.unicode() < 0x80;
    if (latin) {
        QTest::keyClicks(field, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

// Taps the row's cell; the row must be on screen.
inline bool tapRow(TableView *table, qint64 row)
{
    TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0));
    if (!cell)
        return false;
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    return true;
}

inline QJsonObject success(const QString &info = QString())
{
    QJsonObject reply{{QStringLiteral("result"), QStringLiteral("success")}};
    if (!info.isNull())
        reply.insert(QStringLiteral("info"), info);
    return reply;
}

inline QJsonObject failure(const QString &info)
{
    return QJsonObject{{QStringLiteral("result"), QStringLiteral("fail")}, {QStringLiteral("info"), info}};
}

// One test's world: its own folders and clock, the fake service as the base address,
// the sample member logged in, and a navigation stack in the key window whose root is
// the screen the test starts from.
class World
{
public:
    World() : env(std::make_unique<TestEnvironment>()), service(std::make_unique<FakeService>())
    {
        service->start();
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service->baseUrl());
        MemberManager::shareInstance()->setMember(sampleMember());
    }
    ~World()
    {
        for (Window *w : Screen::mainScreen()->windows())
            delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MemberManager::shareInstance()->setMember(nullptr);
        Animation::setInstant(true);
        service.reset();
        env.reset();
    }
    World(const World &) = delete;
    World &operator=(const World &) = delete;

    NavigationController *showInStack(ViewController *root)
    {
        stack = new NavigationController(root);
        window = new Window;
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        QApplication::setActiveWindow(Screen::mainScreen());
        root->loadViewIfNeeded();
        return stack;
    }

    template <class Controller> Controller *top() const
    {
        return stack ? qobject_cast<Controller *>(stack->topViewController()) : nullptr;
    }

    void reply(const QString &endpoint, const QJsonObject &object, int delayMs = 0)
    {
        ScriptedReply scripted;
        scripted.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
        scripted.delayMs = delayMs;
        service->setReply(endpoint, scripted);
    }

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeService> service;
    QPointer<NavigationController> stack;
    QPointer<Window> window;
};

} // namespace SecurityFixture
