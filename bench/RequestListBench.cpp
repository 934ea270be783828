// The member's payout list with 100 and with 10,000 in-progress requests from the fake
// service, scrolled to the middle: the cost of one countdown tick (the clock on a second,
// "NOTIFICATION_TIME_CELL" posted, the repaint), side by side, and of one whole load
// (reply in, mapped, store pruned, table redrawn), with its parts shown apart. Only the
// rows on screen and a few pooled cells observe the tick, so the goal is a tick on
// 10,000 rows costing at most 1.5 times the tick on 100 rows.
//
//     bench_RequestListBench [runs]
#include "BenchGoal.h"
#include "FakeService.h"
#include "TestEnvironment.h"

#include "network/AppConfig.h"
#include "orders/AccountController.h"
#include "orders/AccountRequestListVC.h"
#include "orders/WalletPayoutListForMeModel.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "store/GainOrderMessageManager.h"
#include "store/HomeMessageManager.h"
#include "store/MessageModel.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderMessageManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Sets one signed-in member, seeds stored payout notifications and serves a generated reply
// through the fake service, then opens the account screen in a window and waits for the first load
// before timing anything. `measure` times repeated countdown ticks first, then repeated
// pull-to-refresh loads, and after each load re-runs mapping, store pruning and table redraw on
// their own so their costs show apart. `median` reduces each series, and `main` runs both sizes in
// turn, prints one table and judges the tick ratio against `kGoal`.
constexpr double kGoal = 1.5;
const QString kEndpoint = QStringLiteral("tuWalletPayoutListForMe.tuhtml");

// Request ids run WP0 to WP(count-1); each timeout lies one hour ahead plus one minute per row, so
// every row's countdown shows a different time.
QByteArray payoutReply(int count)
{
    const qint64 now = Clock::currentMSecsSinceEpoch();
    QJsonArray requests;
    for (int i = 0; i < count; ++i) {
        requests.append(QJsonObject{{"tableId", QStringLiteral("WP%1").arg(i)},
                                    {"flowNumber", QStringLiteral("P2026121400%1").arg(i)},
                                    {"datetime", QString::number(now - 3600000)},
                                    {"matchedTime", QString::number(now - 1800000)},
                                    {"timeoutDatetime", QString::number(now + 3600000 + qint64(i) * 60000)},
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
    // For an even count this takes the upper middle value; with the default 21 runs it is index
    // 10. An empty series gives 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Figures
{
    double tick = 0;
    double load = 0;
    double map = 0;
    double prune = 0;
    double redraw = 0;
};

Figures measure(int count, int runs)
{
    TestEnvironment env;
    FakeService service;
    if (!service.start())
        qFatal("fake service did not start");
    Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service.baseUrl());
    Member member;
    member.memberId = QStringLiteral("4711");
    MemberManager::shareInstance()->setMember(member);
    PayOrderMessageManager::shareInstance()->start();
    // A few stored notifications, some of requests the reply no longer holds.
    for (int i = 0; i < 50; ++i) {
        MessageModel message;
        message.setTheMemberId(member.memberId);
        message.setTheMessageType(1);
        // With count 100 the modulus is 120, so i = 15 gives WP105, a request absent from the
        // reply; with 10,000 the ids reach only WP343, all inside the reply.
        message.setTheFatherOrderId(QStringLiteral("WP%1").arg(i * 7 % (count + 20)));
        message.setTheChildOrderId(QStringLiteral("C%1").arg(i));
        PayOrderMessageManager::shareInstance()->insertCacheMessage(message);
    }
    const QByteArray reply = payoutReply(count);
    service.setJsonReply(kEndpoint, reply);

    int applied = 0;
    QObject observer;
    // The badge refresh is taken as the sign that a load has been applied; the counter serves both
    // the wait for the first load and each later one.
    NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("RefreshAccountTabbarAndHeaderBadge"),
                                                    [&](const Notification &) { ++applied; });
    auto *account = new AccountController;
    auto *window = new Window;
    window->setRootViewController(new NavigationController(account));
    window->makeKeyAndVisible();
    // The request list is taken to be the account controller's first child.
    auto *list = qobject_cast<AccountRequestListVC *>(account->theChildViewControllerArray().value(0));
    if (!QTest::qWaitFor([&] { return applied > 0; }, 30000))
        qFatal("first load did not arrive");
    TableView *table = list->theTabelView();
    // Rows are taken as 90 points tall; the offset centres row count/2, so for 10,000 rows it is
    // 450,000 less half the viewport height.
    table->setContentOffset(QPointF(0, (count / 2) * 90.0 - table->viewport()->height() / 2.0));
    QApplication::processEvents();

    Figures figures;
    std::vector<double> ticks, loads, maps, prunes, redraws;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        // The clock moves one second before each tick so every countdown has new text to draw.
        env.advanceSeconds(1);
        timer.start();
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("NOTIFICATION_TIME_CELL"));
        QApplication::processEvents();
        ticks.push_back(timer.nsecsElapsed() / 1e6);
    }
    const QJsonObject object = QJsonDocument::fromJson(reply).object();
    for (int run = 0; run < runs; ++run) {
        // Snapshot of the counter so the wait below ends only on this load's notification, not an
        // earlier one.
        const int before = applied;
        timer.start();
        table->refreshHeader()->beginRefreshing();
        if (!QTest::qWaitFor([&] { return applied > before; }, 30000))
            qFatal("a load did not arrive");
        QApplication::processEvents();
        loads.push_back(timer.nsecsElapsed() / 1e6);

        timer.start();
        // Mapping, pruning and redraw are repeated here on the same reply, outside the load
        // timing, so each part is timed alone.
        const WalletPayoutListForMeModel model(object);
        maps.push_back(timer.nsecsElapsed() / 1e6);
        QStringList ids;
        for (const WalletPayoutList &record : model.walletPayoutList)
            ids.append(record.tableId);
        timer.start();
        PayOrderMessageManager::shareInstance()->synchronousMessageDataWithFatherIdArray(ids);
        prunes.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        table->reloadData();
        QApplication::processEvents();
        redraws.push_back(timer.nsecsElapsed() / 1e6);
    }
    figures.tick = median(ticks);
    figures.load = median(loads);
    figures.map = median(maps);
    figures.prune = median(prunes);
    figures.redraw = median(redraws);
    // The window goes, and the manager restarts with no member, before the next size builds its
    // own environment.
    delete window;
    MemberManager::shareInstance()->setMember(nullptr);
    PayOrderMessageManager::shareInstance()->start();
    return figures;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Defaults to 21 runs; a non-numeric or smaller argument becomes 1, since atoi returns 0 for
    // text.
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 21;
    Screen::mainScreen()->show();
    const Figures small = measure(100, runs);
    const Figures large = measure(10000, runs);
    std::printf("payout list, median of %d runs (ms)\n", runs);
    std::printf("%-12s %10s %10s %10s %10s %10s\n", "requests", "tick", "load", "map", "prune", "redraw");
    for (const auto &[name, f] : {std::pair{"100", small}, std::pair{"10000", large}})
        std::printf("%-12s %10.3f %10.3f %10.3f %10.3f %10.3f\n", name, f.tick, f.load, f.map, f.prune, f.redraw);
    // A zero tick at 100 rows yields a ratio of 0 rather than a division by zero.
    const double ratio = small.tick > 0 ? large.tick / small.tick : 0;
    std::printf("tick 10000 / 100: %.2f (goal at most %.1f): %s\n", ratio, kGoal,
                BenchGoal::verdict(ratio <= kGoal));
    // The exit status is 0 whatever the verdict; the outcome shows only in the printed line.
    return 0;
}
