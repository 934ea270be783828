// Cost of one older page of 10 going in at the front of the order chat, with 20 and with
// 2,000 messages already shown: the conversion, the insert and the list's reload (heights
// of every row, cells for the rows on screen). Texts repeat as they do in a real chat,
// half of them own. Each size is timed over 30 pages; the median is printed with the
// ratio of the long chat to the short one (goal: within 1.5).
#include "BenchGoal.h"
#include "TestEnvironment.h"

#include "disputes/ConversationController.h"
#include "disputes/OrderMessageList.h"
#include "network/AppConfig.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/SoundPlayer.h"
#include "platform/Window.h"
#include "session/MemberManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTrials = 30;
constexpr double kGoal = 1.5; // the long chat against the short one
const char *const kTexts[] = {"好的", "已经转账了，请查收。", "收到，我查一下银行流水。",
                              "款项已经到账，稍后我就批准订单，谢谢配合！", "请问什么时候方便打款？",
                              "银行回单在这里 https://cdn.example.com/r.png 请看一下"};

QList<OrderMessageList> olderPage(qint64 &time)
{
    QList<OrderMessageList> page;
    for (int i = 0; i < 10; ++i) {
        OrderMessageList item;
        item.isSender = (time / 1000) % 2 == 0;
        const int kind = int((time / 1000) % 7);
        if (kind == 6)
            item.imagePath = QStringLiteral("https://cdn.example.com/p%1.png").arg(time);
        else
            item.theContent = QString::fromUtf8(kTexts[kind]);
        item.datetime = QString::number(time - (9 - i) * 1000);
        page << item;
    }
    time -= 10 * 1000;
    return page;
}

double measure(int shown)
{
    auto *stack = new NavigationController(new ViewController);
    auto *window = new Window;
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    auto *chat = new ConversationController(QStringLiteral("OD1"), QStringLiteral("R9"), QStringLiteral("李娜"), 0);
    stack->pushViewController(chat, false);
    QApplication::processEvents();
    qint64 time = 1797213600000LL;
    while (chat->theMessageArray().size() < shown)
        chat->insertHistoryPage(olderPage(time));
    QApplication::processEvents();

    QList<qint64> reloads;
    QElapsedTimer timer;
    for (int trial = 0; trial < kTrials; ++trial) {
        timer.start();
        chat->collectionView()->reloadData();
        reloads << timer.nsecsElapsed();
    }
    std::sort(reloads.begin(), reloads.end());
    std::printf("  reload alone at %d: %.1f us\n", shown, reloads.at(kTrials / 2) / 1000.0);
    QList<qint64> samples;
    for (int trial = 0; trial < kTrials; ++trial) {
        const QList<OrderMessageList> page = olderPage(time);
        timer.start();
        chat->insertHistoryPage(page);
        samples << timer.nsecsElapsed();
        QApplication::processEvents();
    }
    delete window;
    QApplication::processEvents();
    std::sort(samples.begin(), samples.end());
    return samples.at(samples.size() / 2) / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    // No service: the opening page fails at once and changes nothing.
    Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), QStringLiteral("http://127.0.0.1:9/"));
    SoundPlayer::sharedPlayer()->setMuted(true);
    Member member;
    member.memberId = QStringLiteral("4711");
    MemberManager::shareInstance()->setMember(member);
    Screen::mainScreen()->show();

    measure(20); // warm-up: fonts, styles, caches
    const double small = measure(20);
    const double large = measure(2000);
    std::printf("prepend 10 to a chat of   20: %8.1f us (median of %d)\n", small, kTrials);
    std::printf("prepend 10 to a chat of 2000: %8.1f us (median of %d)\n", large, kTrials);
    std::printf("ratio 2000 / 20: %.2f (goal: within %.1f): %s\n", large / small, kGoal,
                BenchGoal::verdict(large / small <= kGoal));
    MemberManager::shareInstance()->setMember(nullptr);
    return 0;
}
