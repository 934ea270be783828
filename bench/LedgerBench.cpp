// Cost of the P wallet ledger with 15 rows and with 10,000 rows: taking one more page
// of 15 (mapping the reply, appending, reloading the table) and scrolling one screen.
// Only the rows on screen have cells, so both should cost about the same at either size.
// Each step is timed alone over 40 trials (the list grows by a page each time, as it
// does for the member); the median is printed with the ratio of the long list to the
// short one.
#include "TestEnvironment.h"

#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "wallet/WalletFlowPListVC.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTrials = 40;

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

QJsonObject replyOf(int pageNumber, int totalPage, int first, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(booking(first + i));
    return {{QStringLiteral("result"), QStringLiteral("success")}, {QStringLiteral("info"), QStringLiteral("")},
            {QStringLiteral("pageNumber"), pageNumber}, {QStringLiteral("countPerPage"), 15},
            {QStringLiteral("totalPage"), totalPage}, {QStringLiteral("walletFlowPList"), list}};
}

double median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2) / 1000.0; // microseconds
}

struct Figures
{
    double page = 0;
    double scroll = 0;
};

// The ledger on screen, filled page by page to `rows` rows, in its middle.
Figures measure(int rows)
{
    TestEnvironment env;
    auto *screen = new WalletFlowPListVC;
    auto *window = new Window;
    window->setRootViewController(new NavigationController(screen));
    window->makeKeyAndVisible();
    TableView *table = screen->pWalletListTableView();
    QTest::qWaitForWindowExposed(Screen::mainScreen());

    // Built as the member builds it: page 1, then the pages after it.
    int pageNumber = 1;
    screen->showReply(replyOf(pageNumber, 100000, 0, std::min(rows, 15)));
    for (int first = 15; first < rows; first += 15)
        screen->showReply(replyOf(++pageNumber, 100000, first, std::min(15, rows - first)));
    table->setContentOffset(QPointF(0, std::max(0.0, rows / 2 * 66.0 - 667)));
    QApplication::processEvents();

    QList<qint64> pageTimes;
    QList<qint64> scrollTimes;
    QElapsedTimer timer;
    for (int trial = 0; trial < kTrials; ++trial) {
        // The next page: its rows mapped, appended, the table reloaded and redrawn.
        const QJsonObject more = replyOf(++pageNumber, 100000, rows + trial * 15, 15);
        timer.start();
        screen->showReply(more);
        QApplication::processEvents();
        pageTimes << timer.nsecsElapsed();

        // One screen down (a short list moves as far as it can).
        const double start = table->contentOffset().y();
        timer.start();
        table->setContentOffset(QPointF(0, start + 667));
        QApplication::processEvents();
        scrollTimes << timer.nsecsElapsed();
        table->setContentOffset(QPointF(0, start));
        QApplication::processEvents();
    }
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {median(pageTimes), median(scrollTimes)};
}

} // namespace

class LedgerBench : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Animation::setInstant(true);
        Screen::mainScreen()->show();
    }

    void pageAndScrollAgainstAShortList()
    {
        const Figures shortList = measure(15);
        const Figures longList = measure(10000);
        std::printf("P ledger, median of %d trials (microseconds):\n", kTrials);
        std::printf("  %-28s %10s %10s %8s\n", "", "15 rows", "10000 rows", "ratio");
        std::printf("  %-28s %10.1f %10.1f %8.2f\n", "a page of 15 (map, append, reload)", shortList.page,
                    longList.page, longList.page / shortList.page);
        std::printf("  %-28s %10.1f %10.1f %8.2f\n", "one screen of scrolling", shortList.scroll, longList.scroll,
                    longList.scroll / shortList.scroll);
        std::printf("  goal: each ratio within 2\n");
    }
};

QTEST_MAIN(LedgerBench)
#include "LedgerBench.moc"
