// The member's team: from the reply's bytes to the list's first paint, for a team of 20
// and of 2,000 first-level members with 0 to 10 second-level members each. Only the rows
// on screen get cells, so the screen's own part (rows and paint) should cost at most
// twice as much for the large team; reading the JSON text and mapping it into the reply
// model grow with the reply and are shown apart.
//
//     bench_TeamListBench [runs]
#include "BenchGoal.h"
#include "FakeService.h"
#include "TestEnvironment.h"

#include "archive/MemberTeamForMeModel.h"
#include "archive/MyTeamListVC.h"
#include "network/AppConfig.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr double kGoal = 2.0;

QJsonObject member(int id)
{
    return QJsonObject{{QStringLiteral("realName"), QStringLiteral("会员%1").arg(id)},
                       {QStringLiteral("theName"), QStringLiteral("昵称%1").arg(id)},
                       {QStringLiteral("loginCode"), QStringLiteral("A%1").arg(100000 + id)}};
}

QByteArray teamReply(int firstLevel)
{
    QRandomGenerator random(firstLevel); // the same team on every run
    QJsonArray team;
    int id = 0;
    for (int i = 0; i < firstLevel; ++i) {
        QJsonArray second;
        const int count = int(random.bounded(11));
        for (int k = 0; k < count; ++k)
            second.append(member(++id));
        team.append(QJsonObject{{QStringLiteral("underOneLevelMember"), member(++id)},
                                {QStringLiteral("underTwoLevelList"), second}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("result"), QStringLiteral("success")},
                                     {QStringLiteral("info"), QStringLiteral("")},
                                     {QStringLiteral("team"), team}})
        .toJson(QJsonDocument::Compact);
}

struct Times
{
    double parse = 0; // JSON text to object (the request layer's work)
    double map = 0;   // object to the reply model
    double screen = 0; // rows built, list reloaded and painted
    double total() const { return parse + map + screen; }
};

// One run: a fresh team screen on show (its own request answered with an empty team),
// then the reply read, mapped, the rows built and the list painted.
Times oneRun(FakeService &service, const QByteArray &reply)
{
    auto *screen = new MyTeamListVC;
    auto *window = new Window;
    window->setRootViewController(new NavigationController(screen));
    window->makeKeyAndVisible();
    const int before = service.requestCount();
    service.waitForRequests(before + 1);
    QTest::qWait(30); // the empty reply lands and the HUD goes
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    const QJsonObject object = QJsonDocument::fromJson(reply).object();
    const double tParse = timer.nsecsElapsed() / 1e6;
    const MemberTeamForMeModel model(object);
    const double tMap = timer.nsecsElapsed() / 1e6;
    screen->handleMyTeamListData(model);
    const double tRows = timer.nsecsElapsed() / 1e6;
    screen->myTeamListTableView()->repaint();
    const double ms = timer.nsecsElapsed() / 1e6;
    Q_UNUSED(tRows);

    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Times{tParse, tMap - tParse, ms - tMap};
}

double median(std::vector<Times> runs, double (*part)(const Times &))
{
    std::vector<double> values;
    for (const Times &t : runs)
        values.push_back(part(t));
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void report(const char *what, double small, double large)
{
    const double ratio = large / small;
    std::printf("  %-26s %8.3f ms  %8.3f ms  %6.2fx\n", what, small, large, ratio);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    TestEnvironment env;
    FakeService service;
    if (!service.start())
        return 1;
    Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service.baseUrl());
    service.setJsonReply(QStringLiteral("tuMemberTeamForMe.tuhtml"), R"({"result":"success","team":[]})");
    Screen::mainScreen()->show();

    const QByteArray small = teamReply(20);
    const QByteArray large = teamReply(2000);
    oneRun(service, small); // warm-up: fonts, images, first allocations
    oneRun(service, large);
    std::vector<Times> smallRuns, largeRuns;
    for (int i = 0; i < runs; ++i) {
        smallRuns.push_back(oneRun(service, small));
        largeRuns.push_back(oneRun(service, large));
    }
    const auto screenPart = [](const Times &t) { return t.screen; };
    const auto parsePart = [](const Times &t) { return t.parse; };
    const auto mapPart = [](const Times &t) { return t.map; };
    const auto totalPart = [](const Times &t) { return t.total(); };
    std::printf("team reply to first paint, median of %d runs (reply %lld and %lld bytes)\n", runs,
                qlonglong(small.size()), qlonglong(large.size()));
    std::printf("  %-26s %11s  %11s  %7s\n", "", "20 members", "2000", "ratio");
    report("JSON text to object", median(smallRuns, parsePart), median(largeRuns, parsePart));
    report("object to reply model", median(smallRuns, mapPart), median(largeRuns, mapPart));
    report("rows, reload, first paint", median(smallRuns, screenPart), median(largeRuns, screenPart));
    report("whole way", median(smallRuns, totalPart), median(largeRuns, totalPart));
    const double ratio = median(largeRuns, screenPart) / median(smallRuns, screenPart);
    std::printf("  the screen's part within %.1fx: %s\n", kGoal, BenchGoal::verdict(ratio <= kGoal));
    return 0;
}
