/*
 * Tests the verification-code countdown button, the friend's-phone screen that drives it, and the
 * country/area list screen, using the World fixture's service and controllable clock. init builds
 * a fresh World with a plain root screen and pushes an InviteFriendPhoneNumberVC, whose callback
 * records handed-back values in m_handedBack; cleanup drops the World again. Each test stages
 * replies per endpoint with m_world->reply before the tap that triggers a request, then checks the
 * recorded request fields. The countdown tests use stand-alone buttons and fire their timer by
 * hand instead of waiting, and post application notifications to simulate going to the background
 * and coming back.
 */
#include "InviteFixture.h"
#include "TestRegistry.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/TableViewIndexBar.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "security/AccentButton.h"
#include "security/CountryList.h"
#include "security/InviteFriendPhoneAreaListVC.h"
#include "security/InviteFriendPhoneNumberVC.h"
#include "security/PhoneAreaTableCell.h"
#include "security/VerificationCodeButton.h"

#include <QLabel>
#include <QSignalSpy>

using namespace SecurityFixture;
using namespace InviteFixture;

namespace {
// Endpoint names, used both to stage replies and to look up recorded requests.
const QString kGetCode = QStringLiteral("tuIdentifyingCodeGet.tuhtml");
const QString kCheckCode = QStringLiteral("tuCheckICodeForPhoneNumber.tuhtml");
const QString kCountries = QStringLiteral("tCountryList.thtml");
// The button's idle title, expected whenever a countdown has ended or never started.
const QString kIdle = QStringLiteral("获取验证码");

// Builds one country group: each row maps to tableId, theName and theAreaCode, and
// QStringList::value gives an empty string for a missing entry, so a short row still yields all
// three keys.
QJsonObject group(const QString &letter, const QList<QStringList> &rows)
{
    QJsonArray list;
    for (const QStringList &row : rows)
        list.append(QJsonObject{{QStringLiteral("tableId"), row.value(0)},
                                {QStringLiteral("theName"), row.value(1)},
                                {QStringLiteral("theAreaCode"), row.value(2)}});
    QJsonObject map{{QStringLiteral("countryList"), list}};
    // A null letter leaves theFirstLetter out entirely, which is how the group without a letter is
    // produced.
    if (!letter.isNull())
        map.insert(QStringLiteral("theFirstLetter"), letter);
    return map;
}

QJsonObject countries(const QJsonArray &groups)
{
    // Wraps the groups in a success reply under countryInfo.
    QJsonObject reply = success();
    reply.insert(QStringLiteral("countryInfo"), groups);
    return reply;
}

QJsonObject sampleCountries()
{
    // Five groups in this order: X with two countries, A with one, X again with one, a group with
    // no letter, and an empty Z; the tests rely on this order, the repeated X and the row counts
    // 2, 1, 1, 1, 0.
    return countries({group(QStringLiteral("X"), {{QStringLiteral("12"), QStringLiteral("香港"), QStringLiteral("+852")},
                                                  {QStringLiteral("13"), QStringLiteral("新加坡"), QStringLiteral("+65")}}),
                      group(QStringLiteral("A"), {{QStringLiteral("1"), QStringLiteral("澳门"), QStringLiteral("+853")}}),
                      group(QStringLiteral("X"), {{QStringLiteral("20"), QStringLiteral("匈牙利"), QStringLiteral("+36")}}),
                      group(QString(), {{QStringLiteral("99"), QStringLiteral("无字母"), QStringLiteral("+0")}}),
                      group(QStringLiteral("Z"), {})});
}

void post(const char *name)
{
    // Posts the named notification on the default center, which the countdown button listens to.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(name));
}
} // namespace

class PhoneAndCountdownTest : public QObject
{
    Q_OBJECT
private:
    // Rebuilt in every init; resetting it in cleanup tears down the stack and its screens.
    std::unique_ptr<World> m_world;
    // QPointer turns null if the screen object is deleted, so later checks cannot reach a dangling
    // pointer.
    QPointer<InviteFriendPhoneNumberVC> m_screen;
    // Cleared in init, so each test sees only what its own actions handed back.
    QStringList m_handedBack;

    VerificationCodeButton *codeButton() const { return m_screen->theVerificationCodeButton(); }
    TextField *phone() const { return m_screen->thePhoneNumberTextField(); }
    TextField *code() const { return m_screen->theVerificationCodeTextField(); }

    // Fires the button's running timer n times.
    static void tick(VerificationCodeButton *button, int n = 1)
    {
        // Stops early once theTimer() is null, so asking for more ticks than remain leaves the
        // button idle instead of dereferencing a missing timer.
        for (int i = 0; i < n && button->theTimer(); ++i)
            button->theTimer()->fire();
    }

    // Counts the valid Timer children, which shows whether a restart or a trip to the background
    // leaves exactly one running timer, or none once idle.
    static int liveTimers(VerificationCodeButton *button)
    {
        int live = 0;
        for (Timer *timer : button->findChildren<Timer *>())
            live += timer->isValid() ? 1 : 0;
        return live;
    }

    // The selection callback appends each chosen area to *chosen; loadViewIfNeeded starts the
    // country request, so the reply must be staged before this is called.
    InviteFriendPhoneAreaListVC *openAreaList(QList<CountryList> *chosen)
    {
        auto *list = new InviteFriendPhoneAreaListVC;
        list->setPhoneAreaBlock([chosen](const CountryList &area) { *chosen << area; });
        m_world->stack->pushViewController(list, false);
        list->loadViewIfNeeded();
        return list;
    }

private Q_SLOTS:
    // Shows the main screen once, so widgets can take focus and receive mouse events.
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_world = std::make_unique<World>();
        // A root screen under the phone screen, so popping anything still leaves a screen on top
        // to compare against.
        m_world->showInStack(new ViewController);
        m_handedBack.clear();
        m_screen = new InviteFriendPhoneNumberVC([this](const QString &value) { m_handedBack << value; });
        m_world->stack->pushViewController(m_screen, false);
        m_screen->loadViewIfNeeded();
    }
    void cleanup() { m_world.reset(); }

    // ---- the countdown ----

    void aCountdownRunsDownToIdle()
    {
        // Trace for 30: it shows "30 s"; 20 ticks give "10 s"; one more gives "09 s", zero-padded
        // to two digits; 8 more give "01 s"; the next tick reaches idle, so a start of N takes N
        // ticks to become tappable again.
        VerificationCodeButton button;
        button.startWithTime(30);
        QCOMPARE(button.text(), QStringLiteral("30 s"));
        QVERIFY(!button.isUserInteractionEnabled());
        // While counting, the border is grey; at idle both the title and the border switch to the
        // accent colour.
        QCOMPARE(button.borderColor(), QColor(185, 185, 185));
        tick(&button, 20);
        QCOMPARE(button.text(), QStringLiteral("10 s"));
        tick(&button, 1);
        QCOMPARE(button.text(), QStringLiteral("09 s"));
        tick(&button, 8);
        QCOMPARE(button.text(), QStringLiteral("01 s"));
        QVERIFY(!button.isUserInteractionEnabled());
        tick(&button, 1);
        QCOMPARE(button.text(), kIdle);
        QVERIFY(button.isUserInteractionEnabled());
        QCOMPARE(button.titleColor(), QColor(255, 110, 82));
        QCOMPARE(button.borderColor(), QColor(255, 110, 82));
        QCOMPARE(liveTimers(&button), 0);
    }

    void zeroIsIdleAtOnce()
    {
        VerificationCodeButton button;
        button.setText(QStringLiteral("x"));
        // Zero skips the count altogether: the old text is replaced by the idle title and no timer
        // is created.
        button.startWithTime(0);
        QCOMPARE(button.text(), kIdle);
        QVERIFY(button.isUserInteractionEnabled());
        QCOMPARE(liveTimers(&button), 0);
    }

    void aRestartKeepsOneTimer()
    {
        VerificationCodeButton button;
        button.startWithTime(30);
        tick(&button, 5);
        // A restart in mid-count replaces the running timer rather than adding a second one, and
        // counting resumes from the new value, 12 then 11.
        button.startWithTime(12);
        QCOMPARE(button.text(), QStringLiteral("12 s"));
        QCOMPARE(liveTimers(&button), 1);
        tick(&button, 1);
        QCOMPARE(button.text(), QStringLiteral("11 s"));
    }

    void theCountRefusesTapsWhateverTheEnabledFlag()
    {
        VerificationCodeButton button;
        button.resize(80, 30);
        button.setEnabled(true);
        // Counting clicks shows that a real tap gets through once the countdown has ended.
        QSignalSpy clicks(&button, &QPushButton::clicked);
        button.startWithTime(30);
        // Taps during the count are blocked by WA_TransparentForMouseEvents, which startWithTime
        // sets and idle clears, so an enable flag set from outside has no effect.
        button.setEnabled(true); // the owner's typing
        QVERIFY(button.testAttribute(Qt::WA_TransparentForMouseEvents));
        tick(&button, 30);
        QVERIFY(!button.testAttribute(Qt::WA_TransparentForMouseEvents));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
    }

    void timeAwayIsSubtracted_data()
    {
        // Each value is in seconds except the marker -10900, which the test body turns into 10900
        // ms.
        QTest::addColumn<qint64>("awaySeconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("10 s of 20") << qint64(10) << QStringLiteral("10 s");
        // 10.9 s away subtracts only whole seconds, 10, leaving "10 s" of the 20.
        QTest::newRow("10.9 s counts 10") << qint64(-10900) << QStringLiteral("10 s"); // ms, see below
        QTest::newRow("exactly all") << qint64(20) << kIdle;
        QTest::newRow("longer away") << qint64(600) << kIdle;
        // A clock set back gives negative elapsed time, and nothing is subtracted.
        QTest::newRow("clock set back") << qint64(-3600) << QStringLiteral("20 s");
    }
    void timeAwayIsSubtracted()
    {
        QFETCH(qint64, awaySeconds);
        QFETCH(QString, shown);
        VerificationCodeButton button;
        // theTimeOut counts the seconds still to show after the current one: a start of 21
        // displays "21 s" and leaves 20.
        button.startWithTime(21); // shows 21 s; 20 still to show
        QCOMPARE(button.theTimeOut(), 20);
        // Going to the background stops the timer, freezes the text and stores an entry under the
        // button's key in user defaults.
        post(Application::DidEnterBackgroundNotification);
        QCOMPARE(liveTimers(&button), 0);
        QCOMPARE(button.text(), QStringLiteral("21 s"));
        QVERIFY(UserDefaults::standardUserDefaults().hasKey(QStringLiteral("VerificationCodeButton")));
        if (awaySeconds == -10900)
            m_world->env->advanceMSecs(10900);
        else
            m_world->env->advanceSeconds(awaySeconds);
        // Activation subtracts the whole seconds spent away from theTimeOut: 20 − 10 shows "10 s",
        // while 20 or more away reaches idle with no timer left.
        post(Application::DidBecomeActiveNotification);
        QCOMPARE(button.text(), shown);
        QCOMPARE(liveTimers(&button), shown == kIdle ? 0 : 1);
        // The entry is spent: a second activation goes on from the seconds left, less nothing.
        const qint64 left = button.theTimeOut();
        m_world->env->advanceSeconds(5);
        post(Application::DidBecomeActiveNotification);
        QCOMPARE(button.text(), left > 0 ? QStringLiteral("%1 s").arg(left, 2, 10, QLatin1Char('0')) : kIdle);
    }

    void anActivationWithoutItsOwnEntrySubtractsNothing()
    {
        // An old entry left by an earlier button or run.
        UserDefaults::standardUserDefaults().setObject(Clock::now().addSecs(-7200),
                                                      QStringLiteral("VerificationCodeButton"));
        VerificationCodeButton button;
        button.startWithTime(21);
        post(Application::DidBecomeActiveNotification);
        // This button never went to the background, so activation just shows its theTimeOut of 20
        // and ignores the old entry.
        QCOMPARE(button.text(), QStringLiteral("20 s"));
        VerificationCodeButton idle;
        // A button that never started is still reset to the idle title and made tappable by an
        // activation.
        idle.setText(QStringLiteral("x"));
        post(Application::DidBecomeActiveNotification);
        QCOMPARE(idle.text(), kIdle);
        QVERIFY(idle.isUserInteractionEnabled());
    }

    // ---- the friend's phone ----

    void opensWithTheMainlandAndBothButtonsDisabled()
    {
        // The label wraps the name and the code in Unicode bidi isolates (U+2068 … U+2069),
        // separated by a space; the default area code is +86.
        QCOMPARE(m_screen->theAreaLabel()->text(), QStringLiteral("\u2068中国大陆\u2069 \u2068+86\u2069"));
        QCOMPARE(m_screen->theAreaCode(), QStringLiteral("+86"));
        // The code button starts disabled with a grey border because the phone field is empty.
        QVERIFY(!codeButton()->isEnabled());
        QCOMPARE(codeButton()->text(), kIdle);
        QCOMPARE(codeButton()->borderColor(), QColor(185, 185, 185));
        QVERIFY(!m_screen->theConfirmButton()->isEnabled());
    }

    void thePhoneFieldDrivesTheCodeButton()
    {
        phone()->setFocus();
        // One digit enables the code button with the accent border; deleting it again disables it
        // and turns it grey.
        QTest::keyClick(phone(), '1');
        QVERIFY(codeButton()->isEnabled());
        QCOMPARE(codeButton()->borderColor(), QColor(255, 110, 82));
        QTest::keyClick(phone(), Qt::Key_Backspace);
        QVERIFY(!codeButton()->isEnabled());
        QCOMPARE(codeButton()->borderColor(), QColor(185, 185, 185));
    }

    void bothRequestsAsTheServiceReceivesThem()
    {
        // The strings passed to success are what the screen shows in its HUD.
        m_world->reply(kGetCode, success(QStringLiteral("验证码已发送")));
        m_world->reply(kCheckCode, success(QStringLiteral("验证成功")));
        typeInto(phone(), QStringLiteral("138 1234-5678"));
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        // The tap starts a 30 s countdown at once, without waiting for the reply.
        QCOMPARE(codeButton()->text(), QStringLiteral("30 s"));
        // The code request runs without a loading HUD.
        QVERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        QVERIFY(m_world->service->waitForRequests(1));
        const RecordedRequest get = m_world->service->requestsTo(kGetCode).value(0);
        QCOMPARE(get.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160406"));
        QCOMPARE(get.field(QStringLiteral("p1")), QStringLiteral("138 1234-5678"));
        // The code request carries only the phone number, exactly as typed including the space and
        // hyphen; no area code is sent.
        QVERIFY(!get.hasField(QStringLiteral("p2")));
        // getCodeModel is filled only when the reply arrives, hence the retrying check.
        QTRY_VERIFY(m_screen->getCodeModel().has_value());

        typeInto(code(), QStringLiteral("0427"));
        // Confirm is enabled only with both a phone number and a code typed.
        QVERIFY(m_screen->theConfirmButton()->isEnabled());
        QTest::mouseClick(m_screen->theConfirmButton(), Qt::LeftButton);
        QVERIFY(m_world->service->waitForRequests(2));
        const RecordedRequest check = m_world->service->requestsTo(kCheckCode).value(0);
        QCOMPARE(check.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160406"));
        // The check request sends the area code in p1, the phone as typed in p2, and the code in
        // p3.
        QCOMPARE(check.field(QStringLiteral("p1")), QStringLiteral("+86"));
        QCOMPARE(check.field(QStringLiteral("p2")), QStringLiteral("138 1234-5678"));
        QCOMPARE(check.field(QStringLiteral("p3")), QStringLiteral("0427"));
        // The handed-back value is the area code, a space, then the phone number.
        QTRY_COMPARE(m_handedBack, QStringList{QStringLiteral("+86 138 1234-5678")});
        QVERIFY(shownHudWithText(QStringLiteral("验证成功")));
        // On success the message is shown and the screen leaves the top of the stack.
        QTRY_VERIFY(m_world->stack->topViewController() != m_screen);
    }

    void anotherAreaIsSentAndHandedBack()
    {
        m_world->reply(kCountries, sampleCountries());
        m_world->reply(kCheckCode, success());
        // The area button pushes the area list; tapping row 0 picks the first country of the
        // sample, area code +852, and pops back to the phone screen.
        QTest::mouseClick(m_screen->theNextAreaListButton(), Qt::LeftButton);
        auto *list = m_world->top<InviteFriendPhoneAreaListVC>();
        QVERIFY(list);
        QTRY_COMPARE(list->sectionTitleArray().size(), 5);
        QVERIFY(tapRow(list->phoneAreaTableView(), 0));
        QTRY_COMPARE(m_world->stack->topViewController(), m_screen.data());
        QCOMPARE(m_screen->theAreaLabel()->text(), QStringLiteral("\u2068香港\u2069 \u2068+852\u2069"));

        typeInto(phone(), QStringLiteral("91234567"));
        typeInto(code(), QStringLiteral("1"));
        QTest::mouseClick(m_screen->theConfirmButton(), Qt::LeftButton);
        // The chosen area code replaces +86 in both the handed-back value and the check request's
        // p1.
        QTRY_COMPARE(m_handedBack, QStringList{QStringLiteral("+852 91234567")});
        QCOMPARE(m_world->service->requestsTo(kCheckCode).value(0).field(QStringLiteral("p1")), QStringLiteral("+852"));
    }

    void aFailedCodeRequestKeepsTheCountdown()
    {
        // A refused code request shows the service's message for 3 s, but the countdown started by
        // the tap keeps running.
        m_world->reply(kGetCode, failure(QStringLiteral("发送过于频繁")));
        typeInto(phone(), QStringLiteral("13812345678"));
        QTest::mouseClick(codeButton(), Qt::LeftButton);
        QTRY_VERIFY(shownHudWithText(QStringLiteral("发送过于频繁")));
        QCOMPARE(hudSeconds(QStringLiteral("发送过于频繁")), 3);
        QCOMPARE(codeButton()->text(), QStringLiteral("30 s"));
        QVERIFY(codeButton()->theTimer());
    }

    void aWrongCodeKeepsTheScreen()
    {
        // A wrong code shows the message but keeps the screen on top, hands nothing back and keeps
        // the typed code.
        m_world->reply(kCheckCode, failure(QStringLiteral("验证码错误")));
        typeInto(phone(), QStringLiteral("13812345678"));
        typeInto(code(), QStringLiteral("9999"));
        QTest::mouseClick(m_screen->theConfirmButton(), Qt::LeftButton);
        QTRY_VERIFY(shownHudWithText(QStringLiteral("验证码错误")));
        QCOMPARE(m_world->stack->topViewController(), m_screen.data());
        QVERIFY(m_handedBack.isEmpty());
        QCOMPARE(code()->text(), QStringLiteral("9999"));
    }

    // ---- the area list ----

    void groupsInReplyOrderWithARepeatedLetter()
    {
        // Sections follow the reply order without sorting or merging: the repeated X stays two
        // sections, and the empty Z stays as a section with no rows.
        m_world->reply(kCountries, sampleCountries());
        QList<CountryList> chosen;
        InviteFriendPhoneAreaListVC *list = openAreaList(&chosen);
        TableView *table = list->phoneAreaTableView();
        // The group without a letter keeps its place and its countries, under an empty title.
        QTRY_COMPARE(list->sectionTitleArray(),
                     (QStringList{QStringLiteral("X"), QStringLiteral("A"), QStringLiteral("X"), QString(),
                                  QStringLiteral("Z")}));
        // The country request carries its interfaceVersion field.
        QCOMPARE(m_world->service->requestsTo(kCountries).value(0).field(QStringLiteral("interfaceVersion")),
                 QStringLiteral("20160406"));
        QCOMPARE(table->numberOfSections(), 5);
        QCOMPARE(table->numberOfRowsInSection(0), 2);
        QCOMPARE(table->numberOfRowsInSection(2), 1);
        QCOMPARE(table->numberOfRowsInSection(3), 1);
        QCOMPARE(table->numberOfRowsInSection(4), 0);
        QCOMPARE(list->titleForHeaderInSection(table, 3), QString());
        QCOMPARE(list->sectionIndexTitlesForTableView(table), list->sectionTitleArray());
        // With two X titles, the lookup returns the index passed in (2), not the first X at 0.
        QCOMPARE(list->sectionForSectionIndexTitle(table, QStringLiteral("X"), 2), 2);
        auto *cell = qobject_cast<PhoneAreaTableCell *>(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(1, 0)));
        QCOMPARE(cell->areaLabel()->text(), QStringLiteral("新加坡"));
        QCOMPARE(cell->codeLabel()->text(), QStringLiteral("+65"));
        // The country list loads without a loading HUD.
        QVERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        // The section header's letter label is found by its object name.
        auto *header = table->headerViewForSection(2)->findChild<QLabel *>(QStringLiteral("sectionLetterLabel"));
        QCOMPARE(header->text(), QStringLiteral("X"));

        // The index bar lists the letters as they came; an empty group's letter is harmless.
        auto *index = table->findChild<TableViewIndexBar *>();
        QVERIFY(index);
        QCOMPARE(index->titles(), list->sectionTitleArray());
        // Touching the empty section 4, then the unlettered section 3, then the second X must work
        // without fault, and the last touch scrolls section 2's header to the top or above.
        emit index->titleTouched(4);
        emit index->titleTouched(3);
        emit index->titleTouched(2);
        QVERIFY(table->contentOffset().y() <= table->rectForHeaderInSection(2).top());

        QVERIFY(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 2)));
        auto *unlettered =
            qobject_cast<PhoneAreaTableCell *>(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 3)));
        QVERIFY(unlettered);
        QCOMPARE(unlettered->areaLabel()->text(), QStringLiteral("无字母"));
        // Tapping a row hands back the whole CountryList entry (name, area code and tableId) once,
        // then the list pops itself.
        QTest::mouseClick(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 2)), Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().theName, QStringLiteral("匈牙利"));
        QCOMPARE(chosen.first().theAreaCode, QStringLiteral("+36"));
        QCOMPARE(chosen.first().tableId, QStringLiteral("20"));
        // The callback is cleared after use, so a second tap cannot hand back another area.
        QVERIFY(!list->hasPhoneAreaBlock());
        QTRY_VERIFY(m_world->stack->topViewController() != list);
    }

    void aRowWithoutACallbackJustCloses()
    {
        m_world->reply(kCountries, sampleCountries());
        // Pushed without a callback, the list still loads and a tap still pops it.
        auto *list = new InviteFriendPhoneAreaListVC;
        m_world->stack->pushViewController(list, false);
        list->loadViewIfNeeded();
        // numberOfRows sums all sections: 2 + 1 + 1 + 1 + 0 = 5.
        QTRY_COMPARE(list->phoneAreaTableView()->numberOfRows(), 5);
        QVERIFY(tapRow(list->phoneAreaTableView(), 0));
        QTRY_COMPARE(m_world->stack->topViewController(), m_screen.data());
    }

    // The first open fetches the list and caches it; a later open within the hour reuses the cache
    // even though a different reply is staged.
    void theReplyIsCachedForAnHour()
    {
        m_world->reply(kCountries, sampleCountries());
        QList<CountryList> chosen;
        InviteFriendPhoneAreaListVC *first = openAreaList(&chosen);
        QTRY_COMPARE(first->sectionTitleArray().size(), 5);
        m_world->stack->popViewControllerAnimated(false);
        QCOMPARE(m_world->service->requestCount(kCountries), 1);

        m_world->reply(kCountries, countries({group(QStringLiteral("B"), {})}));
        // 3599 s later the cache is still used; after 3599 + 2 = 3601 s it has expired and the new
        // single-group reply is fetched, so the request count rises to 2.
        m_world->env->advanceSeconds(3599);
        InviteFriendPhoneAreaListVC *second = openAreaList(&chosen);
        // Answered inside the start, before the screen's loading step returned.
        QCOMPARE(second->sectionTitleArray().size(), 5);
        QVERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        // Waiting for all transfers to end means any stray request would already be counted.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(kCountries), 1);
        m_world->stack->popViewControllerAnimated(false);

        m_world->env->advanceSeconds(2);
        InviteFriendPhoneAreaListVC *third = openAreaList(&chosen);
        QTRY_COMPARE(third->sectionTitleArray(), QStringList{QStringLiteral("B")});
        QCOMPARE(m_world->service->requestCount(kCountries), 2);
    }

    void repliesWithoutAList_data()
    {
        // Every case ends with an empty table and its placeholder; what differs is whether an
        // error HUD appears.
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("shown"); // an error HUD, or null for the placeholder alone
        // A missing countryInfo shows only the placeholder, wrong types show a data error, and a
        // refusal shows the service's own message.
        QTest::newRow("no countryInfo") << success() << QString();
        QJsonObject text = success();
        text.insert(QStringLiteral("countryInfo"), QStringLiteral("A"));
        QTest::newRow("countryInfo as text") << text << QStringLiteral("数据错误");
        QTest::newRow("a group's list as an object")
            << countries({QJsonObject{{QStringLiteral("theFirstLetter"), QStringLiteral("A")},
                                      {QStringLiteral("countryList"), QJsonObject{}}}})
            << QStringLiteral("数据错误");
        QTest::newRow("refused") << failure(QStringLiteral("服务维护中")) << QStringLiteral("服务维护中");
    }
    void repliesWithoutAList()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, shown);
        m_world->reply(kCountries, reply);
        QList<CountryList> chosen;
        InviteFriendPhoneAreaListVC *list = openAreaList(&chosen);
        // The loading HUD must be gone before any other HUD check.
        QTRY_VERIFY(!shownHudWithText(QStringLiteral("加载中...")));
        if (!shown.isNull()) {
            QVERIFY(shownHudWithText(shown));
            // Error HUDs on this screen stay for 3 s.
            QCOMPARE(hudSeconds(shown), 3);
        }
        QCOMPARE(list->phoneAreaTableView()->numberOfRows(), 0);
        QVERIFY(list->phoneAreaTableView()->isEmptyPlaceholderShown());
        QCOMPARE(list->phoneAreaTableView()->emptyPlaceholder()->title(), QStringLiteral("您的国家地区还空着"));
    }
};

// Adds the class to the test registry; the moc include supplies the Q_OBJECT code for a class
// declared in a .cpp file.
REGISTER_TEST(PhoneAndCountdownTest);
#include "PhoneAndCountdownTest.moc"
