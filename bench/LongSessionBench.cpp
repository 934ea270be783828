// A long session: every tab shown in turn, the order chat opened with 2,000 messages and
// closed, the photo browser opened on 13 photos, paged through and closed; 20 rounds. The
// resident memory after the first round is the base; goal: growth by the last round within
// 5 % of it. Photos and every request go to a local fake service.
//
//     bench_LongSessionBench [rounds]
#include "BenchGoal.h"
#include "FakeService.h"
#include "TestEnvironment.h"

#include "disputes/ConversationController.h"
#include "disputes/OrderMessageList.h"
#include "network/AppConfig.h"
#include "platform/ImageLoader.h"
#include "platform/NavigationController.h"
#include "platform/PagingView.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/SoundPlayer.h"
#include "platform/Window.h"
#include "session/Member.h"
#include "session/MemberManager.h"
#include "shell/BaseTabBarController.h"
#include "ui/PBPhotoBrowserVC.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QUrl>

#include <cstdio>

namespace {
// Each photo gets its own hue, i * 27 degrees, so for 0 to 12 the hues run from 0 to 324 and none
// repeat.
constexpr int kPhotos = 13;
// Set by each chat round to the size of the chat's message array and printed once at the end, so
// it holds the last round's count.
qsizetype s_shownMessages = 0;
// History pages of ten are inserted until the array holds at least this many.
constexpr int kMessages = 2000;
const char *const kTexts[] = {"好的", "已经转账了，请查收。", "收到，我查一下银行流水。",
                              "款项已经到账，稍后我就批准订单，谢谢配合！", "请问什么时候方便打款？"};

// Reads the VmRSS line of /proc/self/status, given in kB, and divides by 1024: "VmRSS: 204800 kB"
// gives 200.0 MiB; gives 0 when the file cannot be opened or has no such line.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Runs the event loop until the condition holds (or ten seconds pass), then lets deleted
// screens go.
void settle(const std::function<bool()> &done = [] { return true; })
{
    // The do-while processes events at least once, waiting up to 20 ms a pass, even when the
    // condition already holds; at ten seconds it stops without reporting.
    QElapsedTimer timer;
    timer.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    while (!done() && timer.elapsed() < 10000);
    // Deferred deletes are sent three times over, so that objects whose deletion posts further
    // deleteLater calls are freed before memory is read.
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// A 1080 x 1440 JPEG at quality 85; the line slope of i * 10 pixels also sets the photos apart.
QByteArray photo(int i)
{
    QImage image(1080, 1440, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(i * 27 % 360, 120, 220));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (int y = 0; y < image.height(); y += 40)
        painter.drawLine(0, y, image.width(), y + i * 10);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// Ten messages ending at `time`, dated time - 9000 up to time in rising order; `time` then steps
// back ten seconds so the next call makes an older page.
QList<OrderMessageList> page(qint64 &time)
{
    QList<OrderMessageList> list;
    for (int i = 0; i < 10; ++i) {
        OrderMessageList item;
        item.isSender = (time / 1000) % 2 == 0;
        item.theContent = QString::fromUtf8(kTexts[(time / 1000) % 5]);
        item.datetime = QString::number(time - (9 - i) * 1000);
        list << item;
    }
    time -= 10 * 1000;
    return list;
}

// Pushed and popped without animation; the message count is taken before the pop, while the chat
// still exists.
void openAndCloseChat(NavigationController *stack)
{
    auto *chat = new ConversationController(QStringLiteral("OD1"), QStringLiteral("R9"), QStringLiteral("李娜"), 0);
    stack->pushViewController(chat, false);
    settle();
    qint64 time = 1797213600000LL;
    while (chat->theMessageArray().size() < kMessages)
        chat->insertHistoryPage(page(time));
    settle();
    s_shownMessages = chat->theMessageArray().size();
    stack->popViewControllerAnimated(false);
    settle();
}

// Each page waits until the image loader has no downloads in flight, so every photo is fetched and
// shown before the next page and before the browser closes.
void openAndCloseBrowser(ViewController *presenter, const QStringList &paths)
{
    auto *browser = new PBPhotoBrowserVC;
    browser->setImagePaths(paths, 0);
    presenter->presentViewController(browser, false);
    settle();
    for (int p = 0; p < paths.size(); ++p) {
        browser->photoBrowserCollectionView()->scrollToPage(p, false);
        settle([] { return ImageLoader::sharedLoader().downloadsInFlight() == 0; });
    }
    browser->dismissViewControllerAnimated(false);
    settle();
}
} // namespace

int main(int argc, char **argv)
{
    // Set before the QApplication is built, since the platform plugin is chosen as it is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // At least two rounds, so the last round's reading comes after the base; a count that does not
    // parse gives 0 and so 2.
    const int rounds = app.arguments().size() > 1 ? qMax(2, app.arguments().at(1).toInt()) : 20;

    TestEnvironment env;
    FakeService service;
    if (!service.start()) {
        std::fprintf(stderr, "the fake service did not start\n");
        return 1;
    }
    Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service.baseUrl());
    SoundPlayer::sharedPlayer()->setMuted(true);
    QStringList paths;
    for (int i = 0; i < kPhotos; ++i) {
        const QString path = QStringLiteral("files/photo%1.jpg").arg(i);
        // Each photo is served at files/photoN.jpg and the browser is given its full URL on the
        // fake service.
        service.setReply(path, ScriptedReply(200, photo(i), "image/jpeg"));
        paths << service.baseUrl() + path;
    }
    Member member;
    member.memberId = QStringLiteral("4711");
    member.loginCode = QStringLiteral("A10086");
    MemberManager::shareInstance()->setMember(member);
    Screen::mainScreen()->show();
    auto *window = new Window;
    auto *tabs = new BaseTabBarController;
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    settle();

    // Read before any round and only printed; the goal compares against the reading after round 1.
    const double start = residentMiB();
    double base = 0;
    double last = 0;
    for (int round = 1; round <= rounds; ++round) {
        for (int tab = 0; tab < tabs->viewControllers().size(); ++tab) {
            tabs->setSelectedIndex(tab);
            settle();
        }
        tabs->setSelectedIndex(0);
        settle();
        // value(0) gives null when there are no tabs, and the cast gives null when the first tab
        // is not a navigation stack.
        auto *stack = qobject_cast<NavigationController *>(tabs->viewControllers().value(0));
        if (!stack) {
            std::fprintf(stderr, "the first tab holds no navigation stack\n");
            return 1;
        }
        openAndCloseChat(stack);
        // After the chat is popped the top of the stack is the tab's own root screen, which
        // presents the browser.
        openAndCloseBrowser(stack->topViewController(), paths);
        last = residentMiB();
        if (round == 1) {
            base = last;
            int fetched = 0;
            for (const QString &path : paths)
                fetched += service.requestCount(QUrl(path).path().mid(1)) > 0 ? 1 : 0;
            std::printf("photos fetched in round 1: %d of %d\n", fetched, kPhotos);
        }
        if (round == 1 || round == 2 || round % 5 == 0)
            std::printf("after round %2d: %7.1f MiB resident\n", round, last);
    }
    // Growth as a percentage of the round-1 reading: 200 MiB then 208 MiB gives 4.0 %, under the
    // goal.
    const double growth = (last - base) / base * 100;
    std::printf("resident memory: %.1f MiB before, %.1f MiB after round 1, %.1f MiB after round %d\n", start, base,
                last, rounds);
    std::printf("messages in the chat each round: %lld\n", qlonglong(s_shownMessages));
    std::printf("growth after the first round %.1f %% (goal under 5 %%): %s\n", growth,
                BenchGoal::verdict(growth < 5));
    delete window;
    MemberManager::shareInstance()->setMember(nullptr);
    return 0;
}
