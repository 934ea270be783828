// Push under load: a burst of 3,000 archive-flagged payloads against a burst of 3,000 order
// payloads, each handed to the router as the push client hands it over (the event loop runs
// between payloads), with the member logged in and the tab frame, the archive screen among it,
// alive. A burst ends when its last payload is handled and the user defaults are on disk.
// Bursts alternate; goal: the archive burst's median within 1.5 times the order burst's.
//
//     bench_PushBurstBench [rounds] [payloads per burst]
#include "TestEnvironment.h"

#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "session/Member.h"
#include "session/MemberManager.h"
#include "shell/BaseTabBarController.h"
#include "shell/RemotePushManager.h"
#include "store/GainOrderMessageManager.h"
#include "store/HomeMessageManager.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderMessageManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr double kGoal = 1.5;
const QString kMember = QStringLiteral("M1");

QString text(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Payment-order events (type 1), each its own row in the store.
QString orderPayload(int i)
{
    return text(QJsonObject{
        {QStringLiteral("noticeSendId"), QString::number(i)},
        {QStringLiteral("theAssociatedType"), 1},
        {QStringLiteral("theAssociatedId"), QString::number(900000 + i)},
        {QStringLiteral("title"), QStringLiteral("订单通知")},
        {QStringLiteral("content"), QStringLiteral("您有新的订单消息")},
        {QStringLiteral("body"), QJsonObject{{QStringLiteral("sourceMemberId"), kMember},
                                             {QStringLiteral("orderType"), 1},
                                             {QStringLiteral("orderTableId"), QString::number(300 + i % 50)},
                                             {QStringLiteral("isInArchivesManage"), false}}},
    });
}

// Archive events: the flag alone.
QString archivePayload(int i)
{
    return text(QJsonObject{
        {QStringLiteral("noticeSendId"), QString::number(i)},
        {QStringLiteral("theAssociatedType"), 23},
        {QStringLiteral("theAssociatedId"), QString::number(900000 + i)},
        {QStringLiteral("title"), QStringLiteral("档案通知")},
        {QStringLiteral("content"), QStringLiteral("您有新的档案消息")},
        {QStringLiteral("body"), QJsonObject{{QStringLiteral("sourceMemberId"), kMember},
                                             {QStringLiteral("isInArchivesManage"), true}}},
    });
}

double burstMs(const QStringList &payloads)
{
    RemotePushManager *router = RemotePushManager::shareInstance();
    QElapsedTimer timer;
    timer.start();
    for (const QString &payload : payloads) {
        router->handleRemotePushMessage(payload, false);
        QCoreApplication::processEvents();
    }
    UserDefaults::standardUserDefaults().synchronize();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 5;
    const int count = args.size() > 2 ? qMax(1, args.at(2).toInt()) : 3000;

    TestEnvironment env;
    Screen::mainScreen()->show();
    Member member;
    member.memberId = kMember;
    member.loginCode = QStringLiteral("A10086");
    MemberManager::shareInstance()->setMember(member);
    HomeMessageManager::shareInstance()->start();
    PayOrderMessageManager::shareInstance()->start();
    GainOrderMessageManager::shareInstance()->start();
    TakeOverOrderMessageManager::shareInstance()->start();
    auto *window = new Window;
    window->setRootViewController(new BaseTabBarController);
    window->makeKeyAndVisible();
    QCoreApplication::processEvents();

    QStringList archive;
    QStringList orders;
    for (int i = 0; i < count; ++i) {
        archive << archivePayload(i);
        orders << orderPayload(i);
    }

    std::vector<double> archiveTimes;
    std::vector<double> orderTimes;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2) {
            archiveTimes.push_back(burstMs(archive));
            orderTimes.push_back(burstMs(orders));
        } else {
            orderTimes.push_back(burstMs(orders));
            archiveTimes.push_back(burstMs(archive));
        }
    }

    const double a = median(archiveTimes);
    const double o = median(orderTimes);
    std::printf("push bursts of %d payloads, %d rounds each\n", count, rounds);
    std::printf("archive-flagged  median %8.1f ms  (%.2f ms a payload)\n", a, a / count);
    std::printf("order            median %8.1f ms  (%.2f ms a payload)\n", o, o / count);
    std::printf("ratio of medians %.2f (goal within %.1f): %s\n", a / o, kGoal, a / o <= kGoal ? "met" : "missed");
    delete window;
    return 0;
}
