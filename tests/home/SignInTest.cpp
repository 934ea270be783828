/*
 * Tests the sign-in screen, SignInVC: how it builds a month grid, how the calendar cells look, the
 * header and rule texts, and how the sign-in and reward buttons follow the list, check-in and
 * reward replies. init gives each test a fresh Stage, whose fake service answers the three request
 * paths, and logs a member in. cleanup deletes reward cards, ends the session and restores the C
 * locale. Each helper that opens the screen scripts the list reply before it creates the screen,
 * so the screen's first request finds that reply. Tests then wait with QTRY for the loading HUD to
 * go before they check the result.
 */
#include "ApplicationTestSupport.h"
#include "LogLines.h"
#include "TestRegistry.h"

#include "home/CMCalendarButton.h"
#include "home/CMCalendarCollectionCell.h"
#include "home/CMDateModel.h"
#include "home/ReceiveSuccessAlertView.h"
#include "home/SignInHeaderView.h"
#include "home/SignInVC.h"
#include "login/ImageButton.h"
#include "platform/Clock.h"
#include "platform/CollectionView.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "ui/ScaledImageView.h"

#include <QLabel>
#include <QPushButton>

using namespace ApplicationTestSupport;
using HomeTestSupport::failure;
using HomeTestSupport::json;
using HomeTestSupport::logIn;
using HomeTestSupport::shownHudWithText;

namespace {

// The three paths the fake service answers; requestCount and requestsTo are keyed by these
// strings.
const QString kListPath = QStringLiteral("tuCheckInHistoryListForMe.tuhtml");
const QString kAddPath = QStringLiteral("tuCheckInHistoryAdd.tuhtml");
const QString kRewardPath = QStringLiteral("tuCheckInRewardGet.tuhtml");

// Midnight of the given date in Clock's time zone, so the reference date does not depend on the
// host's zone.
QDateTime day(int year, int month, int dayOfMonth)
{
    return QDate(year, month, dayOfMonth).startOfDay(Clock::timeZone());
}

// The theDay texts of entries from index from onward, stopping at the end of the list; with 42
// entries, from 40 and count 5 give only 2 texts.
QStringList texts(const QList<std::shared_ptr<CMDateModel>> &entries, int from, int count)
{
    QStringList list;
    for (int i = from; i < from + count && i < entries.size(); ++i)
        list << entries[i]->theDay;
    return list;
}

// Decimal strings from first to last inclusive; empty when first is greater than last.
QStringList numbers(int first, int last)
{
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << QString::number(i);
    return list;
}

// A successful list reply. The default date is 14 December 2026, so day 14 is "today" in the
// screen tests. The check-in path is answered with the same shape.
QJsonObject listReply(const QJsonArray &days, int needed, int tickets, int isCanGet, bool checkedToday,
                      int year = 2026, int month = 12, int dayOfMonth = 14)
{
    return {{"result", "success"},
            {"info", ""},
            {"checkInHistoryList", days},
            {"theCheckInTimesForMonth", needed},
            {"theTicketCount", tickets},
            {"isCanGet", isCanGet},
            {"isCheckedToday", checkedToday},
            {"theYear", year},
            {"theMonth", month},
            {"theDay", dayOfMonth}};
}

CMCalendarCollectionCell *calendarCell(SignInVC *screen, int index)
{
    // Item index in section 0; qobject_cast yields null if that cell is not a
    // CMCalendarCollectionCell.
    return qobject_cast<CMCalendarCollectionCell *>(
        screen->calendarCollectionView()->cellForItemAtIndexPath(IndexPath{0, index}));
}

// The index of the shown month's day in the day list.
int indexOfDay(SignInVC *screen, int dayOfMonth)
{
    const auto entries = screen->dateSource();
    // The search starts at 7 to pass the row of weekday titles; monthBF 1 limits it to the shown
    // month, so leading and trailing days with the same number are skipped.
    for (int i = 7; i < entries.size(); ++i) {
        if (entries[i]->monthBF == 1 && entries[i]->theDay == QString::number(dayOfMonth))
            return i;
    }
    return -1;
}

bool takesTouches(QWidget *button)
{
    // A widget counts as taking touches unless WA_TransparentForMouseEvents is set on it.
    return !button->testAttribute(Qt::WA_TransparentForMouseEvents);
}

ReceiveSuccessAlertView *shownRewardCard()
{
    // Reward cards are children of the main screen, not of the stage window tree; hidden cards are
    // passed over, and the result is null when none is visible.
    for (auto *card : Screen::mainScreen()->findChildren<ReceiveSuccessAlertView *>()) {
        if (card->isVisible())
            return card;
    }
    return nullptr;
}

} // namespace

// Each private slot is run by QtTest between init and cleanup; the _data slots feed rows to the
// slot of the same name.
class SignInTest : public QObject
{
    Q_OBJECT
private:
    // Rebuilt in every init. QPointer drops to null if the navigation controller is deleted along
    // with the stage.
    std::unique_ptr<Stage> m_stage;
    QPointer<NavigationController> m_navigation;

    // Owned by the stage, so it is valid only between init and cleanup.
    FakeService *service() const { return m_stage->service(); }

    // The screen pushed and its list loaded.
    SignInVC *showSignIn(const QJsonObject &reply)
    {
        service()->setJsonReply(kListPath, json(reply));
        auto *screen = new SignInVC;
        m_navigation = new NavigationController(screen);
        // Nothing here waits for the reply; callers wait with QTRY for the loading HUD to go.
        m_stage->window->setRootViewController(m_navigation);
        return screen;
    }

private Q_SLOTS:
    void init()
    {
        // A new stage per test keeps request counts and scripted replies from leaking between
        // tests; QVERIFY ends the test if the stage is not ready.
        m_stage = std::make_unique<Stage>();
        QVERIFY(m_stage->ready());
        logIn(memberWith(12500, 3680.5, 920.25, 12));
    }
    void cleanup()
    {
        // Cards are deleted by hand because the stage does not own them; a visible card left over
        // would satisfy shownRewardCard in a later test.
        for (auto *card : Screen::mainScreen()->findChildren<ReceiveSuccessAlertView *>())
            delete card;
        m_stage.reset();
        HomeTestSupport::resetSession();
        // Undoes the German default set by monthsUnderAMondayFirstLocale.
        QLocale::setDefault(QLocale::c());
    }

    // The calendar

    void monthsUnderAMondayFirstLocale_data()
    {
        QTest::addColumn<QDateTime>("reference");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("height");
        // Entry counts are 7 titles plus leading days, the month and trailing days: 7+0+28+0=35,
        // 7+6+31+5=49, 7+1+29+5=42. The expected heights grow by 49 per row of seven: 247, 296,
        // 345.
        QTest::newRow("February 2015") << day(2015, 2, 10) << 35 << QStringList() << QStringList() << 247;
        QTest::newRow("August 2015") << day(2015, 8, 10) << 49 << numbers(26, 31) << numbers(1, 5) << 345;
        QTest::newRow("February 2016") << day(2016, 2, 10) << 42 << QStringList{"31"} << numbers(1, 5) << 296;
    }
    void monthsUnderAMondayFirstLocale()
    {
        QFETCH(QDateTime, reference);
        QFETCH(int, count);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, height);
        // The German locale starts weeks on Monday; the checks below show the grid still starts on
        // Sunday (日).
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(QLocale().firstDayOfWeek(), Qt::Monday);
        const DiagnosticsShown shown;
        // QtTest fails the row if an expected message is not emitted, so each empty side must log
        // its line.
        if (before.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, "上月：日期信息无");
        if (after.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, "下月：日期信息无");
        // An empty list of checked-in days, so no entry may be marked.
        const SignInVC::Month month = SignInVC::buildMonth(reference, {});
        QCOMPARE(month.entries.size(), count);
        QCOMPARE(texts(month.entries, 0, 7), (QStringList{"日", "一", "二", "三", "四", "五", "六"}));
        QCOMPARE(texts(month.entries, 7, int(before.size())), before);
        const int days = QDate(reference.date().year(), reference.date().month(), 1).daysInMonth();
        QCOMPARE(texts(month.entries, 7 + int(before.size()), days), numbers(1, days));
        QCOMPARE(texts(month.entries, count - int(after.size()), int(after.size())), after);
        for (int i = 0; i < count; ++i) {
            // 0 for the titles and leading days, 1 for the shown month, 2 for trailing days; for
            // August 2015 that is indices 0–12, 13–43 and 44–48.
            const quint64 expected = i < 7 + before.size() ? 0 : i < 7 + before.size() + days ? 1 : 2;
            QCOMPARE(month.entries[i]->monthBF, expected);
            QVERIFY(!month.entries[i]->selected);
        }
        // current is the reference date's entry, day 10.
        QCOMPARE(month.current->theDay, QStringLiteral("10"));
        QVERIFY(month.current->isCurrentDay);
        QCOMPARE(SignInVC::calendarHeightForEntries(count), height);
    }

    void checkedInDaysMarkTheShownMonthOnly()
    {
        // August 2015 ends on a Monday: the next month's 3 is on the grid too.
        const SignInVC::Month month = SignInVC::buildMonth(day(2015, 8, 10), {"3", "3", "40", "x", "0", "-3"});
        // Only day 3 of the shown month is marked; the duplicate "3" marks it once, "40", "x", "0"
        // and "-3" mark nothing, and the trailing 3 stays unmarked.
        for (const auto &entry : month.entries)
            QCOMPARE(entry->isSign, entry->monthBF == 1 && entry->theDay == QLatin1String("3"));
    }

    void calendarOnScreen()
    {
        SignInVC *screen = showSignIn(listReply({3, "3", 40, "x", QJsonValue()}, 20, 5, 0, false));
        // The HUD going away means the list reply has been applied.
        QTRY_VERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        // December 2026: the 1st is a Tuesday, the 31st a Thursday.
        QCOMPARE(screen->dateSource().size(), 42);
        // 42 entries make six rows, the same 296 height that buildMonth's rows give for February
        // 2016.
        QCOMPARE(screen->calendarCollectionView()->height(), 296);
        QCOMPARE(screen->calendarCollectionView()->width(), 345);
        // Index 0 is the first weekday title, drawn with state 0.
        CMCalendarCollectionCell *title = calendarCell(screen, 0);
        QCOMPARE(title->calendarButton()->title(), QStringLiteral("日"));
        QCOMPARE(title->calendarButton()->theState(), quint64(0));
        // A checked-in day of the shown month has state 2 and shows the arrow image.
        CMCalendarButton *three = calendarCell(screen, indexOfDay(screen, 3))->calendarButton();
        QCOMPARE(three->theState(), quint64(2));
        QVERIFY(three->arrowImageView()->isVisibleTo(three));
        // Today, taken from the reply's date, not yet checked in: title 今天, state 1, orange text.
        CMCalendarButton *today = calendarCell(screen, indexOfDay(screen, 14))->calendarButton();
        QCOMPARE(today->title(), QStringLiteral("今天"));
        QCOMPARE(today->theState(), quint64(1));
        QCOMPARE(today->titleColor(), QColor(255, 77, 33));
        // A day of the next month is a bare grey number, never marked.
        CMCalendarButton *nextThree = calendarCell(screen, 41)->calendarButton();
        QCOMPARE(nextThree->title(), QStringLiteral("2"));
        QCOMPARE(nextThree->backgroundColor().alpha(), 0);
        QVERIFY(!nextThree->arrowImageView()->isVisibleTo(nextThree));
        // No entry takes a tap.
        for (int index : {0, indexOfDay(screen, 5), indexOfDay(screen, 3)}) {
            CMCalendarCollectionCell *cell = calendarCell(screen, index);
            const quint64 before = cell->calendarButton()->theState();
            QTest::mouseClick(cell, Qt::LeftButton);
            QCOMPARE(cell->calendarButton()->theState(), before);
            QVERIFY(!cell->dateModel()->selected);
        }
        // The header counts every element that the list carried.
        QCOMPARE(screen->headerView()->topTitleLabel()->text(), QStringLiteral("已累计签到4天"));

        // Checked in: "今天" in white on orange.
        service()->setJsonReply(kAddPath, json(listReply({3, 14}, 20, 5, 0, true)));
        // Waiting for the selected button shows the check-in reply has been applied.
        QTest::mouseClick(screen->signInButton(), Qt::LeftButton);
        QTRY_VERIFY(screen->signInButton()->isSelected());
        // The cell is looked up again after the reply rather than reusing the earlier pointer.
        today = calendarCell(screen, indexOfDay(screen, 14))->calendarButton();
        QCOMPARE(today->title(), QStringLiteral("今天"));
        QCOMPARE(today->theState(), quint64(2));
        QCOMPARE(today->titleColor(), QColor(Qt::white));
    }

    // The screen

    void loadStateUntilTheListArrives()
    {
        // The scripted reply lets the checks below run before the list is in; QTRY later waits for
        // it.
        service()->setReply(kListPath, ScriptedReply(200, json(listReply({1}, 20, 5, 1, false)), "application/json",
                                                     300));
        auto *screen = new SignInVC;
        // This navigation controller is not kept in m_navigation.
        m_stage->window->setRootViewController(new NavigationController(screen));
        QVERIFY(shownHudWithText(QStringLiteral("加载中...")));
        // While loading, the sign-in button is selected and takes no touches, but the reward
        // button does take touches.
        QVERIFY(screen->signInButton()->isSelected());
        QVERIFY(!takesTouches(screen->signInButton()));
        QVERIFY(takesTouches(screen->receiveButton()));
        // Before any reply, the header and the rule line show zeros.
        QCOMPARE(screen->headerView()->monthLabel()->text(), QStringLiteral("0"));
        QCOMPARE(screen->headerView()->topTitleLabel()->text(), QStringLiteral("已累计签到0天"));
        QCOMPARE(screen->headerView()->bottomTitleLabel()->text(), QStringLiteral("还差0天就可以获得0张分享劵了！"));
        QCOMPARE(screen->theExplainLabel()->text(), QStringLiteral("一个月内累计签到0次，即可获得分享劵0张"));
        // The device's month, today marked.
        QCOMPARE(screen->currentDateModel()->theDay, QString::number(Clock::now().date().day()));
        QTRY_COMPARE(service()->requestCount(kListPath), 1);
        QTRY_VERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        QVERIFY(!screen->signInButton()->isSelected());
        QVERIFY(takesTouches(screen->signInButton()));
        // The rule line takes 20 from theCheckInTimesForMonth and 5 from theTicketCount.
        QCOMPARE(screen->theExplainLabel()->text(), QStringLiteral("一个月内累计签到20次，即可获得分享劵5张"));
    }

    void headerTexts_data()
    {
        QTest::addColumn<int>("needed");
        QTest::addColumn<int>("done");
        QTest::addColumn<QString>("bottom");
        // Reaching or passing the needed count offers the reward; 19 of 20 shows 20-19=1 day left.
        QTest::newRow("20 of 20") << 20 << 20 << QStringLiteral("您可以领取5张分享劵了！");
        QTest::newRow("25 of 20") << 20 << 25 << QStringLiteral("您可以领取5张分享劵了！");
        QTest::newRow("19 of 20") << 20 << 19 << QStringLiteral("还差1天就可以获得5张分享劵了！");
    }
    void headerTexts()
    {
        QFETCH(int, needed);
        QFETCH(int, done);
        QFETCH(QString, bottom);
        SignInHeaderView header;
        // Arguments are needed days, days done, tickets (5) and the month label (12).
        header.updateContentValueWith(needed, done, 5, 12);
        QCOMPARE(header.monthLabel()->text(), QStringLiteral("12"));
        QCOMPARE(header.topTitleLabel()->text(), QStringLiteral("已累计签到%1天").arg(done));
        QCOMPARE(header.bottomTitleLabel()->text(), bottom);
    }

    void listReplyButtons_data()
    {
        QTest::addColumn<QJsonArray>("days");
        QTest::addColumn<bool>("checkedToday");
        QTest::addColumn<int>("isCanGet");
        QTest::addColumn<bool>("signInSelected");
        QTest::addColumn<QString>("receiveImage"); // empty: selected
        QTest::addColumn<bool>("receiveTouches");
        // The sign-in button is selected when isCheckedToday is true or day 14 is in the list.
        // isCanGet 0 shows the disabled image and 1 the normal award image; 2 selects the button
        // and blocks touches. The other values, 3 and -1, show the disabled image yet take
        // touches.
        QTest::newRow("not yet, not reachable") << QJsonArray{1} << false << 0 << false
                                                << QStringLiteral("home_signin_disable") << false;
        QTest::newRow("checked today") << QJsonArray{1} << true << 1 << true << QStringLiteral("home_getaward_normal")
                                       << true;
        QTest::newRow("today in the list") << QJsonArray{14} << false << 2 << true << QString() << false;
        QTest::newRow("unknown reward state 3") << QJsonArray{} << false << 3 << false
                                                << QStringLiteral("home_signin_disable") << true;
        QTest::newRow("unknown reward state -1") << QJsonArray{} << false << -1 << false
                                                 << QStringLiteral("home_signin_disable") << true;
    }
    void listReplyButtons()
    {
        QFETCH(QJsonArray, days);
        QFETCH(bool, checkedToday);
        QFETCH(int, isCanGet);
        QFETCH(bool, signInSelected);
        QFETCH(QString, receiveImage);
        QFETCH(bool, receiveTouches);
        SignInVC *screen = showSignIn(listReply(days, 20, 5, isCanGet, checkedToday));
        QTRY_VERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        QCOMPARE(screen->signInButton()->isSelected(), signInSelected);
        // The sign-in button takes touches exactly when it is not selected.
        QCOMPARE(takesTouches(screen->signInButton()), !signInSelected);
        ImageButton *receive = screen->receiveButton();
        QCOMPARE(receive->isSelected(), receiveImage.isEmpty());
        if (!receiveImage.isEmpty())
            QCOMPARE(receive->image(), Images::named(receiveImage));
        QCOMPARE(takesTouches(receive), receiveTouches);
    }

    void checkInReplies_data()
    {
        QTest::addColumn<bool>("checkedToday");
        QTest::addColumn<bool>("selected");
        QTest::newRow("checked in") << true << true;
        QTest::newRow("not checked in") << false << false;
    }
    void checkInReplies()
    {
        QFETCH(bool, checkedToday);
        QFETCH(bool, selected);
        SignInVC *screen = showSignIn(listReply({1, 2}, 20, 5, 0, false));
        QTRY_VERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        // The check-in reply replaces the list: four entries, 3 needed, 9 tickets, isCanGet 1.
        // Since 4 ≥ 3, the bottom line offers 9 tickets.
        service()->setJsonReply(kAddPath, json(listReply({1, 2, 14, 14}, 3, 9, 1, checkedToday)));
        QTest::mouseClick(screen->signInButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->headerView()->topTitleLabel()->text(), QStringLiteral("已累计签到4天"));
        // After a check-in, the button and today's mark follow isCheckedToday alone; the two 14
        // entries do not select the button.
        QCOMPARE(screen->signInButton()->isSelected(), selected);
        QCOMPARE(screen->currentDateModel()->isSign, selected);
        QCOMPARE(screen->theExplainLabel()->text(), QStringLiteral("一个月内累计签到3次，即可获得分享劵9张"));
        QCOMPARE(screen->headerView()->bottomTitleLabel()->text(), QStringLiteral("您可以领取9张分享劵了！"));
        QCOMPARE(screen->receiveButton()->image(), Images::named(QStringLiteral("home_getaward_normal")));
        QCOMPARE(screen->dateSource().size(), 42);
        // A check-in leaves the member's ticket count untouched.
        QCOMPARE(MemberManager::shareInstance()->member()->tTicket, 12);
    }

    void failedCheckInChangesNothing()
    {
        SignInVC *screen = showSignIn(listReply({1, 2}, 20, 5, 0, false));
        QTRY_VERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        // A failed check-in shows the server's info in the HUD and keeps the first list's state,
        // two days.
        service()->setJsonReply(kAddPath, failure(QStringLiteral("今天已签到")));
        QTest::mouseClick(screen->signInButton(), Qt::LeftButton);
        QTRY_VERIFY(shownHudWithText(QStringLiteral("今天已签到")));
        QVERIFY(!screen->signInButton()->isSelected());
        QCOMPARE(screen->headerView()->topTitleLabel()->text(), QStringLiteral("已累计签到2天"));
    }

    void reward_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("granted");
        QTest::addColumn<int>("after");
        // 12+5=17. Near the top, 2147483640+100 is expected to stop at 2147483647 rather than
        // wrap.
        QTest::newRow("12 + 5") << 12 << 5 << 17;
        QTest::newRow("near the limit") << 2147483640 << 100 << 2147483647;
    }
    void reward()
    {
        QFETCH(int, held);
        QFETCH(int, granted);
        QFETCH(int, after);
        // Set before the screen exists, so the reward adds to this count.
        MemberManager::shareInstance()->member()->tTicket = held;
        SignInVC *screen = showSignIn(listReply({1}, 20, 5, 1, false));
        QTRY_VERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        service()->setJsonReply(kRewardPath,
                                json({{"result", "success"}, {"info", "领取成功"}, {"ticketCount", granted}}));
        QTest::mouseClick(screen->receiveButton(), Qt::LeftButton);
        QTRY_VERIFY(shownRewardCard());
        ReceiveSuccessAlertView *card = shownRewardCard();
        QCOMPARE(card->shareCouponsLabel()->text(), QStringLiteral("分享劵+%1").arg(granted));
        // The card is placed on the stage window, not inside the screen.
        QCOMPARE(card->parentWidget(), static_cast<QWidget *>(m_stage->window.get()));
        // On a 375-by-667 window the content is inset 55 on each side (width 265), 203 high and
        // centred: y = (667-203)/2 = 232.
        QCOMPARE(card->theContentView()->geometry(), QRect(55, (667 - 203) / 2, 375 - 110, 203));
        QCOMPARE(MemberManager::shareInstance()->member()->tTicket, after);
        // Once the reward is taken, the reward button is selected and blocks touches.
        QVERIFY(screen->receiveButton()->isSelected());
        QVERIFY(!takesTouches(screen->receiveButton()));
        // The header and the rule line stay.
        QCOMPARE(screen->headerView()->topTitleLabel()->text(), QStringLiteral("已累计签到1天"));
        // Taps on the dimmed area do nothing; "知道了" removes the card at once.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(10, 10));
        // The tap outside the content leaves the card shown.
        QVERIFY(card->isVisible());
        QTest::mouseClick(card->theCloseButton(), Qt::LeftButton);
        // After 知道了, no visible card remains.
        QVERIFY(!shownRewardCard());
    }

    void rewardWithoutAMemberWritesNothing()
    {
        SignInVC *screen = showSignIn(listReply({1}, 20, 5, 1, false));
        QTRY_VERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        service()->setJsonReply(kRewardPath, json({{"result", "success"}, {"info", ""}, {"ticketCount", 5}}));
        QTest::mouseClick(screen->receiveButton(), Qt::LeftButton);
        // The session ends right after the tap, so the reward reply finds no member; the card
        // still shows and no member is recreated.
        HomeTestSupport::resetSession();
        QTRY_VERIFY(shownRewardCard());
        QVERIFY(!MemberManager::shareInstance()->member());
    }

    void formsOfTheThreeRequests()
    {
        SignInVC *screen = showSignIn(listReply({1}, 20, 5, 1, false));
        QTRY_VERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        // Both replies are scripted first so that each tap is answered.
        service()->setJsonReply(kAddPath, json(listReply({1}, 20, 5, 1, true)));
        service()->setJsonReply(kRewardPath, json({{"result", "success"}, {"info", ""}, {"ticketCount", 5}}));
        QTest::mouseClick(screen->signInButton(), Qt::LeftButton);
        QTRY_COMPARE(service()->requestCount(kAddPath), 1);
        // The reward button takes touches once the check-in's reply is in, not when it is asked.
        QTRY_VERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        QTest::mouseClick(screen->receiveButton(), Qt::LeftButton);
        QTRY_COMPARE(service()->requestCount(kRewardPath), 1);
        // The interfaceVersion expected for each path. Every request must also leave out p1 and
        // carry the logged-in member's id.
        const QList<QPair<QString, QString>> versions{
            {kListPath, "20160301"}, {kAddPath, "20160301"}, {kRewardPath, "20160226"}};
        for (const auto &[path, version] : versions) {
            // The first request recorded for each path is the one checked.
            const RecordedRequest request = service()->requestsTo(path).first();
            QCOMPARE(request.field(QStringLiteral("interfaceVersion")), version);
            QVERIFY(!request.hasField(QStringLiteral("p1")));
            QCOMPARE(request.field(QStringLiteral("memberId")), QStringLiteral("10086"));
        }
    }

    void badListReplies_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("month");
        // Without theYear, and with day 0, the reply date is ignored and the device's month is
        // kept. Month 13 becomes January, with day 3 as today. A string where the list should be
        // is reported as 数据错误.
        QJsonObject noDate = listReply({5}, 20, 5, 0, false);
        noDate.remove(QStringLiteral("theYear"));
        QTest::newRow("no year: the device's month") << noDate << QString() << 12;
        QTest::newRow("day 0: the device's month") << listReply({5}, 20, 5, 0, false, 2015, 8, 0) << QString() << 12;
        QTest::newRow("month 13 rolls over") << listReply({5}, 20, 5, 0, false, 2015, 13, 3) << QString() << 1;
        QJsonObject noList = listReply({}, 20, 5, 0, false);
        noList.insert(QStringLiteral("checkInHistoryList"), QStringLiteral("1,2,3"));
        QTest::newRow("list no list") << noList << QStringLiteral("数据错误") << 12;
    }
    void badListReplies()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, error);
        QFETCH(int, month);
        SignInVC *screen = showSignIn(reply);
        // Only the error row checks the HUD and the header; the rows with a null error go straight
        // to the grid checks.
        if (!error.isNull()) {
            // The rows stay as they were: the device's month, nothing checked in.
            QTRY_VERIFY(shownHudWithText(error));
            QCOMPARE(screen->headerView()->topTitleLabel()->text(), QStringLiteral("已累计签到0天"));
        }
        QTRY_VERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        QVERIFY(screen->currentDateModel());
        const auto entries = screen->dateSource();
        // Counts shown-month entries; December and January both give 31.
        const int days = int(std::count_if(entries.cbegin(), entries.cend(),
                                           [](const auto &e) { return e->monthBF == 1; }));
        // December of the fixed clock, or January after a month 13.
        QCOMPARE(days, 31);
        // The fixed clock is in December, so rows expecting 12 compare against Clock::now and the
        // rollover row expects 1.
        QCOMPARE(month == 12 ? Clock::now().date().month() : 1, month);
        QCOMPARE(screen->currentDateModel()->theDay,
                 month == 12 ? QString::number(Clock::now().date().day()) : QStringLiteral("3"));
    }

    // A list that fails claims no check-in: the button shows "签到" and takes no touches.
    void aFailedListClaimsNoCheckIn_data()
    {
        // Raw bytes, so that a failure body can be scripted as well as JSON.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");
        QJsonObject noList = listReply({}, 20, 5, 0, false);
        noList.insert(QStringLiteral("checkInHistoryList"), QStringLiteral("1,2,3"));
        QTest::newRow("refused") << failure(QStringLiteral("系统繁忙")) << QStringLiteral("系统繁忙");
        QTest::newRow("list no list") << json(noList) << QStringLiteral("数据错误");
    }
    void aFailedListClaimsNoCheckIn()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        // The same steps as showSignIn, but with a raw reply.
        service()->setJsonReply(kListPath, reply);
        auto *screen = new SignInVC;
        m_navigation = new NavigationController(screen);
        m_stage->window->setRootViewController(m_navigation);
        QTRY_VERIFY(shownHudWithText(error));
        // Unlike the loading state, the button is no longer selected, yet it still blocks touches.
        QVERIFY(!screen->signInButton()->isSelected());
        QVERIFY(!takesTouches(screen->signInButton()));
    }

    void reopeningStartsFromTheLoadState()
    {
        // The first screen's list has been applied before the second screen is pushed.
        SignInVC *screen = showSignIn(listReply({1}, 20, 5, 1, false));
        QTRY_VERIFY(!screen->signInButton()->isSelected());
        auto *again = new SignInVC;
        m_navigation->pushViewController(again, false);
        // A second screen on the same stack starts in its own loading state, with zeros in the
        // header, and sends its own list request, making two in all.
        QVERIFY(again->signInButton()->isSelected());
        QCOMPARE(again->headerView()->topTitleLabel()->text(), QStringLiteral("已累计签到0天"));
        QTRY_COMPARE(service()->requestCount(kListPath), 2);
    }
};

// Registers the test class with the runner; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
REGISTER_TEST(SignInTest);
#include "SignInTest.moc"
