/*
 * Tests the security centre page: its five rows and their styling, which flow a tap on each row
 * opens, and how the bank phone value is built from the member record. `showCentre` places a new
 * SecurityCenterVC as the stack's root with the navigation bar hidden. `row(tag)` maps tags 101 to
 * 105 onto the view's five label views in a fixed order. Tests that vary the member set it on
 * MemberManager before calling `showCentre`.
 */
#include "SecurityFixture.h"
#include "TestRegistry.h"

#include "archive/ArchiveController.h"
#include "security/BankRecommendPhoneVC.h"
#include "security/ModifyLoginPasswordVC.h"
#include "security/ModifySafePasswordVC.h"
#include "security/SCLabelView.h"
#include "security/SecurityCenterVC.h"
#include "security/SecurityCenterView.h"
#include "security/SecurityStyle.h"

#include <QLabel>
#include <QPushButton>

using namespace SecurityFixture;

class SecurityCenterTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<World> m_world;
    // Set by `showCentre`; `row` dereferences it, so `showCentre` must come first.
    QPointer<SecurityCenterVC> m_centre;

    SecurityCenterVC *showCentre()
    {
        m_centre = new SecurityCenterVC;
        // The page sits below the archive's header, never under a bar.
        m_world->showInStack(m_centre)->setNavigationBarHidden(true);
        return m_centre;
    }
    // Tag 101 is the bank phone row, 102 login password, 103 safe password, 104 security questions
    // and 105 cancellation. Only 101 to 105 index the list.
    SCLabelView *row(int tag) const
    {
        SecurityCenterView *view = m_centre->securityCenterView();
        return QList<SCLabelView *>{view->bankPhoneLabelView(), view->loginPwdLabelView(),
                                    view->safePwdLabelView(), view->securityLabelView(),
                                    view->cancelLabelView()}
            .at(tag - 101);
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init() { m_world = std::make_unique<World>(); }
    void cleanup() { m_world.reset(); }

    // The archive builds three child controllers, and the centre is the one at index 1.
    void theArchiveHostsTheCentreAsItsSecondPage()
    {
        auto *archive = new ArchiveController;
        m_world->showInStack(archive);
        QCOMPARE(archive->childControllers().size(), 3);
        QVERIFY(qobject_cast<SecurityCenterVC *>(archive->childControllers().at(1)));
    }

    // Checks each row's name, value and action text in tag order. The bank phone is shown grouped
    // 3-4-4, both passwords are masked, and the cancellation row has no value. `titleLabel` may be
    // null, which counts as an empty string.
    void rowsInOrder()
    {
        showCentre();
        const QStringList names{QStringLiteral("银行预留手机"), QStringLiteral("登录密码"),
                                QStringLiteral("安全密码"), QStringLiteral("密保问题"),
                                QStringLiteral("注销账号")};
        const QStringList values{QStringLiteral("138-1234-5678"), QStringLiteral("●●●●●●"),
                                 QStringLiteral("●●●●●●"), QStringLiteral("已设置密保"), QString()};
        for (int tag = 101; tag <= 105; ++tag) {
            SCLabelView *view = row(tag);
            QCOMPARE(view->subTitleLabel()->text(), names.at(tag - 101));
            QCOMPARE(view->titleLabel() ? view->titleLabel()->text() : QString(), values.at(tag - 101));
            QCOMPARE(view->rightLabel()->text(),
                     tag == 105 ? QStringLiteral("请谨慎操作") : QStringLiteral("修改"));
            // Rows 104 and 105 end their boxes without a line.
            QCOMPARE(view->lineView()->isVisible(), tag <= 103);
            QVERIFY(view->arrowView()->isVisible());
        }
        // Only the cancellation row uses the changed style: a 16-pixel name, and the warning
        // colour on both the name and the action. The other rows keep the link blue on the action.
        SCLabelView *cancel = row(105);
        QVERIFY(cancel->changeStyle());
        QCOMPARE(cancel->subTitleLabel()->font().pixelSize(), 16);
        QCOMPARE(cancel->subTitleLabel()->palette().color(QPalette::WindowText), SecurityStyle::kWarning);
        QCOMPARE(cancel->rightLabel()->palette().color(QPalette::WindowText), SecurityStyle::kWarning);
        QCOMPARE(row(101)->rightLabel()->palette().color(QPalette::WindowText), SecurityStyle::kLinkBlue);
        // The boxes run one point past both screen edges.
        SecurityCenterView *view = m_centre->securityCenterView();
        // With a row height of 39, the first box holds four rows: y = 11 and height 156. The
        // second box starts 14 points lower, at 11 + 156 + 14 = 181, with height 45 for the single
        // cancellation row.
        QCOMPARE(view->firstBox()->geometry(), QRect(-1, 11, view->width() + 2, 4 * 39));
        QCOMPARE(view->secondBox()->geometry(), QRect(-1, 11 + 4 * 39 + 14, view->width() + 2, 45));
    }

    // `where` chooses the value label, the arrow or the action label, and `screen` is the expected
    // class name of the pushed controller.
    void aTapRightOfTheNameOpensTheFlow_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("screen");
        QTest::newRow("bank phone, value") << 101 << "value"
                                           << "BankRecommendPhoneVC";
        QTest::newRow("bank phone, arrow") << 101 << "arrow"
                                           << "BankRecommendPhoneVC";
        QTest::newRow("login password, action") << 102 << "action"
                                                << "ModifyLoginPasswordVC";
        QTest::newRow("safe password, value") << 103 << "value"
                                              << "ModifySafePasswordVC";
        QTest::newRow("security questions, value") << 104 << "value"
                                                   << "ModifySecurityVC";
        QTest::newRow("cancellation, action") << 105 << "action"
                                              << "CancelAccountVC";
    }
    void aTapRightOfTheNameOpensTheFlow()
    {
        QFETCH(int, tag);
        QFETCH(QString, where);
        QFETCH(QString, screen);
        showCentre();
        SCLabelView *view = row(tag);
        // Any `where` other than "value" or "arrow" selects the right-hand action label.
        QWidget *target = where == QLatin1String("value")   ? static_cast<QWidget *>(view->titleLabel())
                          : where == QLatin1String("arrow") ? static_cast<QWidget *>(view->arrowView())
                                                            : static_cast<QWidget *>(view->rightLabel());
        // The tap goes through the window, so hit-testing decides which widget receives it.
        tapThroughWindow(target);
        ViewController *top = m_world->stack->topViewController();
        QVERIFY(top != m_centre);
        QCOMPARE(QString::fromLatin1(top->metaObject()->className()), screen);
        // A pushed screen must either hide the bottom bar or sit directly on the centre as the
        // second controller.
        QVERIFY(top->hidesBottomBarWhenPushed() || m_world->stack->viewControllers().size() == 2);
        if (auto *bank = qobject_cast<BankRecommendPhoneVC *>(top))
            QCOMPARE(bank->delegate(), static_cast<BankRecommendPhoneVCDelegate *>(m_centre.data()));
    }

    // Taps on every row's name label push nothing, so the stack keeps its single controller.
    void aTapOnTheNameDoesNothing()
    {
        showCentre();
        for (int tag = 101; tag <= 105; ++tag)
            tapThroughWindow(row(tag)->subTitleLabel());
        QCOMPARE(m_world->stack->viewControllers().size(), 1);
    }

    // "13812345678" is grouped as 138-1234-5678. An already grouped number is shown unchanged, and
    // dashes at the ends are dropped before grouping. A missing phone or a missing card shows
    // empty text.
    void bankPhoneGroupedFromTheRecord_data()
    {
        QTest::addColumn<bool>("hasCard");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits") << true << "13812345678"
                                << "138-1234-5678";
        QTest::newRow("already grouped") << true << "138-1234-5678"
                                         << "138-1234-5678";
        QTest::newRow("dash at the ends") << true << "-13812345678-"
                                          << "138-1234-5678";
        QTest::newRow("no phone") << true << QString() << "";
        QTest::newRow("no card") << false << QString() << "";
    }
    void bankPhoneGroupedFromTheRecord()
    {
        QFETCH(bool, hasCard);
        QFETCH(QString, phone);
        QFETCH(QString, shown);
        Member member = sampleMember();
        if (hasCard)
            member.bankCard->bankPhone = phone;
        else
            member.bankCard.reset();
        MemberManager::shareInstance()->setMember(member);
        showCentre();
        // The value label is there even without a number, so a new one can show.
        QVERIFY(row(101)->titleLabel());
        QCOMPARE(row(101)->titleLabel()->text(), shown);
    }

    void aChangedNumberShowsAlsoWithoutAnEarlierOne_data()
    {
        QTest::addColumn<bool>("hasCard");
        QTest::newRow("with a card") << true;
        QTest::newRow("no card") << false;
    }
    // `changeBankPhone` shows "13987654321" as 139-8765-4321 in a visible, non-zero-width label,
    // even when the member had no card. The member record keeps its card state and its old number,
    // and the login password row still shows its mask.
    void aChangedNumberShowsAlsoWithoutAnEarlierOne()
    {
        QFETCH(bool, hasCard);
        Member member = sampleMember();
        if (!hasCard)
            member.bankCard.reset();
        MemberManager::shareInstance()->setMember(member);
        showCentre();
        m_centre->changeBankPhone(QStringLiteral("13987654321"));
        QCOMPARE(row(101)->titleLabel()->text(), QStringLiteral("139-8765-4321"));
        QVERIFY(row(101)->titleLabel()->isVisible());
        QVERIFY(row(101)->titleLabel()->width() > 0);
        // The record is not touched, and the other rows stay.
        const std::shared_ptr<Member> held = MemberManager::shareInstance()->member();
        QCOMPARE(held->bankCard.has_value(), hasCard);
        if (hasCard)
            QCOMPARE(held->bankCard->bankPhone, QStringLiteral("13812345678"));
        QCOMPARE(row(102)->titleLabel()->text(), QStringLiteral("●●●●●●"));
    }

    // With no member, the bank phone value is empty, yet the arrow still opens the bank phone
    // screen.
    void noMemberBuildsEmptyRows()
    {
        MemberManager::shareInstance()->setMember(nullptr);
        showCentre();
        QCOMPARE(row(101)->titleLabel()->text(), QString());
        tapThroughWindow(row(101)->arrowView());
        QVERIFY(m_world->top<BankRecommendPhoneVC>());
    }
};

REGISTER_TEST(SecurityCenterTest);
#include "SecurityCenterTest.moc"
