#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Application.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

// Logs every life-cycle notification by name; starts from an active application on a
// shown screen.
struct LifeCycleFixture
{
    QObject observer;
    QStringList names;
    Application &app = Application::sharedApplication();
    Screen *screen = Screen::mainScreen();

    LifeCycleFixture()
    {
        screen->showNormal();
        app.finishLaunching();
        app.enterForeground();
        for (const char *name : {Application::WillResignActiveNotification, Application::DidEnterBackgroundNotification,
                                 Application::WillEnterForegroundNotification, Application::DidBecomeActiveNotification}) {
            NotificationCenter::defaultCenter().addObserver(&observer, QLatin1String(name),
                                                            [this](const Notification &n) { names << n.name; });
        }
    }

    ~LifeCycleFixture()
    {
        screen->showNormal();
        app.enterForeground();
    }
};

class ApplicationTest final : public QObject
{
    Q_OBJECT
private slots:
    void screenStateDrivesBackgroundAndForeground_data()
    {
        QTest::addColumn<QString>("away");
        QTest::addColumn<QStringList>("leaving");
        const QStringList toBackground{Application::WillResignActiveNotification,
                                       Application::DidEnterBackgroundNotification};
        QTest::newRow("minimised") << "minimise" << toBackground;
        QTest::newRow("hidden") << "hide" << toBackground;
        QTest::newRow("focus lost only") << "deactivate" << QStringList{};
    }

    void screenStateDrivesBackgroundAndForeground()
    {
        QFETCH(QString, away);
        QFETCH(QStringList, leaving);
        TestEnvironment env;
        LifeCycleFixture f;
        QCOMPARE(f.app.applicationState(), Application::State::Active);

        if (away == QLatin1String("minimise")) {
            f.screen->showMinimized();
        } else if (away == QLatin1String("hide")) {
            f.screen->hide();
        } else {
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(f.screen, &deactivate);
        }
        QCOMPARE(f.names, leaving);
        const bool background = !leaving.isEmpty();
        QCOMPARE(f.app.applicationState() == Application::State::Background, background);

        f.names.clear();
        if (away == QLatin1String("deactivate")) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(f.screen, &activate);
        } else {
            f.screen->showNormal();
        }
        const QStringList back{Application::WillEnterForegroundNotification,
                               Application::DidBecomeActiveNotification};
        QCOMPARE(f.names, background ? back : QStringList{});
        QCOMPARE(f.app.applicationState(), Application::State::Active);
    }

    void raisedEventsFollowTheState()
    {
        TestEnvironment env;
        LifeCycleFixture f;
        QSignalSpy background(&f.app, &Application::didEnterBackground);
        QSignalSpy foreground(&f.app, &Application::willEnterForeground);
        QSignalSpy active(&f.app, &Application::didBecomeActive);

        f.app.enterForeground(); // not in the background: nothing
        QCOMPARE(foreground.size(), 0);
        f.app.enterBackground();
        f.app.enterBackground(); // already there: nothing more
        QCOMPARE(background.size(), 1);
        f.app.enterForeground();
        QCOMPARE(foreground.size(), 1);
        QCOMPARE(active.size(), 1);
        QCOMPARE(f.names, (QStringList{Application::WillResignActiveNotification,
                                       Application::DidEnterBackgroundNotification,
                                       Application::WillEnterForegroundNotification,
                                       Application::DidBecomeActiveNotification}));
    }

    void badgeNumber()
    {
        TestEnvironment env;
        Application &app = Application::sharedApplication();
        app.setApplicationIconBadgeNumber(0);
        QSignalSpy changed(&app, &Application::applicationIconBadgeNumberChanged);
        app.setApplicationIconBadgeNumber(5);
        app.setApplicationIconBadgeNumber(5);
        QCOMPARE(app.applicationIconBadgeNumber(), 5);
        app.setApplicationIconBadgeNumber(0);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(app.applicationIconBadgeNumber(), 0);
    }
};

REGISTER_TEST(ApplicationTest);
#include "ApplicationTest.moc"
