#pragma once

// Helpers of the tests that drive the client's screens (folders that link the client).

#include "FakeService.h"
#include "TestEnvironment.h"

#include "network/AppConfig.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/Dialer.h"
#include "platform/Network.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "ui/ProgressHUD.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace ScreenTest {

// Taps "呼叫" on the dial prompt on screen, as the member would; false when none shows.
inline bool confirmDialPrompt()
{
    AlertView *prompt = AlertView::visibleAlert();
    if (!prompt || prompt->objectName() != QLatin1String("dialPrompt"))
        return false;
    for (qint64 i = 0; i < prompt->numberOfButtons(); ++i) {
        if (prompt->buttonAtIndex(i)->text() == QString::fromUtf8(Dialer::kCallTitle)) {
            QTest::mouseClick(prompt->buttonAtIndex(i), Qt::LeftButton);
            return true;
        }
    }
    return false;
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

// The shown HUD of the key window itself, with that text (an outcome that outlives its
// screen), or null.
inline ProgressHUD *keyWindowHudWithText(const QString &text)
{
    Window *key = Screen::mainScreen()->keyWindow();
    if (!key)
        return nullptr;
    for (ProgressHUD *hud : key->findChildren<ProgressHUD *>(Qt::FindDirectChildrenOnly)) {
        if (hud->isShown() && (hud->titleText() == text || hud->detailText() == text))
            return hud;
    }
    return nullptr;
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

// Watches the client's answers from one address path (the last part of the address), from
// its creation on. Once wait() returns true, the client's handlers of that answer have run:
// what they would have sent is on its way (requestOnItsWay) or already at the service.
class AnswerWatch
{
public:
    explicit AnswerWatch(QString path)
        : m_path(std::move(path))
    {
        m_connection = QObject::connect(Network::accessManager(), &QNetworkAccessManager::finished,
                                        [this](QNetworkReply *reply) {
                                            if (reply->url().path().endsWith(QLatin1Char('/') + m_path))
                                                ++m_answers;
                                        });
    }
    ~AnswerWatch() { QObject::disconnect(m_connection); }
    AnswerWatch(const AnswerWatch &) = delete;
    AnswerWatch &operator=(const AnswerWatch &) = delete;

    bool wait(int count = 1, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return m_answers >= count; }, timeoutMs);
    }
    int answers() const { return m_answers; }

private:
    QString m_path;
    int m_answers = 0;
    QMetaObject::Connection m_connection;
};

// Whether the client has a request to that address path on its way now.
inline bool requestOnItsWay(const QString &path)
{
    for (QNetworkReply *reply : Network::accessManager()->findChildren<QNetworkReply *>()) {
        if (reply->isRunning() && reply->url().path().endsWith(QLatin1Char('/') + path))
            return true;
    }
    return false;
}

// Nothing was sent to that path: none on its way and none at the service.
inline bool nothingSentTo(const FakeService &service, const QString &path)
{
    return !requestOnItsWay(path) && service.requestCount(path) == 0;
}

// One test's world: its own folders and clock, the fake service as the base address, a
// member logged in, and a clean screen afterwards (its windows, and what they left to
// delete later, gone; nobody logged in).
class World
{
public:
    explicit World(const Member &member)
        : env(std::make_unique<TestEnvironment>()), service(std::make_unique<FakeService>())
    {
        QVERIFY(service->start());
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service->baseUrl());
        MemberManager::shareInstance()->setMember(member);
    }
    ~World()
    {
        for (Window *window : Screen::mainScreen()->windows())
            delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MemberManager::shareInstance()->setMember(nullptr);
        Animation::setInstant(true);
        service.reset();
        env.reset();
    }
    World(const World &) = delete;
    World &operator=(const World &) = delete;

    // A navigation stack in a key window with the screen as its root.
    NavigationController *showInStack(ViewController *root)
    {
        stack = new NavigationController(root);
        window = new Window;
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        return stack;
    }

    // Pushes the screen (not animated) onto the stack and loads it.
    template <class Controller> Controller *push(Controller *controller)
    {
        stack->pushViewController(controller, false);
        controller->loadViewIfNeeded();
        return controller;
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

} // namespace ScreenTest
