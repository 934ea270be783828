/*
 * Turns window visibility changes and the platform's application-state reports into one life cycle
 * of Active, Inactive and Background, and raises each step both as a Qt signal and as a
 * notification on the default NotificationCenter. The state changes only through finishLaunching,
 * enterBackground and enterForeground, and each of these drops a call that does not fit the
 * current state, so the watched window and the platform can both report the same change without
 * doubling events. A termination signal reaches the main thread through a non-blocking pipe: the
 * handler writes one byte, and a socket notifier reads it, closes the watched window and ends the
 * event loop. SIGXFSZ is caught by an empty handler, so a write past the size limit fails instead
 * of killing the process.
 */
#include "Application.h"

#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The signals quitOnTerminationSignals routes through the pipe.
constexpr int kTerminationSignals[] = {SIGTERM, SIGINT};

// Written by the signal handler, read on the main thread: the handler itself does nothing else.
int g_terminationPipe[2] = {-1, -1};

// Runs in signal context, so it calls only write(), which is async-signal-safe, and restores errno
// so the interrupted code sees its own value.
void handleTerminationSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // On a full non-blocking pipe the write fails at once and is ignored, because a byte already
    // waiting produces the same quit.
    [[maybe_unused]] const ssize_t written = ::write(g_terminationPipe[1], &byte, 1);
    errno = savedErrno;
}

// Its arrival is all: the write that raised it returns EFBIG.
void noteFileSizeLimit(int)
{
}
} // namespace

// Created on the first call and never deleted. The constructor connects to qGuiApp, so the first
// call must come after the QGuiApplication exists.
Application &Application::sharedApplication()
{
    static Application *application = new Application;
    return *application;
}

Application::Application()
{
    // Platform Active brings the application forward only while a watched window is visible and
    // not minimised, so a report that the application is active cannot undo a minimise the filter
    // saw.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Platforms that suspend the whole application say so here; a mere
        // deactivation (another window got the focus) is no background.
        if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden)
            enterBackground();
        else if (state == Qt::ApplicationActive && m_watched && !m_watched->isHidden() && !m_watched->isMinimized())
            enterForeground();
    });
}

void Application::setApplicationIconBadgeNumber(qint64 number)
{
    // Emits only on a real change, so setting the same number twice notifies once.
    if (number == m_badgeNumber)
        return;
    m_badgeNumber = number;
    emit applicationIconBadgeNumberChanged(number);
}

void Application::watch(QWidget *topLevel)
{
    // Moves the event filter from the old window to the new one, and a null argument stops
    // watching. m_watched is a QPointer, so a window deleted elsewhere reads as null and is not
    // touched.
    if (m_watched == topLevel)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = topLevel;
    if (topLevel)
        topLevel->installEventFilter(this);
}

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
            // A minimise arrives as a WindowStateChange. Restoring a window that is visible brings
            // the application back, and a hidden one stays in the background until its Show.
            if (m_watched->isMinimized())
                enterBackground();
            else if (m_watched->isVisible())
                enterForeground();
            break;
        case QEvent::Hide:
            enterBackground();
            break;
        case QEvent::Show:
            if (!m_watched->isMinimized())
                enterForeground();
            break;
        default:
            break;
        }
    }
    // The filter never consumes the event, so the window still receives it.
    return QObject::eventFilter(watched, event);
}

void Application::post(const char *name)
{
    NotificationCenter::defaultCenter().postNotificationName(QLatin1String(name));
}

void Application::finishLaunching()
{
    // Runs once. m_state starts Inactive, so after this it is Active, and a later enterBackground
    // emits willResignActive first.
    if (m_launched)
        return;
    m_launched = true;
    emit didFinishLaunching();
    post(DidFinishLaunchingNotification);
    m_state = State::Active;
    emit didBecomeActive();
    post(DidBecomeActiveNotification);
}

void Application::enterBackground()
{
    if (m_state == State::Background)
        return;
    // From Active the state passes through Inactive with willResignActive before
    // didEnterBackground. From Inactive, for example before launch, only didEnterBackground is
    // sent.
    if (m_state == State::Active) {
        m_state = State::Inactive;
        emit willResignActive();
        post(WillResignActiveNotification);
    }
    m_state = State::Background;
    emit didEnterBackground();
    post(DidEnterBackgroundNotification);
}

void Application::enterForeground()
{
    // Works only from Background. Listeners see Inactive during willEnterForeground and Active
    // during didBecomeActive.
    if (m_state != State::Background)
        return;
    m_state = State::Inactive;
    emit willEnterForeground();
    post(WillEnterForegroundNotification);
    m_state = State::Active;
    emit didBecomeActive();
    post(DidBecomeActiveNotification);
}

void Application::quitOnTerminationSignals()
{
    // Installs only once, because a second call finds the pipe open. If pipe2 fails, nothing is
    // installed and both signals keep their previous disposition.
    if (g_terminationPipe[0] >= 0 || ::pipe2(g_terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_terminationPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // Drains every pending byte, so several signals cause one quit and the notifier does not
        // fire again for old bytes.
        while (::read(g_terminationPipe[0], &byte, 1) > 0) {
        }
        if (m_watched)
            m_watched->close();
        QCoreApplication::quit();
    });
    for (const int signal : kTerminationSignals) {
        struct sigaction previous{};
        // A signal the process started with ignored is left ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action{};
        action.sa_handler = handleTerminationSignal;
        sigemptyset(&action.sa_mask);
        // Reset on entry: a second one while the run ends takes the default course.
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

void Application::failWritesPastFileSizeLimit()
{
    struct sigaction previous{};
    // Replaces only the default disposition. A handler the process already has, SA_SIGINFO or
    // otherwise, and an ignored signal are kept.
    if (::sigaction(SIGXFSZ, nullptr, &previous) != 0 || (previous.sa_flags & SA_SIGINFO) ||
        previous.sa_handler != SIG_DFL)
        return;
    struct sigaction action{};
    action.sa_handler = noteFileSizeLimit;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets calls interrupted by the signal resume; the write that exceeded the limit
    // still returns EFBIG.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}
