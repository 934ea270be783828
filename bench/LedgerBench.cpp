// Cost of the P wallet ledger with 15 rows and with 10,000 rows: taking one more page
// of 15 (mapping the reply, appending, reloading the table) and scrolling one screen.
// Only the rows on screen have cells, so both should cost about the same at either size.
// The pages come from the fake service on 127.0.0.1 as the member asks for them (the
// pull-up's action); a page is timed from the end of its reply's transfer to the table
// redrawn, and, apart, from the pull-up on, the local round trip included. Each step is
// timed alone over 40 trials (the list grows by a page each time, as it does for the
// member); the median is printed with the ratio of the long list to the short one.
#include "BenchGoal.h"
#include "FakeService.h"
#include "TestEnvironment.h"

#include "network/AppConfig.h"
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/Network.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "wallet/WalletFlowPListVC.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kTrials = 40;
constexpr double kGoal = 2; // each figure at 10,000 rows against 15

QJsonObject booking(int i)
{
    static const char *const types[] = {"P_BonusOfLeadShip", "P_Harvest", "SystemAdd", "SystemDeduct", "Penalty"};
    return {{QStringLiteral("theCount"), QStringLiteral("+%1.00").arg(i % 1000)},
            {QStringLiteral("theType"), QString::fromLatin1(types[i % 5])},
            {QStringLiteral("orderDivisionFlowNumber"), QStringLiteral("D2026%1").arg(i)},
            {QStringLiteral("datetime"), QString::number(1797213600000LL - i * 60000LL)},
            {QStringLiteral("imagePath"), QString()},
            {QStringLiteral("theDescription"), QStringLiteral("系统补发 %1").arg(i)},
            {QStringLiteral("orderCount"), i}};
}

QByteArray replyOf(int pageNumber, int totalPage, int first, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(booking(first + i));
    const QJsonObject reply{{QStringLiteral("result"), QStringLiteral("success")},
                            {QStringLiteral("info"), QStringLiteral("")},
                            {QStringLiteral("pageNumber"), pageNumber},
                            {QStringLiteral("countPerPage"), 15},
                            {QStringLiteral("totalPage"), totalPage},
                            {QStringLiteral("walletFlowPList"), list}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

double median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2) / 1000.0; // microseconds
}

// Spins the event loop, sleeping while nothing happens, until the condition holds.
void waitUntil(const std::function<bool()> &condition)
{
    bool late = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&late] { late = true; });
    deadline.start(30000);
    while (!condition()) {
        if (late)
            qFatal("a page of the ledger did not arrive");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

struct Figures
{
    double page = 0;
    double roundTrip = 0;
    double scroll = 0;
};

const QString kLedgerEndpoint = QStringLiteral("tuWalletFlowPListForMe.tuhtml");

// The ledger on screen, filled page by page to `rows` rows, in its middle.
Figures measure(int rows)
{
    TestEnvironment env;
    FakeService service;
    if (!service.start())
        qFatal("fake service did not start");
    Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service.baseUrl());

    // Built as the member builds it: page 1 when the screen opens, then the pages after it.
    int pageNumber = 1;
    service.enqueueReply(kLedgerEndpoint, {200, replyOf(pageNumber, 100000, 0, std::min(rows, 15))});
    auto *screen = new WalletFlowPListVC;
    auto *window = new Window;
    window->setRootViewController(new NavigationController(screen));
    window->makeKeyAndVisible();
    TableView *table = screen->pWalletListTableView();
    if (!QTest::qWaitForWindowExposed(Screen::mainScreen()))
        qFatal("the window did not show");
    waitUntil([&] { return !screen->dataSource().isEmpty(); });
    const auto nextPage = [&](int first, int count) {
        const qsizetype before = screen->dataSource().size();
        service.enqueueReply(kLedgerEndpoint, {200, replyOf(++pageNumber, 100000, first, count)});
        screen->theFooterBeginToRefresh();
        waitUntil([&] { return screen->dataSource().size() > before; });
        QApplication::processEvents();
    };
    for (int first = 15; first < rows; first += 15)
        nextPage(first, std::min(15, rows - first));
    table->setContentOffset(QPointF(0, std::max(0.0, rows / 2 * 66.0 - 667)));
    QApplication::processEvents();

    // The page's own part starts as its transfer ends, before the request hands it on.
    QElapsedTimer fromReply;
    const QMetaObject::Connection replyEnds =
        QObject::connect(Network::accessManager(), &QNetworkAccessManager::finished, [&] { fromReply.start(); });
    QList<qint64> pageTimes;
    QList<qint64> roundTrips;
    QList<qint64> scrollTimes;
    QElapsedTimer timer;
    for (int trial = 0; trial < kTrials; ++trial) {
        // The next page: its rows mapped, appended, the table reloaded and redrawn.
        timer.start();
        nextPage(rows + trial * 15, 15);
        pageTimes << fromReply.nsecsElapsed();
        roundTrips << timer.nsecsElapsed();

        // One screen down (a short list moves as far as it can).
        const double start = table->contentOffset().y();
        timer.start();
        table->setContentOffset(QPointF(0, start + 667));
        QApplication::processEvents();
        scrollTimes << timer.nsecsElapsed();
        table->setContentOffset(QPointF(0, start));
        QApplication::processEvents();
    }
    QObject::disconnect(replyEnds);
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), QVariant());
    return {median(pageTimes), median(roundTrips), median(scrollTimes)};
}

} // namespace

class LedgerBench : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Animation::setInstant(true);
        // One line per request would bury the figures.
        QLoggingCategory::setFilterRules(QStringLiteral("client.network.debug=false"));
        Screen::mainScreen()->show();
    }

    void pageAndScrollAgainstAShortList()
    {
        const Figures shortList = measure(15);
        const Figures longList = measure(10000);
        std::printf("P ledger, median of %d trials (microseconds):\n", kTrials);
        std::printf("  %-36s %10s %10s %8s\n", "", "15 rows", "10000 rows", "ratio");
        std::printf("  %-36s %10.1f %10.1f %8.2f\n", "a page of 15 (map, append, reload)", shortList.page,
                    longList.page, longList.page / shortList.page);
        std::printf("  %-36s %10.1f %10.1f %8.2f\n", "the same from the pull-up on", shortList.roundTrip,
                    longList.roundTrip, longList.roundTrip / shortList.roundTrip);
        std::printf("  %-36s %10.1f %10.1f %8.2f\n", "one screen of scrolling", shortList.scroll, longList.scroll,
                    longList.scroll / shortList.scroll);
        const bool met = longList.page / shortList.page <= kGoal &&
                         longList.roundTrip / shortList.roundTrip <= kGoal &&
                         longList.scroll / shortList.scroll <= kGoal;
        std::printf("  goal: each ratio within %.0f: %s\n", kGoal, BenchGoal::verdict(met));
    }
};

QTEST_MAIN(LedgerBench)
#include "LedgerBench.moc"
