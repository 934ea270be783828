/*
 * Tests the personal information page, the PILabelView rows that list member values on it, and the
 * star-rule sheet it can open. Each case runs on a fresh ArchiveFixture World. Row tests build a
 * PILabelView directly from a subtitle, a value, a right title and an image name. From these the
 * row picks a kind, and the kind fixes its height and which subviews exist. Page tests show
 * PersonalInformationVC in a stack and check that it reads the shared member record, lays out its
 * rows and routes their taps. Sheet tests check that the sheet fills the screen over the window,
 * fades in, and closes on any tap.
 */
#include "ArchiveFixture.h"
#include "TestRegistry.h"

#include "archive/HonestStarRuleView.h"
#include "archive/LayerView.h"
#include "archive/LineSpacedLabel.h"
#include "archive/MyTeamListVC.h"
#include "archive/PILabelView.h"
#include "archive/PILabelViewDelegate.h"
#include "archive/PersonalInfoView.h"
#include "archive/PersonalInformationVC.h"
#include "security/InviteFriendVC.h"
#include "extensions/KXString.h"
#include "platform/Label.h"
#include "ui/CreditgradeView.h"
#include "ui/DetailImageShowManager.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QtMath>

using namespace ArchiveFixture;

namespace {
// Logs each delegate callback as a short tag, so a test can compare both which calls came and how
// many.
class RecordingRowDelegate final : public QObject, public PILabelViewDelegate
{
public:
    QStringList calls;
    void checkCreditgradeRule() override { calls << QStringLiteral("rule"); }
    void enlargedDisplayQRCodeImage() override { calls << QStringLiteral("image"); }
    void inviteFriend() override { calls << QStringLiteral("invite"); }
    void checkMyteam() override { calls << QStringLiteral("team"); }
};

// Long enough to need more than one line at row width, which the wrapped case relies on.
QString longText()
{
    return QStringLiteral("Industrial and Commercial Bank, Beijing Haidian District, Zhongguancun Science Park Branch");
}

// Returns the first visible rule sheet under the main screen, or null. Tests read null as "the
// sheet is closed".
HonestStarRuleView *shownSheet()
{
    const auto sheets = Screen::mainScreen()->findChildren<HonestStarRuleView *>();
    for (HonestStarRuleView *sheet : sheets) {
        if (sheet->isVisible())
            return sheet;
    }
    return nullptr;
}
} // namespace

class PersonalInformationTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<World> m_world;

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init() { m_world = std::make_unique<World>(); }
    void cleanup() { m_world.reset(); }

    // The kind is chosen by precedence. A right title makes a Grade row even for a long value, and
    // an image name keeps a long value on one Image line. Only a long plain value wraps, and an
    // empty value stays Plain. Kinds are compared as ints.
    void rowKinds_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("rightTitle");
        QTest::addColumn<QString>("imageName");
        QTest::addColumn<int>("kind");
        QTest::newRow("plain") << QStringLiteral("A10086") << QString() << QString() << int(PILabelView::Kind::Plain);
        QTest::newRow("empty value stays plain") << QStringLiteral("") << QString() << QString()
                                                 << int(PILabelView::Kind::Plain);
        QTest::newRow("wrapped") << longText() << QString() << QString() << int(PILabelView::Kind::Wrapped);
        QTest::newRow("grade before wrapping") << longText() << QStringLiteral("规则") << QString()
                                               << int(PILabelView::Kind::Grade);
        QTest::newRow("image keeps one line") << longText() << QString() << QStringLiteral("files/a.png")
                                              << int(PILabelView::Kind::Image);
    }
    void rowKinds()
    {
        QFETCH(QString, title);
        QFETCH(QString, rightTitle);
        QFETCH(QString, imageName);
        QFETCH(int, kind);
        PILabelView row(QStringLiteral("支行"), title, rightTitle, imageName, false);
        // The row is 359 wide for every case.
        row.resize(359, row.height());
        row.show();
        QCOMPARE(int(row.kind()), kind);
        // The measure uses font size 14 over the screen width minus 101. A wrapped row is that
        // height rounded up, plus 24: a measured 50.3 gives 51 + 24 = 75. Every other kind is 39
        // high.
        const double measured = KXString::heightWithFontSize(title, 14, Screen::mainScreen()->width() - 101);
        if (row.kind() == PILabelView::Kind::Wrapped) {
            QCOMPARE(row.height(), qCeil(measured) + 24);
            QVERIFY(row.infoLabel()->wordWrap());
        } else {
            QCOMPARE(row.height(), 39);
        }
        // A Grade row swaps the value label for a grade view and a tap button. Every other kind
        // keeps the label and has no button.
        QCOMPARE(row.infoLabel() != nullptr, row.kind() != PILabelView::Kind::Grade);
        QCOMPARE(row.gradeView() != nullptr, row.kind() == PILabelView::Kind::Grade);
        QCOMPARE(row.tapButton() != nullptr, row.kind() == PILabelView::Kind::Grade);
        if (row.qrcodeImageView())
            QVERIFY(row.qrcodeImageView()->isHidden());
        // The subtitle is 80×15 at x 2, centred vertically: on a 39-high row y is (39 − 15) / 2 =
        // 12.
        QCOMPARE(row.subTitleLabel()->geometry(), QRect(2, (row.height() - 15) / 2, 80, 15));
        QVERIFY(!row.lineView()->isHidden());
        // A later text changes neither the kind nor the height.
        const int height = row.height();
        row.setContentTitle(QStringLiteral("x"));
        QCOMPARE(row.height(), height);
        QCOMPARE(row.contentTitle(), QStringLiteral("x"));
    }

    // A value of a million characters without a break opportunity makes a wrapped row that
    // shows the label's first hundred thousand characters, the last line ending in "…".
    void aMillionCharacterValueMakesAFewScreensOfRow_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("letters") << QString(1000000, QLatin1Char('p'));
        QTest::newRow("digits") << QString(1000000, QLatin1Char('4'));
        QTest::newRow("address") << QStringLiteral("https://example.com/") + QString(1000000, QLatin1Char('w'));
    }
    void aMillionCharacterValueMakesAFewScreensOfRow()
    {
        QFETCH(QString, title);
        PILabelView row(QStringLiteral("我的编号"), title, QString(), QString(), false);
        // The row is the screen width minus 16, as rows sit on the page.
        row.resize(Screen::mainScreen()->width() - 16, row.height());
        row.show();
        QCOMPARE(row.kind(), PILabelView::Kind::Wrapped);
        // One line's height is the measure of a single character at width 274, minus 1. The row
        // should be ceil(lines × oneLine + 1) + 24. For example, 3 lines at 16.7 give ceil(51.1) =
        // 52, and 52 + 24 = 76.
        const double oneLine = KXString::heightWithFontSize(QStringLiteral("x"), 14, 274) - 1;
        auto *label = qobject_cast<Label *>(row.infoLabel());
        QVERIFY(label);
        const QStringList all = label->linesForWidth(label->width());
        QCOMPARE(row.height(), qCeil(all.size() * oneLine + 1) + 24);
        // The row is as high as all of them: none is cut for want of room.
        const QStringList lines = label->linesForWidth(label->width(), label->height() / label->lineHeight());
        QCOMPARE(lines, all);
        // The value is cut: the last line ends in an ellipsis, the lines before it are a prefix of
        // the title, and the shown text comes within 100 characters of kMaximumCharacters.
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        QVERIFY(title.startsWith(lines.mid(0, lines.size() - 1).join(QString())));
        QVERIFY(lines.join(QString()).size() > Label::kMaximumCharacters - 100);
    }

    // An account without spaces (an e-mail, a card number) longer than a line wraps inside
    // itself and every line of it is drawn in the row, none cut at the edge or dropped.
    void longValueWithoutSpacesShowsWhole_data()
    {
        QTest::addColumn<QString>("value");
        // A 100-letter run cycling a to z, with no break opportunity, before the mail domain is
        // added.
        QString account;
        for (int i = 0; i < 100; ++i)
            account += QChar(u'a' + i % 26);
        QTest::newRow("e-mail") << account + QStringLiteral("@example.com");
        QTest::newRow("digits") << QString(120, QLatin1Char('6'));
    }
    void longValueWithoutSpacesShowsWhole()
    {
        QFETCH(QString, value);
        PILabelView row(QStringLiteral("电子邮箱"), value, QString(), QString(), false);
        row.resize(Screen::mainScreen()->width() - 16, row.height());
        row.show();
        QCOMPARE(row.kind(), PILabelView::Kind::Wrapped);
        QLabel *label = row.infoLabel();
        // The label must be at least three font lines tall for these values.
        const double line = QFontMetricsF(label->font()).height();
        QVERIFY(label->height() >= 3 * line);

        // The label is rendered onto white, and the first and last pixel rows holding any
        // non-white pixel are recorded.
        QImage image(label->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        label->render(&image);
        int firstInk = -1;
        int lastInk = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    lastInk = y;
                    if (firstInk < 0)
                        firstInk = y;
                }
            }
        }
        // Ink from the first line to the last one of the measured height.
        QVERIFY2(firstInk >= 0 && firstInk < line, qPrintable(QString::number(firstInk)));
        QVERIFY2(lastInk > label->height() - 1.5 * line,
                 qPrintable(QStringLiteral("ink to row %1 of %2").arg(lastInk).arg(label->height())));
        auto *shown = qobject_cast<Label *>(label);
        QVERIFY(shown);
        // Joining the lines gives back the whole value, so no character was lost to wrapping.
        QCOMPARE(shown->linesForWidth(label->width()).join(QString()), value);
    }

    // The image clamps to the range lv1 to lv5. Zero and negatives give lv1, 9 gives lv5, and 3
    // keeps lv3.
    void gradeClampsAndOnlyTheRightSideIsTappable_data()
    {
        QTest::addColumn<int>("star");
        QTest::addColumn<QString>("image");
        QTest::newRow("0") << 0 << QStringLiteral("ico_star_lv1.png");
        QTest::newRow("-3") << -3 << QStringLiteral("ico_star_lv1.png");
        QTest::newRow("3") << 3 << QStringLiteral("ico_star_lv3.png");
        QTest::newRow("9") << 9 << QStringLiteral("ico_star_lv5.png");
    }
    void gradeClampsAndOnlyTheRightSideIsTappable()
    {
        QFETCH(int, star);
        QFETCH(QString, image);
        RecordingRowDelegate delegate;
        PILabelView row(QStringLiteral("诚信星级"), QStringLiteral(""), QStringLiteral("规则"), QString(), false);
        row.setDelegate(&delegate);
        row.resize(359, 39);
        row.show();
        row.setLevel(star);
        // level() returns the raw value set, not the clamped one: -3 stays -3.
        QCOMPARE(row.level(), star);
        QCOMPARE(row.gradeView()->imageName(), image);
        QCOMPARE(row.gradeView()->size(), QSize(78, 12));
        // The tap area is everything right of the label.
        QCOMPARE(row.tapButton()->geometry(), QRect(82, 0, 359 - 82, 39));
        // Clicks near both ends of the button each call the rule once. A tap on the subtitle adds
        // nothing, so the count stays at 2.
        QTest::mouseClick(row.tapButton(), Qt::LeftButton, {}, QPoint(1, 5));
        QTest::mouseClick(row.tapButton(), Qt::LeftButton, {}, QPoint(row.tapButton()->width() - 2, 20));
        QCOMPARE(delegate.calls, (QStringList{QStringLiteral("rule"), QStringLiteral("rule")}));
        tapThroughWindow(row.subTitleLabel());
        QCOMPARE(delegate.calls.size(), 2);
    }

    void pageListsTheMemberRecord()
    {
        // The fixture's member fills the rows. The payment-account row shows as an Image row, the
        // grade row shows level 4, and the team row is a Link.
        auto *page = new PersonalInformationVC;
        m_world->showInStack(page);
        PersonalInfoView *info = page->personalInfoView();
        QVERIFY(info);
        QCOMPARE(info->loginCodeLabelView()->contentTitle(), QStringLiteral("A10086"));
        QCOMPARE(info->phoneLabelView()->contentTitle(), QStringLiteral("138-1234-5678"));
        QCOMPARE(info->emailLabelView()->contentTitle(), QStringLiteral("xiaoming@example.com"));
        QCOMPARE(info->bankTypeLabelView()->contentTitle(), QStringLiteral("ICBC"));
        QCOMPARE(info->bankNameLabelView()->contentTitle(), QStringLiteral("Haidian"));
        QCOMPARE(info->bankNumberLabelView()->contentTitle(), QStringLiteral("6222-0202-0011-2233-445"));
        QCOMPARE(info->alipayNumberLabelView()->kind(), PILabelView::Kind::Image);
        QCOMPARE(info->gradeLabelView()->kind(), PILabelView::Kind::Grade);
        QCOMPARE(info->gradeLabelView()->level(), 4);
        QCOMPARE(info->myTeamLabelView()->kind(), PILabelView::Kind::Link);
        // Every row but the team link shows its line.
        const QList<PILabelView *> rows = info->rowContainer()->findChildren<PILabelView *>();
        QCOMPARE(rows.size(), 9);
        for (PILabelView *row : rows)
            QCOMPARE(row->lineView()->isHidden(), row == info->myTeamLabelView());
        // The box runs one point past both screen edges; rows are inset 9 inside it.
        const int w = Screen::mainScreen()->width();
        // The row container starts at x -1 and is w + 2 wide. It sits 7 + 75 + 7 = 89 down, and
        // the content ends 10 below the container.
        QCOMPARE(info->rowContainer()->geometry().left(), -1);
        QCOMPARE(info->rowContainer()->width(), w + 2);
        QCOMPARE(info->loginCodeLabelView()->geometry().left(), 9);
        QCOMPARE(info->rowContainer()->y(), 7 + 75 + 7);
        QCOMPARE(info->widget()->height(), info->rowContainer()->geometry().bottom() + 1 + 10);
        // The scroll view ends 115 above the page's bottom.
        QCOMPARE(page->view()->height() - (info->geometry().bottom() + 1), 115);
    }

    void missingValuesShowEmptyRows()
    {
        // A record with only an id set leaves all seven value rows empty and at the plain height
        // of 39, with the grade at its lowest image.
        Member bare;
        bare.memberId = QStringLiteral("1");
        MemberManager::shareInstance()->setMember(bare);
        PersonalInfoView info(MemberManager::shareInstance()->member(), nullptr);
        for (PILabelView *row : {info.loginCodeLabelView(), info.phoneLabelView(), info.emailLabelView(),
                                 info.bankTypeLabelView(), info.bankNameLabelView(), info.bankNumberLabelView(),
                                 info.alipayNumberLabelView()}) {
            QCOMPARE(row->contentTitle(), QStringLiteral(""));
            QCOMPARE(row->height(), 39);
        }
        // No image name without a payment-account picture: a plain row.
        QCOMPARE(info.alipayNumberLabelView()->kind(), PILabelView::Kind::Plain);
        QCOMPARE(info.gradeLabelView()->gradeView()->imageName(), QStringLiteral("ico_star_lv1.png"));
    }

    void thePageKeepsTheRecordItWasBuiltWith()
    {
        auto *page = new PersonalInformationVC;
        NavigationController *stack = m_world->showInStack(page);
        PersonalInfoView *info = page->personalInfoView();
        // The same record changed in place shows again on the next appearance.
        MemberManager::shareInstance()->member()->phoneNumber = QStringLiteral("139-8765-4321");
        MemberManager::shareInstance()->member()->lastOrderStar = 2;
        // A replaced record is not looked at.
        Member other = sampleMember();
        other.phoneNumber = QStringLiteral("13000000000");
        // Holds the record the page was built with, taken before setMember puts a new one in the
        // manager.
        const std::shared_ptr<Member> kept = MemberManager::shareInstance()->member();
        MemberManager::shareInstance()->setMember(other);
        // Pushing and popping makes the page appear again, which refreshes the rows from the
        // record it kept, not from the manager's new one.
        stack->pushViewController(new ViewController, false);
        stack->popViewControllerAnimated(false);
        QCOMPARE(info->phoneLabelView()->contentTitle(), QStringLiteral("139-8765-4321"));
        QCOMPARE(info->gradeLabelView()->level(), 2);
        QCOMPARE(info->member(), kept);
    }

    // The team row pushes the team list and the invite button pushes the invite page; popping each
    // returns to this page. The grade row's tap button opens the rule sheet.
    void rowsReachThePage()
    {
        auto *page = new PersonalInformationVC;
        NavigationController *stack = m_world->showInStack(page);
        PersonalInfoView *info = page->personalInfoView();
        QTest::mouseClick(info->myTeamLabelView()->tapButton(), Qt::LeftButton);
        QVERIFY(qobject_cast<MyTeamListVC *>(stack->topViewController()));
        stack->popViewControllerAnimated(false);
        QTest::mouseClick(info->inviteButton(), Qt::LeftButton);
        QVERIFY(qobject_cast<InviteFriendVC *>(stack->topViewController()));
        stack->popViewControllerAnimated(false);
        QTest::mouseClick(info->gradeLabelView()->tapButton(), Qt::LeftButton);
        QVERIFY(shownSheet());
    }

    void thePaymentAccountPictureOpensFullScreen()
    {
        auto *page = new PersonalInformationVC;
        m_world->showInStack(page);
        // Nothing on the page offers it, but the page can still show the picture.
        QVERIFY(page->personalInfoView()->alipayNumberLabelView()->qrcodeImageView()->isHidden());
        page->enlargedDisplayQRCodeImage();
        QPointer<DetailImageShowManager> first = page->theDetailImageShowManager();
        QVERIFY(first);
        QVERIFY(first->isShowing());
        // A second call replaces the manager. The first QPointer going null shows the earlier one
        // was destroyed, and the new one is showing.
        page->enlargedDisplayQRCodeImage();
        QVERIFY(!first);
        QVERIFY(page->theDetailImageShowManager()->isShowing());
    }

    void theRuleSheetFadesInAndGoesAtOnce()
    {
        m_world->showInStack(new ViewController);
        auto *sheet = new HonestStarRuleView;
        QPointer<HonestStarRuleView> guard(sheet);
        // Real animation is turned on for this case only, so the fade is observable. The sheet
        // starts below half opacity and reaches full within 2 s, yet a tap closes it without
        // waiting.
        Animation::setInstant(false);
        sheet->showAlertView();
        QVERIFY(Animation::opacity(sheet) < 0.5);
        QTRY_COMPARE_WITH_TIMEOUT(Animation::opacity(sheet), 1.0, 2000);
        tapThroughWindow(sheet, QPoint(5, 5));
        QVERIFY(!shownSheet());
    }

    void anyTouchClosesTheRuleSheet_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("dimmed area") << QStringLiteral("dim");
        QTest::newRow("panel") << QStringLiteral("panel");
        QTest::newRow("a text on the panel") << QStringLiteral("text");
        QTest::newRow("close button") << QStringLiteral("close");
    }
    void anyTouchClosesTheRuleSheet()
    {
        QFETCH(QString, where);
        m_world->showInStack(new ViewController);
        auto *sheet = new HonestStarRuleView;
        QPointer<HonestStarRuleView> guard(sheet);
        // Without that switch the sheet starts at opacity 0 and is fully opaque as soon as it is
        // shown.
        QCOMPARE(Animation::opacity(sheet), 0.0);
        sheet->showAlertView();
        QCOMPARE(sheet->parentWidget(), m_world->window.data());
        QCOMPARE(sheet->geometry(), Screen::mainScreen()->bounds());
        QCOMPARE(Animation::opacity(sheet), 1.0);
        const QRect panel = sheet->theContentView()->geometry();
        QCOMPARE(panel.height(), 285);
        QCOMPARE(panel.left(), 40);
        // The 44×44 close button has its left edge 10 inside the panel's right edge, so it
        // overhangs the panel by 34. Its top is 36 above the panel, so its bottom is 8 below the
        // panel's top.
        QCOMPARE(sheet->closeButton()->geometry(), QRect(panel.right() + 1 - 10, panel.top() + 8 - 44, 44, 44));

        if (where == QLatin1String("dim"))
            tapThroughWindow(sheet, QPoint(5, 5));
        else if (where == QLatin1String("panel"))
            tapThroughWindow(sheet->theContentView(), QPoint(20, 250));
        else if (where == QLatin1String("text"))
            tapThroughWindow(sheet->theContentView()->findChild<QWidget *>(QStringLiteral("starLine")));
        else
            tapThroughWindow(sheet->closeButton());
        // The sheet hides at once. The retried guard then checks that it is also deleted
        // afterwards.
        QVERIFY(!shownSheet());
        QTRY_VERIFY(!guard);
    }

    void ruleSheetTexts()
    {
        HonestStarRuleView sheet;
        QCOMPARE(sheet.theContentView()->findChild<LineSpacedLabel *>()->text(),
                 QStringLiteral("当付款方在各星级对应时间内完成付款、上传汇款成功的截图后 \"确定\" ，收款方 \"批准\" "
                                "后的时间，决定付款方的诚信星级及本次收益率"));
        QCOMPARE(sheet.theContentView()->findChild<QLabel *>(QStringLiteral("noteLabel"))->text(),
                 QStringLiteral("备注：连续两次一星将冻结账号7天不能\"收获\""));
        QStringList lines;
        for (QLabel *label : sheet.theContentView()->findChildren<QLabel *>(QStringLiteral("starText")))
            lines << label->text();
        QCOMPARE(lines, (QStringList{QStringLiteral("：0-12小时    收益1.2%/日"), QStringLiteral("：12-24小时  收益1.1%/日"),
                                     QStringLiteral("：24-48小时  收益1.0%/日"), QStringLiteral("：48-60小时  收益0.8%/日"),
                                     QStringLiteral("：60-72小时  收益0.5%/日")}));
        // The lines run down from five stars, 12 high and 6 apart, above the note.
        const QList<QWidget *> starLines = sheet.theContentView()->findChildren<QWidget *>(QStringLiteral("starLine"));
        // The five star lines are 18 apart in y, which is 12 high plus a 6 gap, and the last one
        // ends above the note label.
        QCOMPARE(starLines.size(), 5);
        for (int i = 1; i < starLines.size(); ++i)
            QCOMPARE(starLines.at(i)->y(), starLines.at(i - 1)->y() + 18);
        QVERIFY(starLines.last()->geometry().bottom() < sheet.theContentView()->findChild<QLabel *>(QStringLiteral("noteLabel"))->y());
    }
};

REGISTER_TEST(PersonalInformationTest);
#include "PersonalInformationTest.moc"
