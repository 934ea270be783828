/*
 * Tests the bank-reserved phone screen, from the grouping rule up to what the security centre
 * shows. PhoneNumberGrouping::groupedText is checked on single edits, then keys and pastes in the
 * field and the save button's enabling. The remaining tests cover the check before sending, what
 * the service receives, and how success and refusal reach the centre. Each test builds a fresh
 * World, shows a SecurityCenterVC, and pushes a BankRecommendPhoneVC whose delegate is that
 * centre. The centre's bank-phone row is where a result shows up.
 */
#include "SecurityFixture.h"
#include "TestRegistry.h"

#include "security/BankRecommendPhoneVC.h"
#include "security/BankRecommendPhoneView.h"
#include "security/PhoneNumberGrouping.h"
#include "security/SCLabelView.h"
#include "security/SecurityCenterVC.h"
#include "security/SecurityCenterView.h"
#include "security/SubmitButton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

using namespace SecurityFixture;

namespace {
// Fake replies are registered and requests counted under this path.
const QString kEndpoint = QStringLiteral("tuMemberUpdateBankPhone.tuhtml");
}

class BankPhoneTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<World> m_world;
    // QPointer members turn null once their controller is deleted, which the going-back test
    // relies on.
    QPointer<SecurityCenterVC> m_centre;
    QPointer<BankRecommendPhoneVC> m_screen;

    // Reached through the screen on each call, so these helpers are valid only while m_screen is
    // alive.
    BankRecommendPhoneView *form() const { return m_screen->bankRecommendPhoneView(); }
    TextField *phone() const { return form()->phoneTextField(); }
    // The centre shows numbers in grouped form; before any success it reads "138-1234-5678".
    QString centreValue() const
    {
        return m_centre->securityCenterView()->bankPhoneLabelView()->titleLabel()->text();
    }
    void submit() { QTest::mouseClick(form()->saveButton(), Qt::LeftButton); }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    // Order matters: the centre must be in the stack and be the delegate before the screen is
    // pushed, and the view is loaded so the form's fields exist before a test touches them.
    void init()
    {
        m_world = std::make_unique<World>();
        m_centre = new SecurityCenterVC;
        m_world->showInStack(m_centre);
        m_screen = new BankRecommendPhoneVC;
        m_screen->setDelegate(m_centre);
        m_world->stack->pushViewController(m_screen, false);
        m_screen->loadViewIfNeeded();
    }
    void cleanup() { m_world.reset(); }

    // location and length address the current grouped text, dashes included; the outcome is the
    // digits regrouped 3-4-4, at most eleven digits. For example, inserting "9" at 2 into
    // "138-1234-567" gives the digits 13981234567, shown as "139-8123-4567". Deleting index 1 of
    // "138-1234-5678" leaves ten digits, "181-2345-678". Removing only a dash regroups to the same
    // text, and a trailing dash is dropped ("138-" becomes "138"). A replacement may hold ASCII
    // digits and spaces only, and spaces are dropped.
    void groupingOfOneEdit_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result"); // null: refused
        QTest::newRow("first digit") << "" << 0 << 0 << "1"
                                     << "1";
        QTest::newRow("third digit, no dash yet") << "13" << 2 << 0 << "8"
                                                  << "138";
        QTest::newRow("fourth digit after a dash") << "138" << 3 << 0 << "1"
                                                   << "138-1";
        QTest::newRow("eleventh") << "138-1234-567" << 12 << 0 << "8"
                                  << "138-1234-5678";
        QTest::newRow("twelfth refused") << "138-1234-5678" << 13 << 0 << "9" << QString();
        QTest::newRow("inserted mid-number") << "138-1234-567" << 2 << 0 << "9"
                                             << "139-8123-4567";
        QTest::newRow("deleting a dash") << "138-1234" << 3 << 1 << ""
                                         << "138-1234";
        QTest::newRow("ddd-d less its digit") << "138-1" << 4 << 1 << ""
                                              << "138";
        QTest::newRow("a middle digit deleted") << "138-1234-5678" << 1 << 1 << ""
                                                << "181-2345-678";
        QTest::newRow("spaces dropped") << "" << 0 << 0 << "138 1234 5678"
                                        << "138-1234-5678";
        QTest::newRow("dashes refused") << "" << 0 << 0 << "138-1234-5678" << QString();
        QTest::newRow("plus refused") << "" << 0 << 0 << "+8613812345678" << QString();
        QTest::newRow("letters refused") << "138" << 3 << 0 << "a" << QString();
        QTest::newRow("full-width digit refused") << "138" << 3 << 0 << QStringLiteral("１") << QString();
        QTest::newRow("too long a paste") << "" << 0 << 0 << "138123456789" << QString();
        QTest::newRow("everything deleted") << "138-1234" << 0 << 8 << ""
                                            << "";
    }
    // When the edit is refused there is no value, so only the presence is compared.
    void groupingOfOneEdit()
    {
        QFETCH(QString, current);
        QFETCH(int, location);
        QFETCH(int, length);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        const std::optional<QString> grouped =
            PhoneNumberGrouping::groupedText(current, location, length, replacement);
        QCOMPARE(grouped.has_value(), !result.isNull());
        if (grouped)
            QCOMPARE(*grouped, result);
    }

    // Twelve keys are typed against eleven expected texts; value(i, last()) makes the twelfth key
    // expect the eleven-digit text unchanged, since the extra digit is refused.
    void elevenDigitsTypedOneByOne()
    {
        const QStringList expected{"1",           "13",           "138",          "138-1",
                                   "138-12",      "138-123",      "138-1234",     "138-1234-5",
                                   "138-1234-56", "138-1234-567", "138-1234-5678"};
        const QString digits = QStringLiteral("138123456789");
        phone()->setFocus();
        for (int i = 0; i < digits.size(); ++i) {
            QTest::keyClick(phone(), digits.at(i).toLatin1());
            QCOMPARE(phone()->text(), expected.value(i, expected.last()));
        }
        // 13 is eleven digits plus two dashes.
        QCOMPARE(phone()->text().size(), 13);
    }

    // After any regrouping the caret moves to the end of the text, 13 after the insert and 8 after
    // the dash deletion, not to where the edit happened.
    void editsInTheFieldRegroupWithTheCaretAtTheEnd()
    {
        typeInto(phone(), QStringLiteral("1381234567"));
        phone()->setCursorPosition(2);
        QTest::keyClick(phone(), '9');
        QCOMPARE(phone()->text(), QStringLiteral("139-8123-4567"));
        QCOMPARE(phone()->cursorPosition(), 13);

        phone()->setText(QStringLiteral("138-1234"));
        phone()->setCursorPosition(4);
        // With the caret at 4, backspace removes the dash at index 3, and regrouping puts it
        // straight back.
        QTest::keyClick(phone(), Qt::Key_Backspace);
        QCOMPARE(phone()->text(), QStringLiteral("138-1234"));
        QCOMPARE(phone()->cursorPosition(), 8);

        phone()->setText(QStringLiteral("138-1"));
        phone()->setCursorPosition(5);
        QTest::keyClick(phone(), Qt::Key_Backspace);
        QCOMPARE(phone()->text(), QStringLiteral("138"));
    }

    // The field starts as "139" with everything selected, so an accepted paste replaces it and a
    // refused paste leaves "139" showing.
    void pastes_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("spaces") << "138 1234 5678"
                                << "138-1234-5678";
        QTest::newRow("dashes") << "138-1234-5678"
                                << "139";
        QTest::newRow("plus") << "+8613812345678"
                              << "139";
        QTest::newRow("letters") << "138abcd"
                                 << "139";
    }
    void pastes()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        typeInto(phone(), QStringLiteral("139"));
        phone()->selectAll();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(phone(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(phone()->text(), shown);
    }

    // The password field has no grouping filter: spaces, dashes, plus signs and letters stay as
    // typed.
    void theSafePasswordFieldTakesAnything()
    {
        QVERIFY(form()->safePwdTextField()->isSecureTextEntry());
        typeInto(form()->safePwdTextField(), QStringLiteral("a b-+1"));
        QCOMPARE(form()->safePwdTextField()->text(), QStringLiteral("a b-+1"));
    }

    // A single phone digit with a password is enough to enable saving, and clearing that digit
    // disables it again, so the rule runs after each regrouped edit.
    void theRegroupingRunsTheEnablingRule()
    {
        typeInto(form()->safePwdTextField(), QStringLiteral("123456"));
        QVERIFY(!form()->saveButton()->isEnabled());
        phone()->setFocus();
        QTest::keyClick(phone(), '1');
        QVERIFY(phone()->isEditing());
        QVERIFY(form()->saveButton()->isEnabled());
        QTest::keyClick(phone(), Qt::Key_Backspace);
        QCOMPARE(phone()->text(), QString());
        QVERIFY(!form()->saveButton()->isEnabled());
    }

    void aWrongNumberIsNotSent_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::newRow("ten digits") << "1381234567";
        QTest::newRow("second digit 0") << "10812345678";
        QTest::newRow("first digit not 1") << "23812345678";
    }
    // Waiting for transfers to end before counting means a late request would still be seen; the
    // button stays enabled so the member can correct the number.
    void aWrongNumberIsNotSent()
    {
        QFETCH(QString, digits);
        typeInto(form()->safePwdTextField(), QStringLiteral("123456"));
        typeInto(phone(), digits);
        submit();
        QCOMPARE(shownHudTexts(), QStringList{QStringLiteral("请输入正确的手机号")});
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(), 0);
        QVERIFY(form()->saveButton()->isEnabled());
    }

    void theFormAsTheServiceReceivesIt_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::newRow("with info") << success(QStringLiteral("银行预留手机号修改成功"));
        QTest::newRow("without info") << success();
    }
    // The request carries the bare digits in p1 and the MD5 of the password exactly as typed,
    // space included, in p2. After success the screen pops back to the centre, which shows the new
    // number grouped. The stored member record still holds the old "13812345678".
    void theFormAsTheServiceReceivesIt()
    {
        QFETCH(QJsonObject, reply);
        m_world->reply(kEndpoint, reply);
        typeInto(form()->safePwdTextField(), QStringLiteral("pay 123"));
        typeInto(phone(), QStringLiteral("13987654321"));
        submit();
        QTRY_COMPARE(m_world->service->requestCount(kEndpoint), 1);
        const RecordedRequest request = m_world->service->requestsTo(kEndpoint).value(0);
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160125"));
        QCOMPARE(request.field(QStringLiteral("p1")), QStringLiteral("13987654321"));
        QCOMPARE(request.field(QStringLiteral("p2")), md5(QStringLiteral("pay 123")));
        QTRY_COMPARE(m_world->stack->topViewController(), m_centre.data());
        QCOMPARE(centreValue(), QStringLiteral("139-8765-4321"));
        QCOMPARE(MemberManager::shareInstance()->member()->bankCard->bankPhone,
                 QStringLiteral("13812345678"));
    }

    // The reply is delayed 300 ms and the screen is popped and deleted before it arrives; the
    // centre is still updated, so the result does not depend on the screen being alive.
    void goingBackDuringTheRequestKeepsTheSuccess()
    {
        m_world->reply(kEndpoint, success(QStringLiteral("修改成功")), 300);
        typeInto(form()->safePwdTextField(), QStringLiteral("123456"));
        typeInto(phone(), QStringLiteral("13987654321"));
        submit();
        QTRY_COMPARE(m_world->service->requestCount(kEndpoint), 1);
        m_world->stack->popViewControllerAnimated(false);
        QTRY_VERIFY(!m_screen);
        QTRY_COMPARE(centreValue(), QStringLiteral("139-8765-4321"));
        QCOMPARE(m_world->stack->topViewController(), m_centre.data());
    }

    // A refusal shows the service's message, keeps the screen on top with the grouped number, and
    // leaves the centre's value untouched.
    void aRefusalKeepsTheForm()
    {
        m_world->reply(kEndpoint, failure(QStringLiteral("安全密码错误")));
        typeInto(form()->safePwdTextField(), QStringLiteral("000000"));
        typeInto(phone(), QStringLiteral("13987654321"));
        submit();
        QTRY_VERIFY(shownHudWithText(QStringLiteral("安全密码错误")));
        QCOMPARE(m_world->stack->topViewController(), m_screen.data());
        QCOMPARE(phone()->text(), QStringLiteral("139-8765-4321"));
        QCOMPARE(centreValue(), QStringLiteral("138-1234-5678"));
    }
};

REGISTER_TEST(BankPhoneTest);
#include "BankPhoneTest.moc"
