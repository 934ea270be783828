/*
 * Tests the lucky-draw screen against a fake service. Each test scripts replies for the count and
 * draw paths, pushes a LuckyController onto a new navigation stack in a new key window, and then
 * checks labels, button state, the logged-in member's ticket count and the prize card. init builds
 * a Fixture and logs in a sample member before every test. cleanup drops the fixture and restores
 * the default screen size, so deviceTable's size changes do not reach later tests. Rich-text
 * labels are parsed back through a QTextDocument, so tests compare the text, weight, size and
 * colour of each run rather than raw HTML.
 */
#include "HomeTestSupport.h"
#include "TestRegistry.h"

#include "home/HomeLuckyAlertView.h"
#include "home/LuckyAlertContentView.h"
#include "home/LuckyController.h"
#include "home/LuckyDrawCountForMeModel.h"
#include "home/LuckyRecordListController.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "shell/BaseNavigationController.h"

#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>

using namespace HomeTestSupport;

namespace {
// Request path for the draw-count call; used both to script its reply and to look up the requests
// recorded for it.
const QString kCountPath = QStringLiteral("tuLuckyDrawCountForMe.tuhtml");
// Request path for the draw itself; aDrawShowsTheCardAndWritesTheTickets reads its
// interfaceVersion field from the recorded request.
const QString kDrawPath = QStringLiteral("tuLuckyDrawAdd.tuhtml");
// Colour of the number in the chance line; chanceLine keeps only runs whose colour equals this
// exactly.
const QColor kChance(234, 255, 0);

// One formatted fragment of a label's rich text, as QTextDocument splits it wherever the character
// format changes.
struct DrawRun
{
    QString text;
    bool bold;
    int pixelSize;
    // An invalid QColor when the fragment sets no foreground brush, so an uncoloured run never
    // matches kChance.
    QColor colour;
};

// Rebuilds the label's HTML in a document whose default font is the label's own, so a run that
// sets no size reports the label's pixel size. Walks every block and fragment in order. For
// example, markup with a bold "0" followed by " 张" yields two runs.
QList<DrawRun> drawRunsOf(const QLabel *label)
{
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setHtml(label->text());
    QList<DrawRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Counts any weight at or above QFont::Bold as bold, so heavier weights pass too.
            runs.append({it.fragment().text(), format.fontWeight() >= QFont::Bold, format.font().pixelSize(),
                         format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor()});
        }
    }
    return runs;
}

// The chance line as plain text and its coloured part.
QPair<QString, QString> chanceLine(const QLabel *label)
{
    QString all;
    QString coloured;
    for (const DrawRun &run : drawRunsOf(label)) {
        all += run.text;
        // For example, for a count of 12 the label yields {"您有12次抽奖机会", "12"}, because only the
        // number carries kChance.
        if (run.colour == kChance)
            coloured += run.text;
    }
    return {all, coloured};
}

// Returns the first visible alert card under the main screen, or nullptr. A card that is hidden
// but not yet deleted does not count, so tests can see it gone at once after confirming.
HomeLuckyAlertView *shownCard()
{
    for (HomeLuckyAlertView *card : Screen::mainScreen()->findChildren<HomeLuckyAlertView *>()) {
        if (card->isVisible())
            return card;
    }
    return nullptr;
}
} // namespace

class LuckyTest : public QObject
{
    Q_OBJECT
private:
    // Owns the fake service and login state for one test; it is recreated in init and reset in
    // cleanup.
    std::unique_ptr<Fixture> m_fixture;
    // QPointer, so it reads null rather than dangling if the stack is deleted.
    QPointer<NavigationController> m_stack;

    FakeService *service() const { return m_fixture->service.get(); }

    // Builds a new stack rooted at a bare ViewController, shows it in a new key window, and pushes
    // the lucky screen without animation. The tests check the waiting state immediately
    // afterwards, before the scripted count reply can arrive.
    LuckyController *showLucky()
    {
        m_stack = new BaseNavigationController(new ViewController);
        auto *window = new Window;
        window->setRootViewController(m_stack);
        window->makeKeyAndVisible();
        auto *lucky = new LuckyController;
        m_stack->pushViewController(lucky, false);
        return lucky;
    }
    // Wraps the given fields in the fake service's success envelope.
    QByteArray count(const QJsonObject &fields) { return success(fields); }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        // Stops the test here if the fake service did not start; nothing after it could get
        // replies.
        QVERIFY(m_fixture->started);
        // failedDrawChangesNothing and the draw rows without a usable total rely on this member
        // holding 6 tickets.
        logIn(sampleMember());
    }
    void cleanup()
    {
        m_fixture.reset();
        // Restores the size that deviceTable may have changed.
        Screen::mainScreen()->setScreenSize(QSize(Screen::kDefaultWidth, Screen::kDefaultHeight));
    }

    // Each row gives the count reply, the expected title, the chance line, its coloured part and
    // whether the draw button is enabled. Negative counts show as 0 and disable the button. With
    // no fields the title falls back to 10 and 4 before the reply, and to 0 and 0 after it.
    void chanceLineFollowsTheCount_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("coloured");
        QTest::addColumn<bool>("enabled");
        auto reply = [](int n) {
            return QJsonObject{{QStringLiteral("luckyDrawCount"), n},
                               {QStringLiteral("continuousCount"), 10},
                               {QStringLiteral("theStar"), 4}};
        };
        QTest::newRow("none left") << reply(0) << "连续10次分享达到4星" << "您有0次抽奖机会" << "0" << false;
        QTest::newRow("negative") << reply(-1) << "连续10次分享达到4星" << "您有0次抽奖机会" << "0" << false;
        QTest::newRow("minus three") << reply(-3) << "连续10次分享达到4星" << "您有0次抽奖机会" << "0" << false;
        QTest::newRow("twelve") << reply(12) << "连续10次分享达到4星" << "您有12次抽奖机会" << "12" << true;
        QTest::newRow("no fields") << QJsonObject() << "连续0次分享达到0星" << "您有0次抽奖机会" << "0" << false;
    }
    void chanceLineFollowsTheCount()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, title);
        QFETCH(QString, line);
        QFETCH(QString, coloured);
        QFETCH(bool, enabled);
        service()->setJsonReply(kCountPath, count(reply));
        LuckyController *lucky = showLucky();
        // Waiting state until the reply.
        QCOMPARE(lucky->theTitleLabel()->text(), QStringLiteral("连续10次分享达到4星"));
        // Before the reply, the line reads zero chances with only "0" coloured.
        QCOMPARE(chanceLine(lucky->theOpportunityLabel()),
                 (QPair<QString, QString>{QStringLiteral("您有0次抽奖机会"), QStringLiteral("0")}));
        QVERIFY(!lucky->theLuckyButton()->isEnabled());
        // Exactly one count request is expected for a single showing of the screen.
        QTRY_COMPARE(service()->requestCount(kCountPath), 1);
        QTRY_COMPARE(chanceLine(lucky->theOpportunityLabel()), (QPair<QString, QString>{line, coloured}));
        QTRY_COMPARE(lucky->theTitleLabel()->text(), title);
        QCOMPARE(lucky->theSubTitleLabel()->text(), QStringLiteral("获得1次抽奖机会！"));
        QTRY_COMPARE(lucky->theLuckyButton()->isEnabled(), enabled);
        QVERIFY(FakeService::waitForTransfersToEnd());
        // Checked again after all transfers end, so a late reply cannot flip the button's state
        // unnoticed.
        QCOMPARE(lucky->theLuckyButton()->isEnabled(), enabled);
        // value(0) yields a default RecordedRequest when nothing was sent, so the comparison fails
        // instead of crashing.
        const RecordedRequest request = service()->requestsTo(kCountPath).value(0);
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160302"));
        // Every field sent must be one of these five; the failure message names the field that is
        // not.
        for (const auto &field : request.fields)
            QVERIFY2(QStringList({"interfaceVersion", "skey", "phoneType", "token", "memberId"}).contains(field.first),
                     qPrintable(field.first));
    }

    // A failure reply shows its message in a HUD, and the title and disabled button stay as they
    // were before the reply.
    void failedCountKeepsTheWaitingState()
    {
        service()->setJsonReply(kCountPath, failure(QStringLiteral("服务繁忙")));
        LuckyController *lucky = showLucky();
        QTRY_VERIFY(shownHudWithText(QStringLiteral("服务繁忙")));
        QCOMPARE(lucky->theTitleLabel()->text(), QStringLiteral("连续10次分享达到4星"));
        QVERIFY(!lucky->theLuckyButton()->isEnabled());
    }

    // Columns: the awards level, draws left, the totalTickets JSON value (null means the key is
    // left out), and the member's tickets afterwards. Levels 1 to 3 have their own names, while 0
    // and 7 both fall back to the participation prize. A numeric total, or the text "12", replaces
    // the count. Other text, an object or a missing key keeps the stored 6.
    void aDrawShowsTheCardAndWritesTheTickets_data()
    {
        QTest::addColumn<int>("awards");
        QTest::addColumn<QString>("levelText");
        QTest::addColumn<int>("left");
        QTest::addColumn<QJsonValue>("totalTickets");
        QTest::addColumn<int>("ticketsAfter");
        QTest::newRow("first prize, more tickets") << 1 << "恭喜您抽中了一等奖!" << 1 << QJsonValue(16) << 16;
        QTest::newRow("second prize, last draw") << 2 << "恭喜您抽中了二等奖!" << 0 << QJsonValue(9) << 9;
        QTest::newRow("third prize, fewer tickets") << 3 << "恭喜您抽中了三等奖!" << 1 << QJsonValue(2) << 2;
        QTest::newRow("zero: participation") << 0 << "恭喜您抽中了参与奖!" << 1 << QJsonValue(0) << 0;
        // QJsonValue() is Null, so the test omits the key instead of sending a null.
        QTest::newRow("seven: participation, no total") << 7 << "恭喜您抽中了参与奖!" << 1 << QJsonValue() << 6;
        // A total that is no number keeps the stored count.
        QTest::newRow("a text for the total") << 1 << "恭喜您抽中了一等奖!" << 1 << QJsonValue(QStringLiteral("many")) << 6;
        QTest::newRow("an object for the total") << 1 << "恭喜您抽中了一等奖!" << 1 << QJsonValue(QJsonObject{{"n", 3}})
                                                 << 6;
        QTest::newRow("a numeric text total") << 1 << "恭喜您抽中了一等奖!" << 1 << QJsonValue(QStringLiteral("12")) << 12;
    }
    void aDrawShowsTheCardAndWritesTheTickets()
    {
        QFETCH(int, awards);
        QFETCH(QString, levelText);
        QFETCH(int, left);
        QFETCH(QJsonValue, totalTickets);
        QFETCH(int, ticketsAfter);
        // A count of 2 makes the draw button clickable before the draw.
        service()->setJsonReply(kCountPath, count({{QStringLiteral("luckyDrawCount"), 2}}));
        QJsonObject draw{{QStringLiteral("awards"), awards},
                         {QStringLiteral("prize"), 0},
                         {QStringLiteral("luckydrawCount"), left}};
        // A null total means the reply carries no totalTickets key at all.
        if (!totalTickets.isNull())
            draw.insert(QStringLiteral("totalTickets"), totalTickets);
        service()->setJsonReply(kDrawPath, success(draw));
        LuckyController *lucky = showLucky();
        QTRY_VERIFY(lucky->theLuckyButton()->isEnabled());

        QTest::mouseClick(lucky->theLuckyButton(), Qt::LeftButton);
        QTRY_VERIFY(shownCard());
        HomeLuckyAlertView *card = shownCard();
        // The card is a child of the key window and covers all of it.
        QCOMPARE(card->parentWidget(), Screen::mainScreen()->keyWindow());
        QCOMPARE(card->geometry(), Screen::mainScreen()->keyWindow()->rect());
        LuckyAlertContentView *content = card->theContentView();
        QCOMPARE(content->theTitleLabel()->text(), levelText);
        QCOMPARE(content->theTipLabel()->text(), QStringLiteral("奖品已经放入您的账户"));
        // The prize 0: a bold 40-point "0", then " 张".
        const QList<DrawRun> runs = drawRunsOf(content->theTicketLabel());
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[0].text, QStringLiteral("0"));
        QVERIFY(runs[0].bold);
        QCOMPARE(runs[0].pixelSize, 40);
        QCOMPARE(runs[1].text, QStringLiteral(" 张"));
        QVERIFY(!runs[1].bold);
        // Chances and the member follow the reply while the card shows.
        QCOMPARE(lucky->theLuckyButton()->isEnabled(), left > 0);
        QCOMPARE(chanceLine(lucky->theOpportunityLabel()).first, QStringLiteral("您有%1次抽奖机会").arg(left));
        // Reads back what the draw reply wrote into the logged-in member.
        QCOMPARE(MemberManager::shareInstance()->member()->tTicket, ticketsAfter);
        QCOMPARE(service()->requestsTo(kDrawPath).value(0).field(QStringLiteral("interfaceVersion")),
                 QStringLiteral("20160302"));

        // Taps on the cover do nothing; "知道了" removes the card at once.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(5, 5));
        // Point (5, 5) lies on the cover outside the content frame, which starts 45 pixels in (see
        // deviceTable), and the card stays visible.
        QVERIFY(shownCard());
        // The card hides at once on confirm but may be deleted later, hence QTRY on the guard.
        QPointer<HomeLuckyAlertView> guard(card);
        QTest::mouseClick(content->theConfirmButton(), Qt::LeftButton);
        QVERIFY(!shownCard());
        QTRY_VERIFY(guard.isNull());
    }

    // Three draws on one screen; the draw reply is delayed 200 ms, so the login state can change
    // while a request is in flight. Each reply sets 2 draws left and a total of 40 tickets.
    void drawResultsOutsideTheSession()
    {
        service()->setJsonReply(kCountPath, count({{QStringLiteral("luckyDrawCount"), 3}}));
        ScriptedReply slow{200, success({{QStringLiteral("luckydrawCount"), 2}, {QStringLiteral("totalTickets"), 40}})};
        slow.delayMs = 200;
        service()->setReply(kDrawPath, slow);
        LuckyController *lucky = showLucky();
        QTRY_VERIFY(lucky->theLuckyButton()->isEnabled());

        // Another member logs in before the reply: the reply writes to nobody.
        QTest::mouseClick(lucky->theLuckyButton(), Qt::LeftButton);
        // A different memberId with 1 ticket; the test expects that ticket count to stay 1 after
        // the reply lands.
        Member other = sampleMember();
        other.memberId = QStringLiteral("20000");
        other.tTicket = 1;
        MemberManager::shareInstance()->setMember(other);
        QTRY_VERIFY(shownCard());
        QCOMPARE(MemberManager::shareInstance()->member()->tTicket, 1);
        QTest::mouseClick(shownCard()->theContentView()->theConfirmButton(), Qt::LeftButton);

        // No member at all: nothing is written and nothing breaks.
        MemberManager::shareInstance()->setMember(std::shared_ptr<Member>());
        // Two draws remain after the first reply, so the button is still enabled.
        QTest::mouseClick(lucky->theLuckyButton(), Qt::LeftButton);
        QTRY_VERIFY(shownCard());
        QVERIFY(!MemberManager::shareInstance()->member());
        QTest::mouseClick(shownCard()->theContentView()->theConfirmButton(), Qt::LeftButton);

        // The member leaves the screen before the reply: the tickets are still written.
        MemberManager::shareInstance()->setMember(sampleMember());
        QTest::mouseClick(lucky->theLuckyButton(), Qt::LeftButton);
        // Popping without animation deletes the controller before the delayed reply, which the
        // guard confirms. The ticket write still happens, but no card appears.
        QPointer<LuckyController> guard(lucky);
        m_stack->popViewControllerAnimated(false);
        QTRY_VERIFY(guard.isNull());
        QTRY_COMPARE(MemberManager::shareInstance()->member()->tTicket, 40);
        QVERIFY(!shownCard());
    }

    // A failed draw shows the message, shows no card, keeps the button enabled and leaves the
    // member's 6 tickets alone.
    void failedDrawChangesNothing()
    {
        service()->setJsonReply(kCountPath, count({{QStringLiteral("luckyDrawCount"), 2}}));
        service()->setJsonReply(kDrawPath, failure(QStringLiteral("抽奖次数不足")));
        LuckyController *lucky = showLucky();
        QTRY_VERIFY(lucky->theLuckyButton()->isEnabled());
        QTest::mouseClick(lucky->theLuckyButton(), Qt::LeftButton);
        QTRY_VERIFY(shownHudWithText(QStringLiteral("抽奖次数不足")));
        QVERIFY(!shownCard());
        QVERIFY(lucky->theLuckyButton()->isEnabled());
        QCOMPARE(MemberManager::shareInstance()->member()->tTicket, 6);
    }

    // The gift button's handler is called directly with a null sender and should push the record
    // list. Returning to the screen must not send a second count request.
    void giftButtonOpensTheRecords()
    {
        service()->setJsonReply(kCountPath, count({}));
        LuckyController *lucky = showLucky();
        QTRY_COMPARE(service()->requestCount(kCountPath), 1);
        auto *title = qobject_cast<QLabel *>(lucky->navigationItem()->titleView());
        QCOMPARE(title->text(), QStringLiteral("抽奖"));
        QCOMPARE(lucky->theRuleLabel()->text(), QStringLiteral("本次活动和奖品与Apple Inc.无关"));
        lucky->rightbarButtonItemOnclick(nullptr);
        QVERIFY(qobject_cast<LuckyRecordListController *>(m_stack->topViewController()));
        // Coming back does not ask for the count again.
        m_stack->popViewControllerAnimated(false);
        QTRY_VERIFY(lucky->isAppeared());
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(service()->requestCount(kCountPath), 1);
    }

    // Four screen sizes. The title font scales as width/320 × 20; for example, 375 wide gives
    // 23.4375. The card top scales as height/568 × 177; for example, 480 high gives about 149.58.
    // Button bottoms are fixed per row, not proportional. The 320 × 480 row uses the small
    // background but the 640x1136 button images.
    void deviceTable_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("disabled");
        QTest::addColumn<QSizeF>("buttonSize");
        QTest::addColumn<float>("buttonBottom");
        QTest::addColumn<double>("titleFont");
        QTest::addColumn<double>("cardTop");
        QTest::newRow("320 x 480") << QSize(320, 480) << "home_award_bg_640x960" << "home_award_btn_selected_640x1136"
                                   << "home_award_btn_640x1136" << QSizeF(203, 42) << 82.f << 20.0
                                   << 480 / 568.0 * 177;
        QTest::newRow("320 x 568") << QSize(320, 568) << "home_award_bg_640x1136" << "home_award_btn_selected_640x1136"
                                   << "home_award_btn_640x1136" << QSizeF(203, 42) << 115.f << 20.0 << 177.0;
        QTest::newRow("375 x 667") << QSize(375, 667) << "home_award_bg_750x1334" << "home_award_btn_selected_750x1334"
                                   << "home_award_btn_750x1334" << QSizeF(238, 50) << 135.f << 23.4375
                                   << 667 / 568.0 * 177;
        QTest::newRow("414 x 736") << QSize(414, 736) << "home_award_bg_1242x2208"
                                   << "home_award_btn_selected_1242x2208" << "home_award_btn_1242x2208"
                                   << QSizeF(263, 55) << 127.f << 414 / 320.0 * 20 << 736 / 568.0 * 177;
    }
    void deviceTable()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, background);
        QFETCH(QString, normal);
        QFETCH(QString, disabled);
        QFETCH(QSizeF, buttonSize);
        QFETCH(float, buttonBottom);
        QFETCH(double, titleFont);
        QFETCH(double, cardTop);
        // The size is set before the screen is built so its layout uses it.
        Screen::mainScreen()->setScreenSize(screen);
        service()->setJsonReply(kCountPath, count({}));
        LuckyController *lucky = showLucky();
        QCOMPARE(lucky->theBgImageName(), background);
        QCOMPARE(lucky->theLuckyButtonNormalImageName(), normal);
        QCOMPARE(lucky->theLuckyButtonDisableImageName(), disabled);
        QCOMPARE(lucky->theLuckyButtonSize(), buttonSize);
        QCOMPARE(lucky->theLuckyButtonBottom(), buttonBottom);
        QCOMPARE(lucky->theTitleFontSize(), titleFont);
        QCOMPARE(lucky->theSubTitleFontSize(), screen.width() / 320.0 * 18);
        // The button sits its distance above the bottom of the view, centred; the rule right below.
        const QRect button = lucky->theLuckyButton()->geometry();
        QCOMPARE(button.size(), buttonSize.toSize());
        // QRect::bottom() is top + height − 1, hence the +1 when measuring the gap to the view's
        // bottom.
        QCOMPARE(lucky->view()->height() - (button.bottom() + 1), qRound(buttonBottom));
        // left + right + 1 equals twice the centre. For example, width 320 with a 203 button: left
        // 58, right 260, sum 319, one off the width, which the tolerance of 1 allows for the
        // half-pixel.
        QVERIFY(qAbs((button.left() + button.right() + 1) - lucky->view()->width()) <= 1);
        // The rule label starts on the first row below the button.
        QCOMPARE(lucky->theRuleLabel()->geometry().top(), button.bottom() + 1);
        QVERIFY(!Images::named(background).isNull());
        QVERIFY(!Images::named(normal).isNull());
        QVERIFY(!Images::named(disabled).isNull());
        const QRectF frame = HomeLuckyAlertView::contentFrameForScreen(QSizeF(screen));
        // The content frame is inset 45 on each side with a fixed height of 216; for example, 375
        // wide gives a width of 285.
        QCOMPARE(frame, QRectF(45, cardTop, screen.width() - 90, 216));
    }
};

REGISTER_TEST(LuckyTest);
#include "LuckyTest.moc"
