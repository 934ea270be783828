/*
 * Qt Test cases for the home header view and the home operation row. Each test gets a fresh
 * Fixture in init, which fails if the fake service did not start, and drops it in cleanup.
 * Data-driven rows build a Member from JSON and compare the header's shown texts, flattened by
 * shownTexts, with an expected list. The ink test renders the name label to an image to measure
 * where its glyphs end. Recording delegates capture the operation codes that taps report, in
 * order.
 */
#include "HomeTestSupport.h"
#include "InkPicture.h"
#include "TestRegistry.h"

#include "home/CustomWalletButton.h"
#include "home/HomeHeadView.h"
#include "home/HomeOperationButton.h"
#include "home/HomeOperationView.h"
#include "home/WalletToolView.h"
#include "platform/Label.h"
#include "ui/LevelView.h"

#include <QPushButton>

namespace {
// Keeps header operation codes and wallet strip codes in separate lists, in the order they arrive,
// so a test can check both the codes and their sequence.
class RecordingHeadDelegate final : public QObject, public HomeHeadDelegate
{
public:
    QList<int> headerTaps;
    QList<int> walletTaps;
    void headerViewDidOnclick(HomeHeadView *, int operation) override { headerTaps << operation; }
    void wallectToolDidOnclick(HomeHeadView *, int operation) override { walletTaps << operation; }
};

// Records each operation code the row reports, in tap order.
class RecordingOperationDelegate final : public QObject, public HomeOperationDelegate
{
public:
    QList<int> taps;
    void homeOperationButtonDidOnclick(int operation) override { taps << operation; }
};

// The texts the header shows, in a fixed order.
QStringList shownTexts(HomeHeadView &head)
{
    // Indexes 0 to 6 are name, signature, level image name, then the P, G, M and ticket amounts;
    // expect() in the data table relies on this order.
    WalletToolView *strip = head.theWalletToolView();
    return {head.theNameLabel()->text(),
            head.theSignLabel()->text(),
            head.theLevelView()->imageName(),
            strip->thePWalletButton()->theMoneyLabel()->text(),
            strip->theGWalletButton()->theMoneyLabel()->text(),
            strip->theMWalletButton()->theMoneyLabel()->text(),
            strip->theTicketButton()->theMoneyLabel()->text()};
}
} // namespace

class HomeViewsTest : public QObject
{
    Q_OBJECT
private:
    // Rebuilt for every test function, so no session or window outlives a test.
    std::unique_ptr<HomeTestSupport::Fixture> m_fixture;

private Q_SLOTS:
    // The main screen is shown once for the whole class; the per-test fixture only deletes its
    // windows.
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_fixture = std::make_unique<HomeTestSupport::Fixture>();
        // Stops the test early if the fake service failed to start.
        QVERIFY(m_fixture->started);
    }
    // Destroying the fixture deletes leftover windows and restores a clean session before the next
    // test.
    void cleanup() { m_fixture.reset(); }

    void headerShowsTheMember_data()
    {
        QTest::addColumn<QJsonObject>("member");
        QTest::addColumn<QStringList>("expected");
        const QJsonObject base{{QStringLiteral("theName"), QStringLiteral("小明")},
                               {QStringLiteral("theLevel"), 3},
                               {QStringLiteral("personalSignature"), QStringLiteral("诚信交易")},
                               {QStringLiteral("pWallet"), 12500},
                               {QStringLiteral("gWallet"), 3680.5},
                               {QStringLiteral("mWallet"), 920.25},
                               {QStringLiteral("tTicket"), 6}};
        // An undefined value removes the key to model a missing field; any other value replaces
        // it, e.g. with("theLevel", 9) gives the base with level 9.
        auto with = [&](const char *key, const QJsonValue &value) {
            QJsonObject copy = base;
            if (value.isUndefined())
                copy.remove(QLatin1String(key));
            else
                copy.insert(QLatin1String(key), value);
            return copy;
        };
        // Texts expected for base: amounts show as whole numbers, so 3680.5 shows "3680" and
        // 920.25 shows "920".
        const QStringList sample{QStringLiteral("小明"),         QStringLiteral("诚信交易"), QStringLiteral("ico_home_level3"),
                                 QStringLiteral("12500"),        QStringLiteral("3680"),     QStringLiteral("920"),
                                 QStringLiteral("6")};
        // Replaces one shownTexts index, e.g. expect(2, ...) changes only the level image name.
        auto expect = [&](int index, const QString &text) {
            QStringList copy = sample;
            copy[index] = text;
            return copy;
        };
        // Halves round to the even neighbour (0.5 to 0, 2.5 to 2, 1499.5 to 1500) and other
        // fractions round to nearest (1234.56 to 1235). The level image is clamped to 1..6, so 0
        // and -3 give level1 and 9 gives level6.
        QTest::newRow("sample member: 3680.5 rounds to even") << base << sample;
        QTest::newRow("empty signature") << with("personalSignature", QStringLiteral(""))
                                         << expect(1, QStringLiteral("暂未填写个性签名"));
        QTest::newRow("missing signature") << with("personalSignature", QJsonValue::Undefined)
                                           << expect(1, QStringLiteral("暂未填写个性签名"));
        QTest::newRow("level 0") << with("theLevel", 0) << expect(2, QStringLiteral("ico_home_level1"));
        QTest::newRow("level 9") << with("theLevel", 9) << expect(2, QStringLiteral("ico_home_level6"));
        QTest::newRow("level -3") << with("theLevel", -3) << expect(2, QStringLiteral("ico_home_level1"));
        QTest::newRow("P 1234.56") << with("pWallet", 1234.56) << expect(3, QStringLiteral("1235"));
        QTest::newRow("P 0.4") << with("pWallet", 0.4) << expect(3, QStringLiteral("0"));
        QTest::newRow("P 1499.5 shows 1500") << with("pWallet", 1499.5) << expect(3, QStringLiteral("1500"));
        QTest::newRow("G 0.5 rounds to even") << with("gWallet", 0.5) << expect(4, QStringLiteral("0"));
        QTest::newRow("M 2.5 rounds to even") << with("mWallet", 2.5) << expect(5, QStringLiteral("2"));
    }
    void headerShowsTheMember()
    {
        QFETCH(QJsonObject, member);
        QFETCH(QStringList, expected);
        HomeHeadView head;
        // A phone-sized width so that layout places the children.
        head.resize(375, HomeHeadView::kHeight);
        // Built from the JSON row, so a removed key tests how Member reads a missing field.
        const Member record(member);
        head.updateMemberInfo(&record);
        QCOMPARE(shownTexts(head), expected);
    }

    // The level icon follows the last character the name shows, whole, however the name is
    // drawn: letters of a script without a font (boxes), a name cut to "名…", or a short one.
    void headerLevelFollowsTheShownName_data()
    {
        QTest::addColumn<QString>("name");
        // True when the first shown line must end with an ellipsis, i.e. the name was cut.
        QTest::addColumn<bool>("cut");
        QTest::newRow("Thai, no font") << QStringLiteral("\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22") << false;
        QTest::newRow("Devanagari with marks, no font")
            << QStringLiteral("\u0930\u093E\u092E \u0936\u0930\u094D\u092E\u093E") << false;
        QTest::newRow("Thai before Arabic") << QStringLiteral("\u0E20\u0E32\u0E29\u0E32 \u0645\u062D\u0645\u062F") << false;
        // 500 copies of one wide character, far wider than the label, so the line is cut.
        QTest::newRow("500 名") << QString(500, QChar(0x540D)) << true;
        // The trailing spaces alone overflow the label, so this short name is still expected to be
        // cut.
        QTest::newRow("a name and 2,000 spaces") << QStringLiteral("小明") + QString(2000, QLatin1Char(' ')) << true;
    }
    void headerLevelFollowsTheShownName()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        // The line the name shows, the gap from its last inked column to the level icon, the icon
        // and the logout button's left edge.
        const auto shownName = [](const QString &theName) {
            HomeHeadView head;
            head.resize(375, HomeHeadView::kHeight);
            head.updateTheName(theName);
            Label *label = head.theNameLabel();
            // The name is white: drawn on black and turned over, its ink is dark on white.
            QImage picture(label->size(), QImage::Format_ARGB32);
            picture.fill(Qt::black);
            // Only children are drawn, not the widget background, so the black fill stays
            // everywhere except the glyphs.
            label->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
            picture.invertPixels();
            const QRect level = head.theLevelView()->geometry();
            // value(0) yields an empty string if the label produces no lines. The gap is measured
            // from the column after the last ink, e.g. label at x 80 with ink ending at column 29
            // and icon at 116 gives 116 - 110 = 6.
            return std::make_tuple(label->linesForWidth(label->contentsRect().width()).value(0),
                                   level.left() - (label->x() + InkPicture::inkRight(picture) + 1), level,
                                   head.theLogoutButton()->x());
        };
        // The short name is the baseline: it must show whole, and its gap sets the expected
        // spacing.
        const auto [shortLine, shortGap, shortLevel, shortLogout] = shownName(QStringLiteral("小明"));
        QCOMPARE(shortLine, QStringLiteral("小明"));
        const auto [line, gap, level, logout] = shownName(name);
        // Fails, printing the line, if nothing shows or the ellipsis does not match what the row
        // expects.
        QVERIFY2(!line.isEmpty() && line.endsWith(QChar(0x2026)) == cut, qPrintable(line));
        // Allows two points of difference, so the icon tracks the drawn ink whatever the script or
        // cut.
        QVERIFY2(std::abs(gap - shortGap) <= 2,
                 qPrintable(QStringLiteral("%1 points after the name, %2 after a short one").arg(gap).arg(shortGap)));
        QCOMPARE(level.size(), shortLevel.size());
        // However long the name, the icon must stay left of the logout button.
        QVERIFY(level.right() < logout);
    }

    void headerStartsEmptyAndIgnoresNoMember()
    {
        HomeHeadView head;
        head.resize(375, HomeHeadView::kHeight);
        // Before any member: empty texts, the lowest level image and zero amounts.
        QCOMPARE(shownTexts(head), (QStringList{QString(), QString(), QStringLiteral("ico_home_level1"),
                                                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                                QStringLiteral("0")}));
        const Member record = HomeTestSupport::sampleMember();
        head.updateMemberInfo(&record);
        const QStringList shown = shownTexts(head);
        // Captured after a real update so the null update below can be shown to leave it
        // unchanged.
        const QImage headImage = head.theHeadImageView()->pixmap().toImage();
        // A null member must leave the texts and the head image exactly as they were.
        head.updateMemberInfo(nullptr);
        QCOMPARE(shownTexts(head), shown);
        QCOMPARE(head.theHeadImageView()->pixmap().toImage(), headImage);
    }

    void headImageRefusesAddressesThatAreNoWebAddress()
    {
        HomeHeadView head;
        head.resize(375, HomeHeadView::kHeight);
        const QImage placeholder = head.theHeadImageView()->pixmap().toImage();
        // A non-null placeholder keeps the later image comparison meaningful.
        QVERIFY(!placeholder.isNull());
        Member record = HomeTestSupport::sampleMember();
        // A path with a non-web scheme: the view must keep the placeholder and fetch nothing.
        record.headImagePath = QStringLiteral("javascript:x");
        head.updateMemberInfo(&record);
        // Waits for any transfer to finish so a late image or request cannot slip past the checks.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(head.theHeadImageView()->pixmap().toImage(), placeholder);
        QCOMPARE(m_fixture->service->requestCount(), 0);
    }

    void memberAreaAndLogoutReportTheirOperation()
    {
        HomeHeadView head;
        head.resize(375, HomeHeadView::kHeight);
        head.show();
        RecordingHeadDelegate delegate;
        head.setDelegate(&delegate);
        const Member record = HomeTestSupport::sampleMember();
        head.updateMemberInfo(&record);

        // Head, name and signature all lie under the one clear button.
        for (QWidget *area : QList<QWidget *>{head.theHeadImageView(), head.theNameLabel(), head.theSignLabel(),
                                              head.theLevelView()}) {
            // geometry() is in the parent's coordinates. The hit at each centre must be the
            // background button, which lies over the area, and the click is mapped into that
            // button's coordinates.
            const QPoint centre = area->geometry().center();
            QWidget *hit = head.childAt(centre);
            QCOMPARE(hit, head.theBgButton());
            QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&head, centre));
        }
        QTest::mouseClick(head.theLogoutButton(), Qt::LeftButton);
        // The four area taps each report 0; the logout tap reports 1.
        QCOMPARE(delegate.headerTaps, (QList<int>{0, 0, 0, 0, 1}));
        QVERIFY(delegate.walletTaps.isEmpty());

        WalletToolView *strip = head.theWalletToolView();
        for (CustomWalletButton *button : {strip->thePWalletButton(), strip->theGWalletButton(),
                                           strip->theMWalletButton(), strip->theTicketButton()})
            QTest::mouseClick(button, Qt::LeftButton);
        // Wallet buttons report 0 to 3 in strip order, and none of them adds a header tap.
        QCOMPARE(delegate.walletTaps, (QList<int>{0, 1, 2, 3}));
        QCOMPARE(delegate.headerTaps.size(), 5);
    }

    void headerWithoutDelegateTakesTapsQuietly()
    {
        HomeHeadView head;
        head.resize(375, HomeHeadView::kHeight);
        QTest::mouseClick(head.theBgButton(), Qt::LeftButton);
        QTest::mouseClick(head.theLogoutButton(), Qt::LeftButton);
        QTest::mouseClick(head.theWalletToolView()->theTicketButton(), Qt::LeftButton);
        {
            // This delegate is destroyed at the end of the block, so the later tap checks the view
            // after its delegate is gone.
            RecordingHeadDelegate gone;
            head.setDelegate(&gone);
        }
        QTest::mouseClick(head.theLogoutButton(), Qt::LeftButton);
        // Passes only if none of these taps crashed or showed an alert.
        QVERIFY(!HomeTestSupport::shownAlert());
    }

    void shareAndHarvestReportZeroAndOne()
    {
        HomeOperationView row;
        row.resize(375, 70);
        row.show();
        QTest::mouseClick(row.thePayButton(), Qt::LeftButton); // no delegate yet: nothing
        RecordingOperationDelegate delegate;
        row.setDelegate(&delegate);
        // A tap on the icon or title reaches the button.
        HomeOperationButton *pay = row.thePayButton();
        const QPoint onTitle = pay->theTitleLabel()->mapTo(pay, pay->theTitleLabel()->rect().center());
        // No child takes the hit at the title's centre, so a tap there is handled by the button
        // itself.
        QCOMPARE(pay->childAt(onTitle), nullptr);
        QTest::mouseClick(pay, Qt::LeftButton, {}, onTitle);
        QTest::mouseClick(row.theGainButton(), Qt::LeftButton);
        // The tap before setDelegate is not recorded; pay reports 0 and gain reports 1.
        QCOMPARE(delegate.taps, (QList<int>{0, 1}));
        QCOMPARE(row.thePayButton()->theTitleLabel()->text(), QStringLiteral("我要分享"));
        QCOMPARE(row.theGainButton()->theTitleLabel()->text(), QStringLiteral("我要收获"));
    }

};

// The moc include below is needed because a Q_OBJECT class is declared in this source file.
REGISTER_TEST(HomeViewsTest);
#include "HomeViewsTest.moc"
