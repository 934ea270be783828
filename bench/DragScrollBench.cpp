// The member's payout list (10,000 in-progress requests from the fake service) scrolled by
// one screen, by a drag that starts on a row (through the window, as the pointer arrives
// in the running client: held back, handed to the list's drag, the rows laid out and
// repainted) and by the wheel over the same distance in the same number of steps.
// Goal: the drag costs no more than the wheel (a ratio of at most 1.0, with a little
// room for noise).
// Then a flick's glide: its cost per frame (the pass that moves the list and the passes that
// work after it, its repaint among them) against a wheel step over the same distance in as
// many steps at the glide's pace. Goal: at most 1.2 times the wheel, and every frame within 16.7 ms.
//
//     bench_DragScrollBench [runs]
#include "BenchGoal.h"
#include "FakeService.h"
#include "TestEnvironment.h"

#include "network/AppConfig.h"
#include "orders/AccountController.h"
#include "orders/AccountRequestListVC.h"
#include "platform/DragScrolling.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "store/PayOrderMessageManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
constexpr double kGoal = 1.1;
constexpr int kRows = 10000;
constexpr double kGlideGoal = 1.2;
constexpr double kFrameMs = 1000.0 / 60;
constexpr int kSteps = 20; // pointer moves or wheel notches per screen
const QString kEndpoint = QStringLiteral("tuWalletPayoutListForMe.tuhtml");

QByteArray payoutReply(int count)
{
    QJsonArray requests;
    for (int i = 0; i < count; ++i) {
        requests.append(QJsonObject{{"tableId", QStringLiteral("WP%1").arg(i)},
                                    {"flowNumber", QStringLiteral("P2026121400%1").arg(i)},
                                    {"datetime", "1765700000000"},
                                    {"matchedTime", "1765701800000"},
                                    {"timeoutDatetime", "4102444800000"},
                                    {"finishedCount", 1000},
                                    {"theCount", 3000},
                                    {"orderStar", "0"},
                                    {"theState", 3}});
    }
    return QJsonDocument(QJsonObject{{"result", "success"}, {"info", ""}, {"walletPayoutList", requests}})
        .toJson(QJsonDocument::Compact);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Counts the events the application delivers, to tell a pass of the event loop that worked from an idle one.
class EventCount final : public QObject
{
public:
    EventCount() { qApp->installEventFilter(this); }
    quint64 events = 0;

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        ++events;
        return false;
    }
};

// The calling thread's CPU time since start().
class ThreadClock
{
public:
    void start() { m_start = now(); }
    double ms() const { return (now() - m_start) / 1e6; }

private:
    static qint64 now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    qint64 m_start = now();
};

void wheelBy(QWidget *viewport, QPoint at, int pixels)
{
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(0, pixels), QPoint(0, pixels / 20 * 120 / 3),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 21;
    Screen::mainScreen()->show();

    TestEnvironment env;
    FakeService service;
    if (!service.start())
        qFatal("fake service did not start");
    Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service.baseUrl());
    Member member;
    member.memberId = QStringLiteral("4711");
    MemberManager::shareInstance()->setMember(member);
    PayOrderMessageManager::shareInstance()->start();
    service.setJsonReply(kEndpoint, payoutReply(kRows));

    int applied = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("RefreshAccountTabbarAndHeaderBadge"),
                                                    [&](const Notification &) { ++applied; });
    auto *account = new AccountController;
    auto *window = new Window;
    window->setRootViewController(new NavigationController(account));
    window->makeKeyAndVisible();
    auto *list = qobject_cast<AccountRequestListVC *>(account->theChildViewControllerArray().value(0));
    if (!QTest::qWaitFor([&] { return applied > 0; }, 30000))
        qFatal("first load did not arrive");
    TableView *table = list->theTabelView();
    QWidget *viewport = table->viewport();
    QWindow *handle = viewport->window()->windowHandle();
    const int screenHeight = viewport->height() - 20;
    const int step = screenHeight / kSteps;
    const QPoint x(viewport->width() / 2, 0);
    table->setContentOffset(QPointF(0, 200));
    QApplication::processEvents();

    std::vector<double> drags, wheels;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        const double before = table->contentOffset().y();
        const QPoint from = viewport->mapTo(viewport->window(), x + QPoint(0, 10 + kSteps * step));
        timer.start();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        for (int i = 1; i <= kSteps; ++i) {
            QTest::mouseMove(handle, from - QPoint(0, i * step));
            QApplication::processEvents();
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(0, kSteps * step));
        QApplication::processEvents();
        drags.push_back(timer.nsecsElapsed() / 1e6);
        if (table->contentOffset().y() - before != kSteps * step)
            qFatal("the drag moved the list by %f, not %d", table->contentOffset().y() - before, kSteps * step);

        timer.start();
        for (int i = 1; i <= kSteps; ++i) {
            wheelBy(viewport, x + QPoint(0, 100), -step);
            QApplication::processEvents();
        }
        wheels.push_back(timer.nsecsElapsed() / 1e6);
        if (table->contentOffset().y() - before != 2 * kSteps * step)
            qFatal("the wheel did not move the list by a screen");
        if (table->contentOffset().y() > (kRows - 20) * 90.0)
            table->setContentOffset(QPointF(0, 200));
    }
    const double drag = median(drags);
    const double wheel = median(wheels);
    std::printf("payout list of %d rows, one screen (%d px) in %d steps, median of %d runs (ms)\n", kRows,
                kSteps * step, kSteps, runs);
    std::printf("%-8s %10.3f\n%-8s %10.3f\n", "drag", drag, "wheel", wheel);
    const double ratio = wheel > 0 ? drag / wheel : 0;
    std::printf("drag / wheel: %.2f (goal at most %.1f): %s\n", ratio, kGoal,
                BenchGoal::verdict(ratio <= kGoal));

    // The glide: a frame is the pass of the event loop that moved the list and every pass
    // that did work after it (the repaint comes in a pass of its own) until the next move.
    // Timed in the main thread's CPU time, so other processes on a busy machine do not count.
    DragScrollable::setGlidesEnabled(true);
    EventCount delivered;
    ThreadClock cpu;
    std::vector<double> glideFrames, wheelSteps;
    double longestFrame = 0;
    for (int run = 0; run < qMax(1, runs / 4); ++run) {
        table->setContentOffset(QPointF(0, 200));
        QApplication::processEvents();
        const QPoint from = viewport->mapTo(viewport->window(), x + QPoint(0, 400));
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(handle, from - QPoint(0, 20 * i), 8); // 2.5 points a millisecond
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(0, 100), 1);
        const double start = table->contentOffset().y();
        QElapsedTimer glideClock;
        glideClock.start();
        int frames = 0;
        double busy = 0;
        double frame = 0;
        // One pass more after the glide ends, for its last repaint.
        for (bool gliding = true; gliding || table->isGliding();) {
            gliding = table->isGliding();
            const double before = table->contentOffset().y();
            const quint64 eventsBefore = delivered.events;
            cpu.start();
            QApplication::processEvents();
            const double spent = cpu.ms();
            if (table->contentOffset().y() != before) {
                longestFrame = std::max(longestFrame, frame);
                frame = spent;
                ++frames;
                busy += spent;
            } else if (delivered.events != eventsBefore && frames > 0) {
                frame += spent;
                busy += spent;
            }
        }
        longestFrame = std::max(longestFrame, frame);
        const qint64 glideNs = glideClock.nsecsElapsed();
        const double distance = table->contentOffset().y() - start;
        if (frames == 0 || distance <= 0)
            qFatal("the flick did not glide");
        glideFrames.push_back(busy / frames);
        table->setContentOffset(QPointF(0, start));
        QApplication::processEvents();
        const int notch = int(std::lround(distance / frames));
        // The notches come at the glide's pace, as a turning wheel's do (steps run back to
        // back would find everything in the caches, as frames apart it no longer is).
        const qint64 paceNs = glideNs / frames;
        double wheelBusy = 0;
        QElapsedTimer pace;
        for (int i = 0; i < frames; ++i) {
            pace.start();
            cpu.start();
            wheelBy(viewport, x + QPoint(0, 100), -notch);
            QApplication::processEvents();
            wheelBusy += cpu.ms();
            // Counted as the glide's frames are: with the passes that work after it.
            while (pace.nsecsElapsed() < paceNs) {
                const quint64 eventsBefore = delivered.events;
                cpu.start();
                QApplication::processEvents();
                if (delivered.events != eventsBefore)
                    wheelBusy += cpu.ms();
            }
        }
        wheelSteps.push_back(wheelBusy / frames);
    }
    const double glideFrame = median(glideFrames);
    const double wheelStep = median(wheelSteps);
    const double glideRatio = wheelStep > 0 ? glideFrame / wheelStep : 0;
    std::printf("glide per frame %.3f ms, wheel per step %.3f ms, longest glide frame %.3f ms (main-thread CPU)\n",
                glideFrame, wheelStep, longestFrame);
    std::printf("glide / wheel: %.2f (goal at most %.1f, frames within %.1f ms): %s\n", glideRatio,
                kGlideGoal, kFrameMs,
                BenchGoal::verdict(glideRatio <= kGlideGoal && longestFrame <= kFrameMs));
    delete window;
    MemberManager::shareInstance()->setMember(nullptr);
    return 0;
}
