/*
 * Tests how taps routed through the main screen's window end text editing. Each test builds a
 * Window with fields and buttons, activates the screen with the keyboard hidden, starts editing,
 * and then sends a press and release at screen points mapped from widget centres. It checks
 * keyboard visibility, focus, clicks and sent text. init creates the environment and turns on
 * KeyboardManager with resign-on-touch-outside. cleanup resigns, turns that off, deletes the
 * window and then drops the environment, so the window goes first.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Keyboard.h"
#include "platform/KeyboardManager.h"
#include "platform/MessagesBubbleImageFactory.h"
#include "platform/MessagesComposerTextView.h"
#include "platform/MessagesInputToolbar.h"
#include "platform/MessagesViewController.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"
#include "platform/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Taps delivered to the screen's window at a point, as a finger lands: the press and the
// release are each routed to whatever lies under that point at that moment.
namespace {
// Serves messages from its own list and records each sent text. It appends the sent message and
// finishes sending without animation, which clears the composer.
class SendingChat final : public MessagesViewController
{
public:
    QList<MessagesMessage> messages;
    QStringList sent;

    qint64 numberOfItems() override { return messages.size(); }
    const MessagesMessage &messageDataForItemAtIndex(qint64 item) override { return messages.at(item); }
    MessagesBubbleImage messageBubbleImageDataForItemAtIndex(qint64) override
    {
        return MessagesBubbleImageFactory().outgoingMessagesBubbleImageWithColor(Qt::blue);
    }
    void didPressSendButton(QPushButton *, const QString &text, const QString &sender, const QString &name,
                            const QDateTime &date) override
    {
        sent << text;
        messages << MessagesMessage(sender, name, date, text);
        finishSendingMessageAnimated(false);
    }
};

// The press and the release go to the same screen point with no move between them, so the pair
// counts as a completed tap.
void tapScreenAt(const QPoint &screenPoint)
{
    QWindow *window = Screen::mainScreen()->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, screenPoint);
    QTest::mouseRelease(window, Qt::LeftButton, {}, screenPoint);
}

QPoint centreOnScreen(const QWidget *widget)
{
    // Maps the widget centre to global coordinates, then into the main screen's coordinates, the
    // space tapScreenAt expects.
    return Screen::mainScreen()->mapFromGlobal(widget->mapToGlobal(widget->rect().center()));
}
} // namespace

class TapWhileEditingTest final : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;
    QPointer<Window> m_window;

    // Fails if the screen does not become active or the keyboard is still visible after resigning,
    // so each test starts with no editing.
    bool activeScreen()
    {
        Screen *screen = Screen::mainScreen();
        screen->show();
        screen->activateWindow();
        if (!QTest::qWaitForWindowActive(screen))
            return false;
        Keyboard::resignFirstResponder();
        return !Keyboard::instance().isVisible();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        KeyboardManager::sharedManager().setEnable(true);
        KeyboardManager::sharedManager().setShouldResignOnTouchOutside(true);
    }

    void cleanup()
    {
        Keyboard::resignFirstResponder();
        KeyboardManager::sharedManager().setShouldResignOnTouchOutside(false);
        // QPointer yields null once the window is gone, and deleting null does nothing.
        delete m_window.data();
        m_env.reset();
    }

    // The first tap on "send" sends: the press does not end editing, so the toolbar
    // stays on the keyboard and the release lands on the same button.
    void firstTapOnSendSends()
    {
        auto *chat = new SendingChat;
        // The sender id and name are handed back to didPressSendButton with the text.
        chat->setSenderId(QStringLiteral("me"));
        chat->setSenderDisplayName(QStringLiteral("me"));
        m_window = new Window;
        m_window->setRootViewController(chat);
        m_window->makeKeyAndVisible();
        QVERIFY(activeScreen());

        MessagesComposerTextView *composer = chat->inputToolbar()->textView();
        composer->becomeFirstResponder();
        QTRY_VERIFY(Keyboard::instance().isVisible());
        QTest::keyClicks(composer->textView(), QStringLiteral("hello"));
        QPushButton *send = chat->inputToolbar()->rightBarButtonItem();
        QVERIFY(send->isEnabled());

        tapScreenAt(centreOnScreen(send));
        // The text is sent on the first tap, the composer empties, and the keyboard stays up.
        QCOMPARE(chat->sent, QStringList{QStringLiteral("hello")});
        QCOMPARE(composer->text(), QString());
        QVERIFY(Keyboard::instance().isVisible());
    }

    // Where a press lands decides whether editing ends, for any screen.
    void pressTargets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("stillEditing");
        QTest::addColumn<bool>("clicked");
        // A focusless button clicks and keeps editing; a disabled one ends editing without a
        // click; another input keeps the keyboard up; a plain area ends editing.
        QTest::newRow("a button") << "button" << true << true;
        QTest::newRow("a disabled button") << "disabled" << false << false;
        QTest::newRow("another input") << "other" << true << false;
        QTest::newRow("plain area") << "area" << false << false;
    }

    void pressTargets()
    {
        QFETCH(QString, target);
        QFETCH(bool, stillEditing);
        QFETCH(bool, clicked);
        m_window = new Window;
        auto *field = new QLineEdit(m_window);
        auto *other = new QLineEdit(m_window);
        auto *button = new QPushButton(QStringLiteral("ok"), m_window);
        auto *disabled = new QPushButton(QStringLiteral("off"), m_window);
        auto *area = new QWidget(m_window);
        field->setGeometry(10, 100, 200, 30);
        other->setGeometry(10, 140, 200, 30);
        button->setGeometry(10, 180, 80, 30);
        // With no focus policy, the press does not take focus from the field.
        button->setFocusPolicy(Qt::NoFocus);
        disabled->setGeometry(100, 180, 80, 30);
        disabled->setEnabled(false);
        area->setGeometry(0, 300, 375, 100);
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        m_window->makeKeyAndVisible();
        QVERIFY(activeScreen());
        field->setFocus();
        QTRY_VERIFY(Keyboard::instance().isVisible());

        QWidget *widget = target == QLatin1String("button")     ? static_cast<QWidget *>(button)
                          : target == QLatin1String("disabled") ? static_cast<QWidget *>(disabled)
                          : target == QLatin1String("other")    ? static_cast<QWidget *>(other)
                                                                : area;
        tapScreenAt(centreOnScreen(widget));
        QCOMPARE(Keyboard::instance().isVisible(), stillEditing);
        QCOMPARE(clicks, clicked ? 1 : 0);
    }

    void firstTapOnAButtonEnabledByEndingEditingOnlyEndsEditing_data()
    {
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("in a window") << false;
        QTest::newRow("in a scroll view") << true;
    }
    // A button that ending the editing enables: the first tap only ends editing, even where
    // the press itself ends it; the next tap acts.
    void firstTapOnAButtonEnabledByEndingEditingOnlyEndsEditing()
    {
        QFETCH(bool, scrolls);
        m_window = new Window;
        QWidget *page = m_window;
        if (scrolls) {
            auto *scroll = new ScrollView(m_window);
            scroll->setGeometry(0, 64, 375, 400);
            page = new QWidget;
            page->resize(375, 800);
            scroll->setWidget(page);
        }
        auto *field = new TextField(page);
        field->setGeometry(10, 100, 200, 30);
        auto *send = new QPushButton(QStringLiteral("send"), page);
        send->setGeometry(10, 200, 200, 40);
        send->setFocusPolicy(Qt::NoFocus);
        send->setEnabled(false);
        // send becomes enabled only when editing of the field ends.
        connect(field, &TextField::editingDidEnd, send, [send] { send->setEnabled(true); });
        QSignalSpy sent(send, &QPushButton::clicked);
        m_window->makeKeyAndVisible();
        QVERIFY(activeScreen());
        QVERIFY(field->becomeFirstResponder());
        QTRY_VERIFY(Keyboard::instance().isVisible());

        // The first tap only ends editing, which enables send, but produces no click.
        tapScreenAt(centreOnScreen(send));
        QTRY_VERIFY(!Keyboard::instance().isVisible());
        QVERIFY(send->isEnabled());
        QCOMPARE(sent.count(), 0);

        tapScreenAt(centreOnScreen(send));
        // Now enabled, the same tap clicks once.
        QTRY_COMPARE(sent.count(), 1);
    }

    // Editing ends when a tap outside completes, not when the finger comes down; a touch
    // that moves away is no tap.
    void editingEndsWhenTheTapCompletes()
    {
        m_window = new Window;
        auto *field = new QLineEdit(m_window);
        field->setGeometry(10, 100, 200, 30);
        auto *area = new QWidget(m_window);
        area->setGeometry(0, 300, 375, 200);
        m_window->makeKeyAndVisible();
        QVERIFY(activeScreen());
        field->setFocus();
        QTRY_VERIFY(Keyboard::instance().isVisible());

        QWindow *window = Screen::mainScreen()->windowHandle();
        const QPoint at = centreOnScreen(area);
        // The press alone must not end editing.
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QVERIFY(field->hasFocus());
        // The area spans 300 to 500, so the touch ends at 460, still inside it; a touch that moved
        // is no tap and keeps focus.
        QTest::mouseMove(window, at + QPoint(0, 60));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(0, 60));
        QVERIFY(field->hasFocus());

        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QVERIFY(field->hasFocus());
        // A press and release at the same point outside the field end editing when the release
        // arrives.
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        QVERIFY(!field->hasFocus());
    }
};

REGISTER_TEST(TapWhileEditingTest);
#include "TapWhileEditingTest.moc"
