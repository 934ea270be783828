// Text at any length: a label of 100,000 characters laid out and painted against Qt's own
// elidedText of the same text (goal: at most 2 times), the same label at 100,000 against
// 1,000 characters (goal: growth no worse than linear, 100 times), and one screen (480 px)
// dragged through the window of the order chat with 5 KB bubbles and of the team list
// with 2 KB names, against short ones (main-thread time; goal: at most 1.3 times). The
// order chat opening a message of 1,000,000 characters, from its page's arrival to the
// painted screen, against one QTextLayout of the same text at the bubble's width (goal:
// at most 1.5 times), and the same chat dragged one screen (for the record).
//
//     bench_TextLengthBench [runs]
#include "BenchGoal.h"
#include "FakeService.h"
#include "TestEnvironment.h"

#include "archive/AttributedTextLabel.h"
#include "archive/MyTeamListVC.h"
#include "disputes/ConversationController.h"
#include "disputes/OrderEvaluationListVC.h"
#include "network/OrderDivisionForPayoutListModel.h"
#include "platform/DragScrolling.h"
#include "disputes/OrderMessageList.h"
#include "network/AppConfig.h"
#include "platform/Label.h"
#include "platform/MessagesViewController.h"
#include "platform/NavigationController.h"
#include "platform/RefreshHeader.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/SoundPlayer.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "session/MemberManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>
#include <functional>
#include <vector>

namespace {
constexpr int kDragPixels = 480;
constexpr int kDragSteps = 20;

QString text(int length, QChar last)
{
    QString out;
    out.reserve(length);
    for (int i = 0; i < length - 1; ++i)
        out += QChar(u'a' + i % 26);
    return out + last;
}

// `unit` repeated to `length` characters.
QString longText(const QString &unit, int length)
{
    QString out;
    out.reserve(length + unit.size());
    while (out.size() < length)
        out += unit;
    return out.left(length);
}

QFont font()
{
    QFont f = QApplication::font();
    f.setPixelSize(15);
    return f;
}

double medianMs(int runs, const std::function<void(int)> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work(i);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void paint(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&image);
}

// A new text on each run (its last character), laid out and painted once, then painted
// again as a repaint would.
double labelMs(int runs, int length, int lines)
{
    Label label;
    label.setFont(font());
    label.setWordWrap(lines > 1);
    label.setNumberOfLines(lines);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.resize(200, 20 * lines);
    return medianMs(runs, [&](int i) {
        label.setText(text(length, QChar(u'A' + i % 3))); // never one of the two it keeps
        paint(label);
        paint(label);
    });
}

double elidedTextMs(int runs, int length)
{
    const QFontMetricsF metrics(font());
    return medianMs(runs, [&](int i) {
        const QString elided = metrics.elidedText(text(length, QChar(u'A' + i % 2)), Qt::ElideRight, 200);
        Q_UNUSED(elided);
    });
}

// Main-thread time, so that other work on the machine does not count.
double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// One screen dragged through the window, as the pointer arrives in the running client: a
// press on the list, moves in steps with the event loop turned after each (the rows laid
// out and painted), the release. Runs alternate down and up, so the same rows come and
// go. The list must move by the whole screen, else the figure would be of nothing.
double draggedScreenMs(int runs, TableView *table, const char *what)
{
    QWidget *viewport = table->viewport();
    QWindow *handle = viewport->window()->windowHandle();
    const int step = kDragPixels / kDragSteps;
    const QPoint middle(viewport->width() / 2, viewport->height() / 2);
    std::vector<double> times;
    double moved = 0;
    for (int run = 0; run < runs; ++run) {
        const int sign = run % 2 == 0 ? 1 : -1; // a finger moving down shows what is above
        const QPoint from = viewport->mapTo(viewport->window(), middle - QPoint(0, sign * kDragPixels / 2));
        const double before = table->contentOffset().y();
        const double start = threadMs();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        for (int i = 1; i <= kDragSteps; ++i) {
            QTest::mouseMove(handle, from + QPoint(0, sign * i * step));
            QApplication::processEvents();
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(0, sign * kDragSteps * step));
        QApplication::processEvents();
        times.push_back(threadMs() - start);
        moved = std::abs(table->contentOffset().y() - before);
        if (moved != kDragSteps * step)
            qFatal("%s: the drag moved the list by %.1f px, not %d", what, moved, kDragSteps * step);
    }
    std::printf("  %s: each drag moved the list %.0f px (offset now %.0f of %.0f)\n", what, moved,
                table->contentOffset().y(), table->maximumContentOffset());
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void showInWindow(ViewController *screen, Window *&window)
{
    window = new Window;
    window->setRootViewController(new NavigationController(screen));
    window->makeKeyAndVisible();
}

// The order chat with 40 text messages, half of them own, each a new text.
double chatMs(int runs, FakeService &service, const std::function<QString(int)> &message, const char *what)
{
    auto *chat = new ConversationController(QStringLiteral("OD1"), QStringLiteral("R9"), QStringLiteral("李娜"), 0);
    Window *window = nullptr;
    const int before = service.requestCount();
    showInWindow(chat, window);
    service.waitForRequests(before + 1);
    if (!QTest::qWaitFor([&] { return !chat->collectionView()->refreshHeader()->isRefreshing(); }, 5000))
        qFatal("%s: the first page did not end", what);
    QList<OrderMessageList> page;
    for (int i = 0; i < 40; ++i) {
        OrderMessageList item;
        item.isSender = i % 2 == 0;
        item.theContent = message(i);
        item.datetime = QString::number(1797213600000LL + i * 60000LL);
        page << item;
    }
    chat->insertHistoryPage(page);
    TableView *table = chat->collectionView();
    table->setContentOffset(QPointF(0, table->maximumContentOffset() / 2));
    QApplication::processEvents();
    draggedScreenMs(2, table, what); // warm-up: the cells of both ends
    const double ms = draggedScreenMs(runs, table, what);
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

// A million characters of words, different for each run (so no layout is reused).
QString millionCharacterWords(int run)
{
    QString out;
    out.reserve(1000000);
    for (int i = 0; out.size() < 1000000; ++i)
        out += i % 7 == 6 ? QChar(u' ') : QChar(u'a' + (i * 5 + run) % 26);
    return out;
}

// The text at the bubble's width in one QTextLayout, as Qt lays out a text at its plainest
// (main-thread time, as the chat's figure).
double textLayoutMs(const std::vector<QString> &texts, int width)
{
    std::vector<double> times;
    for (const QString &text : texts) {
        const double start = threadMs();
        QTextLayout layout(text, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        times.push_back(threadMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// The order chat shown with an empty first page, then a page of one message of a million
// characters arriving: main-thread time until the screen is painted with it.
double openChatMs(FakeService &service, const std::vector<QString> &texts, int &bubbleTextWidth)
{
    std::vector<double> times;
    for (const QString &body : texts) {
        auto *chat = new ConversationController(QStringLiteral("OD1"), QStringLiteral("R9"), QStringLiteral("李娜"), 0);
        Window *window = nullptr;
        const int before = service.requestCount();
        showInWindow(chat, window);
        service.waitForRequests(before + 1);
        if (!QTest::qWaitFor([&] { return !chat->collectionView()->refreshHeader()->isRefreshing(); }, 5000))
            qFatal("open chat: the first page did not end");
        QApplication::processEvents();
        OrderMessageList item;
        item.isSender = false;
        item.theContent = body;
        item.datetime = QStringLiteral("1797213600000");
        const double start = threadMs();
        chat->insertHistoryPage({item});
        QApplication::processEvents();
        times.push_back(threadMs() - start);
        if (chat->collectionView()->visibleCells().isEmpty())
            qFatal("open chat: the message is not shown");
        bubbleTextWidth = chat->maximumBubbleWidth() - (2 * MessagesViewController::kTextInsetH + 6);
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

QJsonObject teamMember(const QString &name, int id)
{
    return QJsonObject{{QStringLiteral("realName"), name},
                       {QStringLiteral("theName"), name},
                       {QStringLiteral("loginCode"), QStringLiteral("A%1").arg(100000 + id)}};
}

// The member's team, 60 first-level members with 0 to 3 second-level members each, as
// the screen's own request receives it.
double teamMs(int runs, FakeService &service, const std::function<QString(int)> &name, const char *what)
{
    QJsonArray team;
    int id = 0;
    for (int i = 0; i < 60; ++i) {
        QJsonArray second;
        for (int k = 0; k < i % 4; ++k, ++id)
            second.append(teamMember(name(id), id));
        team.append(QJsonObject{{QStringLiteral("underOneLevelMember"), teamMember(name(id), id)},
                                {QStringLiteral("underTwoLevelList"), second}});
        ++id;
    }
    service.setJsonReply(QStringLiteral("tuMemberTeamForMe.tuhtml"),
                         QJsonDocument(QJsonObject{{QStringLiteral("result"), QStringLiteral("success")},
                                                   {QStringLiteral("info"), QString()},
                                                   {QStringLiteral("team"), team}})
                             .toJson(QJsonDocument::Compact));
    auto *screen = new MyTeamListVC;
    Window *window = nullptr;
    const int before = service.requestCount();
    showInWindow(screen, window);
    service.waitForRequests(before + 1);
    TableView *table = screen->myTeamListTableView();
    if (!QTest::qWaitFor([&] { return table->maximumContentOffset() > 2 * kDragPixels; }, 10000))
        qFatal("%s: the team did not arrive", what);
    table->setContentOffset(QPointF(0, table->maximumContentOffset() / 2));
    QApplication::processEvents();
    draggedScreenMs(2, table, what);
    const double ms = draggedScreenMs(runs, table, what);
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

// A flick's glide over the evaluations of an order: 60 evaluations of a line or two, one of
// them (`longContent`, if any) in the middle of its text when the flick starts. A frame
// is the pass of the event loop that moved the list and the passes after it until the
// next move (main-thread time); the median frame of each glide, and the longest of all.
struct GlideFrames
{
    double medianMs = 0;
    double longestMs = 0;
};
GlideFrames evaluationGlide(int runs, FakeService &service, const QString &longContent, const char *what)
{
    QJsonArray list;
    for (int i = 0; i < 60; ++i) {
        const QString content = i == 1 && !longContent.isEmpty()
                                    ? longContent
                                    : QStringLiteral("物流很快，付款及时，合作愉快，好评！第%1条").arg(i);
        list.append(QJsonObject{{QStringLiteral("headImagePath"), QString()},
                                {QStringLiteral("realName"), QStringLiteral("真名")},
                                {QStringLiteral("theName"), QStringLiteral("会员%1").arg(i)},
                                {QStringLiteral("loginCode"), QStringLiteral("A%1").arg(10000 + i)},
                                {QStringLiteral("datetime"), QStringLiteral("1797211812345")},
                                {QStringLiteral("theContent"), content}});
    }
    service.setJsonReply(QStringLiteral("tuOrderEvaluationList.tuhtml"),
                         QJsonDocument(QJsonObject{{QStringLiteral("result"), QStringLiteral("success")},
                                                   {QStringLiteral("info"), QString()},
                                                   {QStringLiteral("pageNumber"), 1},
                                                   {QStringLiteral("totalPage"), 1},
                                                   {QStringLiteral("orderEvaluationList"), list}})
                             .toJson(QJsonDocument::Compact));
    auto *screen = new OrderEvaluationListVC;
    screen->setMemberId(QStringLiteral("M5"));
    screen->setIsEvaluated(true);
    OrderDivisionForPayoutListModel order;
    order.tableId = QStringLiteral("OD5");
    order.memberId = QStringLiteral("M5");
    screen->setOrderDetailModel(order);
    screen->setOrderType(QStringLiteral("payout"));
    Window *window = nullptr;
    const int before = service.requestCount();
    showInWindow(screen, window);
    service.waitForRequests(before + 1);
    TableView *table = screen->evaluationListTableView();
    if (!QTest::qWaitFor([&] { return table->maximumContentOffset() > 3000; }, 20000))
        qFatal("%s: the evaluations did not arrive", what);
    QWidget *viewport = table->viewport();
    QWindow *handle = viewport->window()->windowHandle();
    // Inside the long evaluation's text, else among the short ones.
    const double startOffset = longContent.isEmpty() ? 300 : 5000;
    DragScrollable::setGlidesEnabled(true);
    std::vector<double> medians;
    double longest = 0;
    for (int run = 0; run < runs + 1; ++run) { // the first for warm-up
        table->setContentOffset(QPointF(0, startOffset));
        QApplication::processEvents();
        const QPoint from = viewport->mapTo(viewport->window(), QPoint(viewport->width() / 2, 450));
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(handle, from - QPoint(0, 20 * i), 8); // 2.5 points a millisecond
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(0, 100), 1);
        std::vector<double> frames;
        double frame = -1;
        QElapsedTimer limit;
        limit.start();
        // One pass more after the glide ends, for its last repaint.
        for (bool gliding = true; (gliding || table->isGliding()) && limit.elapsed() < 10000;) {
            gliding = table->isGliding();
            const double offset = table->contentOffset().y();
            const double start = threadMs();
            QApplication::processEvents();
            const double spent = threadMs() - start;
            if (table->contentOffset().y() != offset) {
                if (frame >= 0)
                    frames.push_back(frame);
                frame = spent;
            } else if (frame >= 0) {
                frame += spent;
            }
        }
        if (frame >= 0)
            frames.push_back(frame);
        if (frames.size() < 5)
            qFatal("%s: the flick did not glide", what);
        if (run == 0)
            continue;
        longest = std::max(longest, *std::max_element(frames.begin(), frames.end()));
        std::sort(frames.begin(), frames.end());
        medians.push_back(frames.at(frames.size() / 2));
    }
    std::printf("  %s: glides of %.0f px from offset %.0f (list %.0f px)\n", what,
                table->contentOffset().y() - startOffset, startOffset, table->maximumContentOffset());
    DragScrollable::setGlidesEnabled(false);
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::sort(medians.begin(), medians.end());
    return {medians.at(medians.size() / 2), longest};
}

void row(const char *what, double a, double b, double goal)
{
    std::printf("  %-50s %9.3f ms %9.3f ms %7.2fx  (goal %.1fx: %s)\n", what, a, b, b / a, goal,
                BenchGoal::verdict(b / a <= goal));
}

// The bubble's own share: the order chat opened with one message of 100,000 characters
// (words; Chinese), from its page's arrival to the painted screen, against one QTextLayout
// of the same text at the bubble's width (goal: at most 1.5 times); and opened with one of
// 1,000,000 characters that a bubble cannot show whole (marks that take no width, emoji,
// line breaks, combining marks), main-thread CPU time (goal: within 1 s) and how far the
// resident memory rose above where it was (goal: within 50 MB).
long residentKb()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void chatOpenedWithLongMessages(FakeService &service, int runs)
{
    const auto words = [](int run) {
        QString out;
        out.reserve(100000);
        for (int i = 0; out.size() < 100000; ++i)
            out += i % 7 == 6 ? QChar(u' ') : QChar(u'a' + (i * 3 + run) % 26);
        return out;
    };
    const auto chinese = [](int run) {
        QString out;
        out.reserve(100000);
        for (int i = 0; out.size() < 100000; ++i)
            out += i % 40 == 39 ? QChar(0xFF0C) : QChar(0x4E00 + (i * 7 + run) % 3000);
        return out;
    };
    std::printf("the chat opened with one long message, median of %d runs (main-thread CPU time)\n",
                std::max(3, runs / 2));
    std::printf("  %-50s %12s %12s %8s\n", "", "QTextLayout", "chat", "ratio");
    for (const auto &[what, make] : {std::pair<const char *, std::function<QString(int)>>{"100,000 chars of words", words},
                                     {"100,000 Chinese chars", chinese}}) {
        std::vector<QString> texts;
        for (int i = 0; i < std::max(3, runs / 2); ++i)
            texts.push_back(make(i));
        int width = 0;
        const double open = openChatMs(service, texts, width);
        const double layout = textLayoutMs(texts, width);
        row(what, layout, open, 1.5);
    }
    std::printf("  %-50s %12s %12s\n", "1,000,000 chars a bubble cannot show whole", "CPU", "RSS rise");
    QString emoji;
    emoji.reserve(2000000);
    for (int i = 0; i < 1000000; ++i)
        emoji += QStringLiteral("\U0001F600");
    const std::pair<const char *, QString> kinds[] = {
        {"U+2066", QString(1000000, QChar(0x2066))},
        {"U+2069", QString(1000000, QChar(0x2069))},
        {"U+200B", QString(1000000, QChar(0x200B))},
        {"emoji", emoji},
        {"line breaks", QString(1000000, QChar(u'\n'))},
        {"combining marks", QStringLiteral("a") + QString(999999, QChar(0x0301))},
    };
    for (const auto &[what, body] : kinds) {
        const long before = residentKb();
        int width = 0;
        const double ms = openChatMs(service, {body}, width);
        const long rise = peakResidentKb() - before;
        std::printf("  %-50s %9.1f ms %9.1f MB  (goal 1000 ms, 50 MB: %s)\n", what, ms, rise / 1024.0,
                    BenchGoal::verdict(ms <= 1000 && rise <= 50 * 1024));
    }
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 7;

    labelMs(2, 1000, 1); // warm-up: fonts and caches
    const double elided = elidedTextMs(runs, 100000);
    const double oneLine = labelMs(runs, 100000, 1);
    const double twoLines = labelMs(runs, 100000, 2);
    const double oneLineShort = labelMs(runs * 5, 1000, 1);
    const double twoLinesShort = labelMs(runs * 5, 1000, 2);

    FakeService service;
    if (!service.start())
        qFatal("fake service did not start");
    Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service.baseUrl());
    service.setJsonReply(QStringLiteral("tuOrderMessageList.tuhtml"), R"({"result":"success","orderMessageList":[]})");
    SoundPlayer::sharedPlayer()->setMuted(true);
    Member member;
    member.memberId = QStringLiteral("4711");
    MemberManager::shareInstance()->setMember(member);
    Screen::mainScreen()->show();

    const auto shortBubble = [](int i) { return QStringLiteral("好的，明天见 %1").arg(i); };
    const auto longBubble = [](int i) { return text(5000, QChar(u'A' + i % 26)) + QString::number(i); };
    std::printf("dragged screens (%d px in %d steps):\n", kDragPixels, kDragSteps);
    chatMs(2, service, shortBubble, "warm-up");
    const double bubblesShort = chatMs(runs, service, shortBubble, "chat, short bubbles");
    const double bubblesLong = chatMs(runs, service, longBubble, "chat, 5 KB bubbles");

    // One message of a million characters among short ones, in the middle of the list.
    const QString million = millionCharacterWords(99);
    const auto oneMillion = [&](int i) { return i == 20 ? million : QStringLiteral("好的，明天见 %1").arg(i); };
    const double bubbleMillion = chatMs(runs, service, oneMillion, "chat, one 1,000,000-char bubble");

    std::vector<QString> openTexts;
    for (int i = 0; i < std::max(3, runs / 2); ++i)
        openTexts.push_back(millionCharacterWords(i));
    int bubbleTextWidth = 0;
    const double openMillion = openChatMs(service, openTexts, bubbleTextWidth);
    const double layoutMillion = textLayoutMs(openTexts, bubbleTextWidth);

    const auto shortName = [](int i) { return QStringLiteral("会员%1").arg(i); };
    const auto longName = [](int i) { return text(2000, QChar(u'A' + i % 26)) + QString::number(i); };
    const double rowsShort = teamMs(runs, service, shortName, "team, short names");
    const double rowsLong = teamMs(runs, service, longName, "team, 2 KB names");

    std::printf("glides (a flick over the evaluations):\n");
    const GlideFrames ordinaryGlide = evaluationGlide(runs, service, QString(), "evaluations, short ones");
    const GlideFrames longGlide = evaluationGlide(
        runs, service, longText(QStringLiteral("发货很快，包装完好。the payment came on time "), 100000),
        "evaluations, one of 100,000 chars");

    std::printf("text at any length, median of %d runs (label: new text, layout and paint, one repaint; "
                "lists: main-thread time of one dragged screen)\n",
                runs);
    std::printf("  %-50s %12s %12s %8s\n", "", "baseline", "measured", "ratio");
    row("100,000 chars, one line, against elidedText", elided, oneLine, 2.0);
    row("100,000 chars, two-line limit, against elidedText", elided, twoLines, 2.0);
    row("one line, 1,000 against 100,000 chars", oneLineShort, oneLine, 100.0);
    row("two-line limit, 1,000 against 100,000 chars", twoLinesShort, twoLines, 100.0);
    row("chat screen dragged, 5 KB bubbles against short", bubblesShort, bubblesLong, 1.3);
    row("team screen dragged, 2 KB names against short", rowsShort, rowsLong, 1.3);
    row("chat opened, 1,000,000 chars against QTextLayout", layoutMillion, openMillion, 1.5);
    row("glide frame, 100,000-char evaluation against short", ordinaryGlide.medianMs, longGlide.medianMs, 2.0);
    std::printf("  %-50s %9.3f ms %9.3f ms  (goal %.1f ms: %s)\n",
                "longest glide frame, short and 100,000-char", ordinaryGlide.longestMs, longGlide.longestMs,
                1000.0 / 60,
                BenchGoal::verdict(std::max(ordinaryGlide.longestMs, longGlide.longestMs) <= 1000.0 / 60));
    std::printf("  %-50s %9.3f ms (QTextLayout at %d px; a short-bubble screen above: %.3f ms)\n",
                "chat screen dragged with a 1,000,000-char bubble", bubbleMillion, bubbleTextWidth, bubblesShort);
    chatOpenedWithLongMessages(service, runs);
    MemberManager::shareInstance()->setMember(nullptr);
    return 0;
}
