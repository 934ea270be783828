/*
 * Drives the archive screen inside the tab frame: page switching in the branch bar, the header's
 * member details, and the badges set by remote-push notifications. Each test gets a fresh World
 * from ArchiveFixture, whose service answers the message-list request with an empty success page.
 * Most tests show the tab frame in a window, select tab 3 to load the archive, then tap buttons or
 * post notifications and check geometry, child controllers and the stored flags. Tests that look
 * at a switch in progress turn instant animation off, and one drives the animation with a test
 * clock so its timing does not depend on the machine.
 */
#include "AnimationClock.h"
#include "ArchiveFixture.h"
#include "InkPicture.h"
#include "TestRegistry.h"

#include "archive/AccountInfoHeaderView.h"
#include "archive/ArchiveController.h"
#include "archive/BranchNavigationView.h"
#include "archive/MyMessageListVC.h"
#include "archive/PersonalInformationVC.h"
#include "platform/BarButtonItem.h"
#include "platform/Label.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/TabBar.h"
#include "platform/TabBarController.h"
#include "shell/ArchiveControllerHelper.h"
#include "shell/BaseNavigationController.h"
#include "shell/BaseTabBarController.h"
#include "shell/TabBarBadge.h"
#include "ui/LevelView.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <cstdlib>

using namespace ArchiveFixture;

namespace {
// Posts through the process-wide default center, which is where the archive screen and the tab
// frame pick up the push names.
void post(const char *name)
{
    NotificationCenter::defaultCenter().postNotificationName(QLatin1String(name));
}

// A recorder of the branch bar's requests.
class RecordingBranchDelegate final : public QObject, public BranchNavigationViewDelegate
{
public:
    // Each requested index, in call order.
    QList<qint64> indexes;
    void transitionViewControllerWithSelectIndex(qint64 index) override { indexes << index; }
};

class RecordingHeaderDelegate final : public QObject, public AccountInfoHeaderViewDelegate
{
public:
    int taps = 0;
    void accountInfoHeaderViewEditButtonDidOnclick(AccountInfoHeaderView *) override { ++taps; }
};

// Maps 0, 1, 2 to the bar's buttons from left to right, the same order as the controller's pages:
// personal info, security centre, historical evaluation.
QPushButton *branchButton(ArchiveController *archive, int index)
{
    BranchNavigationView *bar = archive->branchView();
    return QList<QPushButton *>{bar->personalInfoButton(), bar->securityCenterButton(),
                                bar->historicalEvaluationButton()}
        .at(index);
}
} // namespace

class ArchiveControllerTest : public QObject
{
    Q_OBJECT
private:
    // Built in init and dropped in cleanup, so no window or controller carries over from one test
    // to the next.
    std::unique_ptr<World> m_world;

    // The window takes the tab controller as its root; the archive, the root of the navigation
    // stack at tab 3, stays unloaded until that tab is selected.
    BaseTabBarController *showTabFrame()
    {
        auto *tabs = new BaseTabBarController;
        m_world->window = new Window;
        m_world->window->setRootViewController(tabs);
        m_world->window->makeKeyAndVisible();
        return tabs;
    }
    static ArchiveController *archiveOf(BaseTabBarController *tabs)
    {
        // Null when tab 3 holds no navigation controller or its root is not an ArchiveController.
        auto *stack = qobject_cast<NavigationController *>(tabs->viewControllers().value(3));
        return stack ? qobject_cast<ArchiveController *>(stack->viewControllers().value(0)) : nullptr;
    }
    // The tab frame with the archive tab shown.
    ArchiveController *showArchive(BaseTabBarController **tabsOut = nullptr)
    {
        BaseTabBarController *tabs = showTabFrame();
        tabs->setSelectedIndex(3);
        ArchiveController *archive = archiveOf(tabs);
        if (tabsOut)
            *tabsOut = tabs;
        return archive;
    }
    QAbstractButton *messageIcon(ArchiveController *archive)
    {
        // Null when there is no right bar item or its custom view is not a button.
        BarButtonItem *item = archive->navigationItem()->rightBarButtonItem();
        return item ? qobject_cast<QAbstractButton *>(item->customView()) : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_world = std::make_unique<World>();
        // The message list opened from the icon gets this reply: one page with no entries.
        m_world->service->setJsonReply(QStringLiteral("tuNoticeInfoSendResultListForMe.tuhtml"),
                                       R"({"result":"success","info":"","pageNumber":1,"totalPage":1,
                                           "noticeInfoSendResultList":[]})");
    }
    void cleanup() { m_world.reset(); }

    // At first display all three pages exist as controllers, but only the first is a child; it
    // fills the container and has appeared.
    void firstDisplayShowsPersonalInformationAtOnce()
    {
        ArchiveController *archive = showArchive();
        QVERIFY(archive->isViewLoaded());
        QCOMPARE(archive->childControllers().size(), 3);
        auto *personal = qobject_cast<PersonalInformationVC *>(archive->childControllers().at(0));
        QVERIFY(personal);
        QCOMPARE(archive->childViewControllers(), QList<ViewController *>{personal});
        QCOMPARE(archive->selectedViewController(), personal);
        QCOMPARE(personal->view()->parentWidget(), archive->containerView());
        QCOMPARE(personal->view()->geometry(), archive->containerView()->rect());
        QVERIFY(personal->isAppeared());
        // Layout in the screen's points: header, bar, then the page area at 116.
        const int w = Screen::mainScreen()->width();
        QCOMPARE(archive->accountHeaderView()->geometry(), QRect(0, 0, w, 71));
        // The bar is two points wider than the screen and starts at −1, overhanging one point on
        // each side.
        QCOMPARE(archive->branchView()->geometry(), QRect(-1, 71, w + 2, 45));
        QCOMPARE(archive->containerView()->geometry(), QRect(0, 116, w, Screen::mainScreen()->height() - 116));
        QCOMPARE(archive->branchView()->selectIndex(), 0);
        QVERIFY(archive->branchView()->personalInfoButton()->isChecked());
    }

    void switchesSlideFromTheSideOfTheButton_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("fromTheRight");
        // fromTheRight is true when moving to a higher index; 0 to 2 checks that a jump never
        // loads page 1.
        QTest::newRow("0 to 1") << 0 << 1 << true;
        QTest::newRow("1 to 0") << 1 << 0 << false;
        QTest::newRow("0 to 2 in one step") << 0 << 2 << true;
        QTest::newRow("2 to 1") << 2 << 1 << false;
    }
    void switchesSlideFromTheSideOfTheButton()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, fromTheRight);
        ArchiveController *archive = showArchive();
        if (from != 0)
            QTest::mouseClick(branchButton(archive, from), Qt::LeftButton);
        const QList<ViewController *> pages = archive->childControllers();
        QCOMPARE(archive->childViewControllers(), QList<ViewController *>{pages.at(from)});

        Animation::setInstant(false);
        QTest::mouseClick(branchButton(archive, to), Qt::LeftButton);
        // Mid-switch both pages are children; the new one starts w + 5 beyond the edge.
        const int w = archive->containerView()->width();
        QCOMPARE(archive->childViewControllers(), (QList<ViewController *>{pages.at(from), pages.at(to)}));
        QCOMPARE(pages.at(to)->view()->x(), fromTheRight ? w + 5 : -(w + 5));
        QCOMPARE(archive->selectedViewController(), pages.at(to));
        QCOMPARE(archive->branchView()->selectIndex(), to);

        // Waits up to 3 seconds of real animation for the old page to go; its view is then
        // detached and the archive takes taps again.
        QVERIFY(QTest::qWaitFor([&] { return archive->childViewControllers().size() == 1; }, 3000));
        QCOMPARE(archive->childViewControllers(), QList<ViewController *>{pages.at(to)});
        QCOMPARE(pages.at(to)->view()->geometry(), archive->containerView()->rect());
        QCOMPARE(pages.at(from)->viewIfLoaded()->parentWidget(), nullptr);
        QVERIFY(pages.at(to)->isAppeared());
        QVERIFY(!pages.at(from)->isAppeared());
        // A page in between is never shown.
        for (int i = 0; i < 3; ++i) {
            // Page 0 is left out because first display loaded it even when the switch starts from
            // another page.
            if (i != from && i != to && i != 0)
                QVERIFY(!pages.at(i)->isViewLoaded());
        }
        QVERIFY(!archive->view()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // With instant animation, the page left behind is faded to opacity 0; showing it again must
    // bring it back to 1 rather than leave it invisible.
    void aPageComingBackIsOpaqueAgain()
    {
        ArchiveController *archive = showArchive();
        const QList<ViewController *> pages = archive->childControllers();
        QTest::mouseClick(branchButton(archive, 1), Qt::LeftButton);
        QCOMPARE(Animation::opacity(pages.at(0)->view()), 0.0);
        QTest::mouseClick(branchButton(archive, 0), Qt::LeftButton);
        QCOMPARE(Animation::opacity(pages.at(0)->view()), 1.0);
        QCOMPARE(archive->childViewControllers(), QList<ViewController *>{pages.at(0)});
    }

    // A tap on the checked button sends nothing; a tap on another sends its index once, checks it
    // alone and moves the 68 by 3 underline to the bar's bottom edge under it.
    void theSelectedButtonSendsNothing()
    {
        BranchNavigationView bar;
        RecordingBranchDelegate delegate;
        bar.setDelegate(&delegate);
        QTest::mouseClick(bar.personalInfoButton(), Qt::LeftButton);
        QVERIFY(delegate.indexes.isEmpty());
        QVERIFY(bar.personalInfoButton()->isChecked());
        const QPoint underline = bar.redLineView()->pos();
        QTest::mouseClick(bar.historicalEvaluationButton(), Qt::LeftButton);
        QCOMPARE(delegate.indexes, QList<qint64>{2});
        QVERIFY(bar.historicalEvaluationButton()->isChecked());
        QVERIFY(!bar.personalInfoButton()->isChecked());
        QCOMPARE(bar.redLineView()->pos(), bar.underlinePositionUnder(bar.historicalEvaluationButton()));
        QVERIFY(bar.redLineView()->pos() != underline);
        QCOMPARE(bar.redLineView()->size(), QSize(68, 3));
        QCOMPARE(bar.redLineView()->geometry().bottom() + 1, bar.height());
        QTest::mouseClick(bar.historicalEvaluationButton(), Qt::LeftButton);
        QCOMPARE(delegate.indexes, QList<qint64>{2});
    }

    void barLayoutFollowsTheScreenWidth()
    {
        BranchNavigationView bar;
        const int w = Screen::mainScreen()->width();
        QCOMPARE(bar.size(), QSize(w + 2, 45));
        // Buttons are 70 by 30 at y 7: the first is centred at w/6, the last is mirrored from the
        // right edge of the w + 2 bar and the middle one is centred; a width of 375 puts the first
        // at x 27.
        QCOMPARE(bar.personalInfoButton()->geometry(), QRect(w / 6 - 35, 7, 70, 30));
        QCOMPARE(bar.historicalEvaluationButton()->geometry().right() + 1, w + 2 - (w / 6 - 35));
        QCOMPARE(bar.securityCenterButton()->x(), (w + 2 - 70) / 2);
        // The evaluation badge is an 8 by 8 dot, 15 points in from the bar's right edge.
        QCOMPARE(bar.theEvaluationTagLabel()->geometry(), QRect(w + 2 - 15 - 8, 10, 8, 8));
        // Visible until told otherwise; repeated calls change nothing.
        QVERIFY(bar.isEvaluationBadgeShown());
        bar.showEvaluationBadge(false);
        bar.showEvaluationBadge(false);
        QVERIFY(!bar.isEvaluationBadgeShown());
        bar.showEvaluationBadge(true);
        QVERIFY(bar.isEvaluationBadgeShown());
    }

    void tapsAreIgnoredWhileThePagesSlide()
    {
        ArchiveController *archive = showArchive();
        RecordingHeaderDelegate headerDelegate;
        archive->accountHeaderView()->setDelegate(&headerDelegate);
        Animation::setInstant(false);
        // The switch moves only when the test moves it: each tap below spins the event loop,
        // and a busy machine could otherwise end the switch before the taps it must ignore.
        AnimationClock clock;
        tapThroughWindow(archive->branchView()->securityCenterButton());
        QCOMPARE(archive->branchView()->selectIndex(), 1);
        // While the switch runs the archive's view is transparent for mouse events, which is what
        // keeps the taps below from reaching the bar, the header and the pages.
        QVERIFY(archive->view()->testAttribute(Qt::WA_TransparentForMouseEvents));

        // The bar, the header and the pages take no tap until the switch is over.
        tapThroughWindow(archive->branchView()->historicalEvaluationButton());
        tapThroughWindow(archive->accountHeaderView()->editButton(), QPoint(200, 69));
        QCOMPARE(archive->branchView()->selectIndex(), 1);
        QCOMPARE(headerDelegate.taps, 0);
        // The message icon in the navigation bar stays live.
        NavigationController *stack = archive->navigationController();
        tapThroughWindow(messageIcon(archive));
        QVERIFY(qobject_cast<MyMessageListVC *>(stack->topViewController()));
        // Popping without animation puts the archive back on top before the clock finishes the
        // switch.
        stack->popViewControllerAnimated(false);

        // The clock is stepped until only the new page is a child; after that the flag is cleared
        // and taps work again.
        QVERIFY(clock.advanceUntil([&] { return archive->childViewControllers().size() == 1; }));
        QVERIFY(!archive->view()->testAttribute(Qt::WA_TransparentForMouseEvents));
        tapThroughWindow(archive->accountHeaderView()->editButton(), QPoint(200, 69));
        QCOMPARE(headerDelegate.taps, 1);
        tapThroughWindow(archive->branchView()->historicalEvaluationButton());
        QCOMPARE(archive->branchView()->selectIndex(), 2);
        // The second switch does not move on its own either, so the clock has to finish it as
        // well.
        QVERIFY(clock.advanceUntil([&] { return archive->childViewControllers().size() == 1; }));
        QCOMPARE(archive->childViewControllers().first(), archive->childControllers().at(2));
    }

    void pushesBeforeTheViewLoadsKeepTheBarAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("archive") << QStringLiteral("RemoteNotification_Archive");
        QTest::newRow("evaluation") << QStringLiteral("RemoteNotification_Evaluation");
    }
    // A push that arrives before the archive view exists stores its flag and sets the tab's dot,
    // but builds no bar; the message icon already shows an archive push.
    void pushesBeforeTheViewLoadsKeepTheBarAlone()
    {
        QFETCH(QString, name);
        const bool archivePush = name.endsWith(QLatin1String("Archive"));
        BaseTabBarController *tabs = showTabFrame();
        ArchiveController *archive = archiveOf(tabs);
        QVERIFY(!archive->isViewLoaded());
        NotificationCenter::defaultCenter().postNotificationName(name);
        QVERIFY(!archive->isViewLoaded());
        QVERIFY(!archive->branchView());
        QCOMPARE(ArchiveControllerHelper::isHaveArchiveMessageTag(), archivePush);
        QCOMPARE(ArchiveControllerHelper::isHaveEvaluationMessageTag(), !archivePush);
        // Either push sets the dot on tab 3.
        QVERIFY(TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3));
        if (archivePush)
            QVERIFY(showsImage(messageIcon(archive), QStringLiteral("profile_message")));

        // Built later, the screen takes its badges from the stored flags.
        tabs->setSelectedIndex(3);
        // The bar badge reflects only the evaluation flag.
        QCOMPARE(archive->branchView()->isEvaluationBadgeShown(), !archivePush);
        QVERIFY(showsImage(messageIcon(archive),
                           archivePush ? QStringLiteral("profile_message") : QStringLiteral("profile_nomessage.png")));
        QVERIFY(TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3));
    }

    // Flags stored before the screen is built are enough to drive all three badges at first
    // display.
    void aRestartShowsTheStoredBadges()
    {
        ArchiveControllerHelper::saveArchiveMessageTag();
        ArchiveControllerHelper::saveEvaluationMessageTag();
        BaseTabBarController *tabs = nullptr;
        ArchiveController *archive = showArchive(&tabs);
        QVERIFY(showsImage(messageIcon(archive), QStringLiteral("profile_message")));
        QVERIFY(archive->branchView()->isEvaluationBadgeShown());
        QVERIFY(TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3));
    }

    // With no stored flags, the icon shows no messages, the bar has no badge and tab 3 has no dot.
    void noFlagsNoBadges()
    {
        BaseTabBarController *tabs = nullptr;
        ArchiveController *archive = showArchive(&tabs);
        QVERIFY(showsImage(messageIcon(archive), QStringLiteral("profile_nomessage.png")));
        QVERIFY(!archive->branchView()->isEvaluationBadgeShown());
        QVERIFY(!TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3));
    }

    // Opening the messages clears only the archive flag, while the evaluation flag keeps the tab's
    // dot and the bar badge.
    void theIconOpensTheMessagesAndClearsOnlyItsFlag()
    {
        BaseTabBarController *tabs = nullptr;
        ArchiveController *archive = showArchive(&tabs);
        post("RemoteNotification_Archive");
        post("RemoteNotification_Evaluation");
        QVERIFY(showsImage(messageIcon(archive), QStringLiteral("profile_message")));
        QVERIFY(archive->branchView()->isEvaluationBadgeShown());

        QTest::mouseClick(messageIcon(archive), Qt::LeftButton);
        QVERIFY(qobject_cast<MyMessageListVC *>(archive->navigationController()->topViewController()));
        QVERIFY(!ArchiveControllerHelper::isHaveArchiveMessageTag());
        QVERIFY(showsImage(messageIcon(archive), QStringLiteral("profile_nomessage.png")));
        // The evaluation flag still holds the tab's dot.
        QVERIFY(TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3));
        QVERIFY(archive->branchView()->isEvaluationBadgeShown());
    }

    // Finishing the evaluation load clears only its own flag; the tab's dot goes only once both
    // flags are clear.
    void theHistoryLoadClearsOnlyTheEvaluationFlag()
    {
        BaseTabBarController *tabs = nullptr;
        ArchiveController *archive = showArchive(&tabs);
        post("RemoteNotification_Archive");
        post("RemoteNotification_Evaluation");
        archive->didFinishLoadEvaluationFromServer();
        QVERIFY(!ArchiveControllerHelper::isHaveEvaluationMessageTag());
        QVERIFY(!archive->branchView()->isEvaluationBadgeShown());
        QVERIFY(ArchiveControllerHelper::isHaveArchiveMessageTag());
        QVERIFY(TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3));
        // With the messages read too, the tab's dot goes.
        QTest::mouseClick(messageIcon(archive), Qt::LeftButton);
        QVERIFY(!TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3));
    }

    void aPushHandedOverFromAnotherThreadChangesTheBadges()
    {
        BaseTabBarController *tabs = nullptr;
        ArchiveController *archive = showArchive(&tabs);
        // As the push client does: the worker hands the post to the main thread, where
        // every notification is posted and the badge widgets are made.
        QThread *poster = QThread::create([] {
            // Queued on qApp, the lambda runs in the main thread's event loop, which qWaitFor
            // spins below; the worker itself never posts.
            QMetaObject::invokeMethod(qApp, [] { post("RemoteNotification_Evaluation"); }, Qt::QueuedConnection);
        });
        poster->start();
        QVERIFY(poster->wait(5000));
        // Deleted only after wait has reported that the thread finished.
        delete poster;
        QVERIFY(QTest::qWaitFor([&] { return archive->branchView()->isEvaluationBadgeShown(); }, 2000));
        QVERIFY(TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3));
    }

    void headerShowsTheMember_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("shownSignature");
        QTest::newRow("with signature") << true << QStringLiteral("按时付款") << QStringLiteral("按时付款");
        // An empty signature, a null one and no member at all all show the same placeholder.
        QTest::newRow("empty signature") << true << QStringLiteral("") << QStringLiteral("暂未填写个性签名");
        QTest::newRow("no signature") << true << QString() << QStringLiteral("暂未填写个性签名");
        QTest::newRow("no member") << false << QString() << QStringLiteral("暂未填写个性签名");
    }
    void headerShowsTheMember()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QString, signature);
        QFETCH(QString, shownSignature);
        Member member = sampleMember();
        member.personalSignature = signature;
        member.headImagePath = QString();
        member.theLevel = 9;
        // With no member the nickname is empty and the level view is hidden.
        if (loggedIn)
            MemberManager::shareInstance()->setMember(member);
        else
            MemberManager::shareInstance()->setMember(nullptr);

        AccountInfoHeaderView header;
        QCOMPARE(header.nickNameLabel()->text(), loggedIn ? QStringLiteral("小明") : QString());
        QCOMPARE(header.autographLabel()->text(), shownSignature);
        QCOMPARE(header.levelView()->isHidden(), !loggedIn);
        if (loggedIn)
            QCOMPARE(header.levelView()->imageName(), QStringLiteral("ico_home_level6"));
        // Both images are converted to ARGB32 so that only their pixels are compared; with no head
        // image path the header shows the default login image.
        const QImage head = header.headerImageView()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(head, QPixmap::fromImage(Images::named(QStringLiteral("ico_login_default.png")))
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(header.headerImageView()->geometry(), QRect(10, 9, 53, 53));
        // The level view sits 2 points to the right of the name label's right edge.
        QCOMPARE(header.levelView()->x(), header.nickNameLabel()->geometry().right() + 1 + 2);
    }

    // A nickname cut to fit (trailing spaces or line breaks after it) shows its first
    // characters and "…", and the level follows what is drawn, as it follows a short name.
    void headerLevelFollowsTheShownName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("2,000 spaces") << QStringLiteral("小明") + QString(2000, QLatin1Char(' '));
        QTest::newRow("300 newlines") << QStringLiteral("小明") + QString(300, QLatin1Char('\n'));
        QTest::newRow("a long name") << QString(60, QChar(0x540D));
    }
    void headerLevelFollowsTheShownName()
    {
        QFETCH(QString, name);
        // Each name gets a fresh header; the gap is measured from the last column the label
        // actually inks, drawn on white, to the level view, and the lines are those the label lays
        // out for its content width.
        const auto gapAfterName = [](const QString &nickname) {
            Member member = sampleMember();
            member.theName = nickname;
            MemberManager::shareInstance()->setMember(member);
            AccountInfoHeaderView header;
            Label *label = header.nickNameLabel();
            const QStringList shown = label->linesForWidth(label->contentsRect().width());
            const int inkRight = InkPicture::inkRight(InkPicture::onWhite(label));
            return std::make_pair(shown.value(0), header.levelView()->x() - (label->x() + inkRight + 1));
        };
        const auto [shortName, shortGap] = gapAfterName(QStringLiteral("小明"));
        QCOMPARE(shortName, QStringLiteral("小明"));
        const auto [shown, gap] = gapAfterName(name);
        QVERIFY2(shown.startsWith(name.left(1)) && shown.endsWith(QChar(0x2026)), qPrintable(shown));
        // A gap within 2 points of the short name's gap shows that neither trailing whitespace nor
        // a cut name pushes the level view away from the text.
        QVERIFY2(std::abs(gap - shortGap) <= 2,
                 qPrintable(QStringLiteral("%1 points after the name, %2 after a short one").arg(gap).arg(shortGap)));
    }

    void headerRefreshesOnEveryAppearance()
    {
        ArchiveController *archive = showArchive();
        QCOMPARE(archive->accountHeaderView()->nickNameLabel()->text(), QStringLiteral("小明"));
        // A pushed screen changes the record; coming back shows the new values.
        NavigationController *stack = archive->navigationController();
        // The push hides the archive and the pop shows it again, which is when the header reads
        // the changed member record.
        stack->pushViewController(new ViewController, false);
        MemberManager::shareInstance()->member()->theName = QStringLiteral("大明");
        MemberManager::shareInstance()->member()->personalSignature = QString();
        stack->popViewControllerAnimated(false);
        QCOMPARE(archive->accountHeaderView()->nickNameLabel()->text(), QStringLiteral("大明"));
        QCOMPARE(archive->accountHeaderView()->autographLabel()->text(), QStringLiteral("暂未填写个性签名"));
    }
};

REGISTER_TEST(ArchiveControllerTest);
#include "ArchiveControllerTest.moc"
