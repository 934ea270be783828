// The free market with 100 and with 10,000 rows, the larger list reached by appending
// pages of 100 through pull-ups against the fake service, scrolled to the middle: the
// cost of one countdown tick (the clock on a second, "FREEMARKET_TIME_CELL" posted, the
// repaint), side by side. Only the rows on screen and a few pooled cells observe the
// tick, so the goal is a tick on 10,000 rows costing at most 1.5 times the tick on 100.
//
//     bench_FreeMarketTickBench [runs]
#include "BenchGoal.h"
#include "FakeService.h"
#include "TestEnvironment.h"

#include "network/AppConfig.h"
#include "orders/FreeMarketVC.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "session/MemberManager.h"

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
constexpr double kGoal = 1.5;
constexpr int kPageRows = 100;
const QString kEndpoint = QStringLiteral("tuOrderDivisionInFreeMarketList.tuhtml");

// Builds the reply for 1-based page `number`: rows are numbered across pages (page 3 holds rows
// 200 to 299), and each row times out an hour past the clock's now plus one second per row, so no
// two countdowns match.
QByteArray page(int number, int total)
{
    const qint64 now = Clock::currentMSecsSinceEpoch();
    QJsonArray orders;
    for (int i = 0; i < kPageRows; ++i) {
        const int row = (number - 1) * kPageRows + i;
        orders.append(QJsonObject{{"tableId", QStringLiteral("FM%1").arg(row)},
                                  {"realName", "宋佳"},
                                  {"loginCode", QStringLiteral("E%1").arg(row)},
                                  {"phoneNumber", "13300001111"},
                                  {"theCount", 500 + row},
                                  {"theState", 1},
                                  {"timeoutDatetime", QString::number(now + 3600000 + qint64(row) * 1000)}});
    }
    // Every page carries the same `totalPage`, the count of pages that `measureTick` queues.
    return QJsonDocument(QJsonObject{{"result", "success"},
                                     {"pageNumber", number},
                                     {"countPerPage", kPageRows},
                                     {"totalPage", total},
                                     {"orderDivisionList", orders}})
        .toJson(QJsonDocument::Compact);
}

// For an even count this takes the upper of the two middle values; with the default 21 runs it is
// the 11th smallest tick.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Each call builds its own environment, fake service, member and window and tears them down, so
// the 100-row and 10,000-row runs share no list state; returns the median tick in milliseconds.
double measureTick(int rows, int runs)
{
    TestEnvironment env;
    FakeService service;
    if (!service.start())
        qFatal("fake service did not start");
    Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service.baseUrl());
    Member member;
    member.memberId = QStringLiteral("4711");
    MemberManager::shareInstance()->setMember(member);
    // 100 rows give one page and 10,000 give 100, all queued up front, one reply per page in page
    // order.
    const int pages = rows / kPageRows;
    for (int number = 1; number <= pages; ++number)
        service.enqueueReply(kEndpoint, {200, page(number, pages)});

    auto *window = new Window;
    auto *stack = new NavigationController(new ViewController);
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    auto *market = new FreeMarketVC;
    stack->pushViewController(market, false);
    TableView *table = market->orderListTableView();
    // Waiting on the row count alone could start the next pull-up while the header or footer is
    // still refreshing from the last one.
    auto idle = [&] { return !table->refreshHeader()->isRefreshing() && !table->loadMoreFooter()->isRefreshing(); };
    if (!QTest::qWaitFor([&] { return market->dataSource().size() == kPageRows && idle(); }, 30000))
        qFatal("first page did not arrive");
    // Each pull-up is awaited until the list holds `number` full pages, e.g. 200 rows after page
    // 2, before the next one starts.
    for (int number = 2; number <= pages; ++number) {
        table->loadMoreFooter()->beginRefreshing();
        if (!QTest::qWaitFor([&] { return market->dataSource().size() == number * kPageRows && idle(); }, 30000))
            qFatal("page %d did not arrive", number);
    }
    // Taking rows as 145 px high, this centres the middle row in the viewport: row 5,000 at
    // 725,000 px for 10,000 rows, row 50 at 7,250 px for 100.
    table->setContentOffset(QPointF(0, (rows / 2) * 145.0 - table->viewport()->height() / 2.0));
    QApplication::processEvents();

    Timer *timer = market->theCuntDownTimer();
    std::vector<double> ticks;
    QElapsedTimer clock;
    for (int run = 0; run < runs; ++run) {
        // The clock moves on a second before each fire so every tick has a new second to show; the
        // timer starts after it, so only the fire and the pass it sets off are counted.
        env.advanceSeconds(1);
        clock.start();
        timer->fire();
        QApplication::processEvents();
        ticks.push_back(clock.nsecsElapsed() / 1e6);
    }
    delete window;
    // Clearing the member leaves the next `measureTick` to set its own.
    MemberManager::shareInstance()->setMember(nullptr);
    return median(ticks);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Runs come from the first argument, at least one, and default to 21.
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 21;
    Screen::mainScreen()->show();
    const double small = measureTick(100, runs);
    const double large = measureTick(10000, runs);
    std::printf("free market tick, median of %d runs (ms)\n", runs);
    std::printf("%-12s %10s\n", "rows", "tick");
    std::printf("%-12s %10.3f\n", "100", small);
    std::printf("%-12s %10.3f\n", "10000", large);
    // A small tick of zero gives a ratio of 0, which the verdict below reports as met.
    const double ratio = small > 0 ? large / small : 0;
    std::printf("tick 10000 / 100: %.2f (goal at most %.1f): %s\n", ratio, kGoal,
                BenchGoal::verdict(ratio <= kGoal));
    return 0;
}
