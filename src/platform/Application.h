#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// The application's life cycle as the phone platform reports it. Each event is a Qt
// signal and a notification on the default NotificationCenter (object: none).
// The Screen being minimised or hidden sends the application to the background; it
// comes back when the Screen is shown again. A mere loss of focus is no background.
class Application final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)
public:
    enum class State { Active, Inactive, Background };
    Q_ENUM(State)

    static constexpr const char *DidFinishLaunchingNotification = "ApplicationDidFinishLaunchingNotification";
    static constexpr const char *WillResignActiveNotification = "ApplicationWillResignActiveNotification";
    static constexpr const char *DidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
    static constexpr const char *WillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
    static constexpr const char *DidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";

    static Application &sharedApplication();

    State applicationState() const { return m_state; }
    qint64 applicationIconBadgeNumber() const { return m_badgeNumber; }
    void setApplicationIconBadgeNumber(qint64 number);

    // Watches a top-level widget (the Screen) for minimise, hide and show.
    void watch(QWidget *topLevel);

    // Raise the events (the watcher calls these; so can a test). Each moves the
    // state and is ignored when it does not fit the current state (no second
    // background while in the background, no foreground unless in it).
    void finishLaunching();    // didFinishLaunching, then didBecomeActive
    void enterBackground();    // willResignActive (if active), didEnterBackground
    void enterForeground();    // willEnterForeground, didBecomeActive

    // SIGTERM and SIGINT (Ctrl+C) end the run as closing the window does: the watched window
    // is closed on the main thread and the event loop ends, so what the run holds is written
    // and its files are removed. The same signal again while quitting ends the process at
    // once. A signal the process was started with ignored (SIGINT of a background job) stays so.
    void quitOnTerminationSignals();

    // A write past the file-size limit (ulimit -f) fails with EFBIG, as one on a full disk
    // does, instead of ending the process with SIGXFSZ: each store already handles a write
    // that finds no room. Called first in main(), before any file is written. The signal is
    // caught by a handler that does nothing, not ignored, so that programs the client starts
    // get its default back; a signal the process was started with ignored stays so.
    static void failWritesPastFileSizeLimit();

signals:
    void didFinishLaunching();
    void willResignActive();
    void didEnterBackground();
    void willEnterForeground();
    void didBecomeActive();
    void applicationIconBadgeNumberChanged(qint64 number);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Application();
    void post(const char *name);

    State m_state = State::Inactive;
    bool m_launched = false;
    qint64 m_badgeNumber = 0;
    QPointer<QWidget> m_watched;
};
