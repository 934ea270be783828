/*
 * Checks the Screen's window list and key window, its settable size, the recorded status bar
 * style, and Images::named lookups. Windows are ordered by level and then by the order they were
 * shown, and the Screen's child widgets follow the same stacking. The missing-image test swaps in
 * a message handler that counts one warning text and passes every other message on to the handler
 * it replaced.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Images.h"
#include "platform/Keyboard.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// Counts the warnings about missing images while passing every message on.
int s_missingWarnings = 0;
// Saved when countingHandler is installed, so it can be put back and other messages still reach
// it.
QtMessageHandler s_previousHandler = nullptr;
void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("no image named")))
        ++s_missingWarnings;
    else if (s_previousHandler)
        s_previousHandler(type, context, message);
}
} // namespace

class ScreenTest final : public QObject
{
    Q_OBJECT
private slots:
    void windowsStackByLevelAndShowOrder()
    {
        TestEnvironment env;
        Screen *screen = Screen::mainScreen();
        auto normal = std::make_unique<Window>();
        auto alert = std::make_unique<Window>();
        alert->setWindowLevel(Window::LevelAlert);
        auto status = std::make_unique<Window>();
        status->setWindowLevel(Window::LevelStatusBar);
        auto normal2 = std::make_unique<Window>();
        for (Window *w : {normal.get(), alert.get(), status.get(), normal2.get()})
            w->setVisible(true);
        // Level comes before show order: both normal windows come first, then the status bar, then
        // the alert, although the alert was shown second.
        QCOMPARE(screen->windows(), (QList<Window *>{normal.get(), normal2.get(), status.get(), alert.get()}));
        // The widget stacking follows the same order.
        const QObjectList children = screen->children();
        QVERIFY(children.indexOf(normal2.get()) < children.indexOf(status.get()));
        QVERIFY(children.indexOf(status.get()) < children.indexOf(alert.get()));

        // Showing a window again puts it on top of its level.
        normal->hide();
        normal->show();
        // Hiding and showing normal again moves it above normal2 but still under the higher
        // levels; a window made without a frame fills the screen bounds.
        QCOMPARE(screen->windows().mid(0, 2), (QList<Window *>{normal2.get(), normal.get()}));
        QCOMPARE(normal->geometry(), screen->bounds());
    }

    void keyWindowGoesBackWhenTheTopKeyLeaves()
    {
        TestEnvironment env;
        Screen *screen = Screen::mainScreen();
        auto main = std::make_unique<Window>();
        main->makeKeyAndVisible();
        QVERIFY(main->isKeyWindow());
        QSignalSpy changed(screen, &Screen::keyWindowChanged);

        auto lock = std::make_unique<Window>();
        lock->setWindowLevel(Window::LevelAlert);
        lock->makeKeyAndVisible();
        QCOMPARE(screen->keyWindow(), lock.get());
        // Resigning and hiding the alert-level lock hands the key back to the window that held it
        // before.
        lock->resignKeyWindow();
        lock->hide();
        QCOMPARE(screen->keyWindow(), main.get());

        auto viewer = std::make_unique<Window>();
        viewer->makeKeyAndVisible();
        viewer->hide(); // hiding a key window gives the key back too
        QCOMPARE(screen->keyWindow(), main.get());
        auto another = std::make_unique<Window>();
        another->makeKeyAndVisible();
        // Destroying a key window hands the key back, as hiding does.
        another.reset();
        QCOMPARE(screen->keyWindow(), main.get());
        QVERIFY(changed.size() >= 4);
    }

    void screenSizeIsSettable()
    {
        TestEnvironment env;
        Screen *screen = Screen::mainScreen();
        auto full = std::make_unique<Window>();
        auto small = std::make_unique<Window>(QRect(10, 10, 100, 100));
        screen->setScreenSize(QSize(320, 568));
        QCOMPARE(screen->bounds(), QRect(0, 0, 320, 568));
        QCOMPARE(full->geometry(), QRect(0, 0, 320, 568));
        // A window made with its own frame keeps it; only the full-screen one follows the new
        // size.
        QCOMPARE(small->geometry(), QRect(10, 10, 100, 100));
        // The hidden keyboard's frame is a zero-height strip at the bottom edge, y 568.
        QCOMPARE(Keyboard::shownFrame(), QRect(0, 568, 320, 0));
        // The default size is restored so later checks see 375x667 again.
        screen->setScreenSize(QSize(Screen::kDefaultWidth, Screen::kDefaultHeight));
        QCOMPARE(full->geometry(), QRect(0, 0, 375, 667));
    }

    void statusBarStyleIsRecorded()
    {
        TestEnvironment env;
        Screen *screen = Screen::mainScreen();
        QSignalSpy changed(screen, &Screen::statusBarStyleChanged);
        screen->setStatusBarStyle(Screen::StatusBarStyle::LightContent, true);
        QCOMPARE(screen->statusBarStyle(), Screen::StatusBarStyle::LightContent);
        screen->setStatusBarStyle(Screen::StatusBarStyle::Default, true);
        QCOMPARE(screen->statusBarStyle(), Screen::StatusBarStyle::Default);
        QCOMPARE(changed.size(), 2);
    }

    void namedImages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("svg without suffix") << "test_chevron" << QSize(20, 30);
        QTest::newRow("svg with suffix") << "test_chevron.svg" << QSize(20, 30);
        // A .png name resolves to the svg of the same base name when that is what exists.
        QTest::newRow("png name served by svg") << "test_chevron.png" << QSize(20, 30);
        QTest::newRow("png without suffix") << "test_square" << QSize(6, 4);
        QTest::newRow("png with suffix") << "test_square.png" << QSize(6, 4);
    }

    void namedImages()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        TestEnvironment env;
        const QImage image = Images::named(name);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), size);
    }

    void missingImageWarnsOnce()
    {
        TestEnvironment env;
        // Clearing the cache makes sure this run's first lookup really misses, so its warning can
        // be counted.
        Images::clearCache();
        s_missingWarnings = 0;
        s_previousHandler = qInstallMessageHandler(countingHandler);
        const QImage first = Images::named(QStringLiteral("no_such_image"));
        const QImage second = Images::named(QStringLiteral("no_such_image"));
        const QImage empty = Images::named(QString());
        // The earlier handler is restored before any check, since a failing QVERIFY returns at
        // once and would leave the counter installed.
        qInstallMessageHandler(s_previousHandler);
        QVERIFY(first.isNull());
        QVERIFY(second.isNull());
        QVERIFY(empty.isNull());
        // Three lookups give one warning: the repeated name adds none, and neither does the empty
        // name.
        QCOMPARE(s_missingWarnings, 1);
    }
};

REGISTER_TEST(ScreenTest);
#include "ScreenTest.moc"
