/*
 * Drives the safe-password change screen through the fixture's World, where each test starts with
 * the sample member logged in, a plain root controller, and ModifySafePasswordVC pushed on top of
 * it. The helpers pick a security question through the question list screen, type into the four
 * text rows and tap save, all through `form()`. The tests cover when the save button is enabled,
 * the local checks that stop a submit before any request, the exact fields sent to `kEndpoint`,
 * and how a success or a refusal changes the stack. `chooseQuestion` must run while the form is on
 * top, since it waits for the stack to come back to `m_screen`.
 */
#include "SecurityFixture.h"
#include "TestRegistry.h"

#include "security/MPTextFieldView.h"
#include "security/ModifySafePasswordVC.h"
#include "security/ModifySafePasswordView.h"
#include "security/ModifySecurityQuestionListVC.h"
#include "security/SubmitButton.h"

#include <QPushButton>

using namespace SecurityFixture;

namespace {
// Service path that replies are queued for and that request counts are filtered by.
const QString kEndpoint = QStringLiteral("tuMemberUpdatePayPassword.tuhtml");
}

class SafePasswordTest : public QObject
{
    Q_OBJECT
private:
    // Replaced in `init` and dropped in `cleanup`, so no state carries from one test to the next.
    std::unique_ptr<World> m_world;
    QPointer<ViewController> m_root;
    // Guarded pointers, compared against the stack's top to tell whether the form stayed or the
    // stack went back to the root.
    QPointer<ModifySafePasswordVC> m_screen;

    // Dereferences `m_screen`, so it is only usable between `init` and `cleanup`.
    ModifySafePasswordView *form() const { return m_screen->modifySafePwdView(); }
    TextField *field(MPTextFieldView *row) const { return row->contentTextField(); }

    // Tapping the question row's cover button pushes the question list; tapping a row there fills
    // the question and pops back. With the sample member, row 0 gives question index "1", row 1
    // gives "4" and row 2 gives "7".
    void chooseQuestion(int row)
    {
        QTest::mouseClick(form()->questionTextFieldView()->coverButton(), Qt::LeftButton);
        auto *chooser = m_world->top<ModifySecurityQuestionListVC>();
        QVERIFY(chooser);
        QVERIFY(tapRow(chooser->theTabelView(), row));
        QTRY_COMPARE(m_world->stack->topViewController(), m_screen.data());
    }
    // Fills identity, answer, new password and confirmation, in that order.
    void fill(const QString &id, const QString &answer, const QString &password, const QString &confirmation)
    {
        typeInto(field(form()->identityNumberTextFieldView()), id);
        typeInto(field(form()->answerTextFieldView()), answer);
        typeInto(field(form()->newPwdTextFieldView()), password);
        typeInto(field(form()->confromTextFieldView()), confirmation);
    }
    void submit() { QTest::mouseClick(form()->saveButton(), Qt::LeftButton); }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_world = std::make_unique<World>();
        m_root = new ViewController;
        m_world->showInStack(m_root);
        // `m_root` stays under the form and is where a successful submit returns to.
        m_screen = m_world->push(new ModifySafePasswordVC);
    }
    void cleanup() { m_world.reset(); }

    // The first five rows fail the format check. Lengths 5 and 21 sit one character outside the
    // allowed range, and a space or a Chinese character is refused. Row two expects the format
    // message although its confirmation also differs, so the format check runs before the
    // comparison. The last row shows that the comparison is case-sensitive.
    void localChecksInOrder_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        const QString format = QStringLiteral("密码由6~20位字母、数字或符号组成");
        const QString mismatch = QStringLiteral("两次输入的密码不一致");
        QTest::newRow("5 characters") << "abc12"
                                      << "abc12" << format;
        QTest::newRow("5, confirmation differs") << "abc12"
                                                 << "zzz" << format;
        QTest::newRow("21 characters") << QString(21, QLatin1Char('a')) << "other" << format;
        QTest::newRow("a space") << "abc 123"
                                 << "abc 123" << format;
        QTest::newRow("a Chinese character")
            << QStringLiteral("abc中123") << QStringLiteral("abc中123") << format;
        QTest::newRow("valid, different") << "abc123"
                                          << "abc124" << mismatch;
        QTest::newRow("valid, case differs") << "abc123"
                                             << "ABC123" << mismatch;
    }
    void localChecksInOrder()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        chooseQuestion(0);
        fill(QStringLiteral("12345X"), QStringLiteral("王"), password, confirmation);
        // The button only needs every field filled and a question chosen; the password rules are
        // checked on submit.
        QVERIFY(form()->saveButton()->isEnabled());
        submit();
        // Exactly one HUD is shown, so a failed check stops before any later check adds a second
        // message.
        QCOMPARE(shownHudTexts(), QStringList{message});
        // An error message of the form view, over the key window.
        QCOMPARE(shownHudWithText(message)->mode(), ProgressHUD::Mode::CustomView);
        // Waits for transfers to end so that a request sent late would still be counted before
        // asserting none.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(), 0);
        QCOMPARE(m_world->stack->topViewController(), m_screen.data());
        QCOMPARE(field(form()->newPwdTextFieldView())->text(), password);
    }

    // With all four fields filled but no question, the button stays disabled with the pale title
    // colour. Choosing row 2 enables it, turns the title white and takes the sample member's third
    // question with id "7".
    void theButtonWaitsForAQuestion()
    {
        QVERIFY(!form()->saveButton()->isEnabled());
        QCOMPARE(form()->saveButton()->titleColor(), QColor(255, 181, 169));
        fill(QStringLiteral("12345X"), QStringLiteral("王"), QStringLiteral("abc123"),
             QStringLiteral("abc123"));
        QVERIFY(!form()->saveButton()->isEnabled());
        chooseQuestion(2);
        QVERIFY(form()->saveButton()->isEnabled());
        QCOMPARE(form()->saveButton()->titleColor(), QColor(Qt::white));
        QCOMPARE(field(form()->questionTextFieldView())->text(), QStringLiteral("您小学班主任的名字是？"));
        QCOMPARE(m_screen->questionId(), QStringLiteral("7"));
    }

    void emptyingAnyFieldDisables()
    {
        chooseQuestion(0);
        fill(QStringLiteral("12345X"), QStringLiteral("王"), QStringLiteral("abc123"),
             QStringLiteral("abc123"));
        // Each row in turn is emptied and then restored, so every single field alone is shown to
        // disable the button.
        for (MPTextFieldView *row : {form()->identityNumberTextFieldView(), form()->answerTextFieldView(),
                                     form()->newPwdTextFieldView(), form()->confromTextFieldView()}) {
            TextField *typed = field(row);
            const QString kept = typed->text();
            // Clears through focus, select-all and a Backspace key event rather than `setText`,
            // the way a user would.
            typed->setFocus();
            typed->selectAll();
            QTest::keyClick(typed, Qt::Key_Backspace);
            // The row's object name labels the failure message.
            QVERIFY2(!form()->saveButton()->isEnabled(), qPrintable(row->objectName()));
            typeInto(typed, kept);
            QVERIFY(form()->saveButton()->isEnabled());
        }
    }

    // With `saveQuestion` removed from the member, choosing a row leaves the question empty and
    // the button disabled, even though the other fields are filled.
    void aMemberWithoutQuestionsCannotSubmit()
    {
        Member member = sampleMember();
        member.saveQuestion.reset();
        MemberManager::shareInstance()->setMember(member);
        fill(QStringLiteral("12345X"), QStringLiteral("王"), QStringLiteral("abc123"),
             QStringLiteral("abc123"));
        chooseQuestion(1);
        QVERIFY(field(form()->questionTextFieldView())->text().isEmpty());
        QVERIFY(!form()->saveButton()->isEnabled());
    }

    void theFormAsTheServiceReceivesIt_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::newRow("with info") << success(QStringLiteral("安全密码修改成功"));
        QTest::newRow("without info") << success();
    }
    // Both replies, with or without `info`, must pop back to the root. The values are chosen to
    // show that nothing is trimmed: `p1` keeps the inner space and `p3` the trailing space, `p2`
    // is the index of the chosen question ("4" for row 1), and `p4` is the upper-case MD5 hex of
    // the password.
    void theFormAsTheServiceReceivesIt()
    {
        QFETCH(QJsonObject, reply);
        m_world->reply(kEndpoint, reply);
        chooseQuestion(1);
        fill(QStringLiteral("abc 12345X"), QStringLiteral("北京 "), QStringLiteral("Pa$$w0rd"),
             QStringLiteral("Pa$$w0rd"));
        submit();
        QTRY_COMPARE(m_world->service->requestCount(kEndpoint), 1);
        const RecordedRequest request = m_world->service->requestsTo(kEndpoint).value(0);
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160322"));
        QCOMPARE(request.field(QStringLiteral("p1")), QStringLiteral("abc 12345X"));
        QCOMPARE(request.field(QStringLiteral("p2")), QStringLiteral("4"));
        QCOMPARE(request.field(QStringLiteral("p3")), QStringLiteral("北京 "));
        QCOMPARE(request.field(QStringLiteral("p4")), md5(QStringLiteral("Pa$$w0rd")));
        QTRY_COMPARE(m_world->stack->topViewController(), m_root.data());
        // The record keeps what it had.
        QCOMPARE(MemberManager::shareInstance()->member()->saveQuestion->questionTwoIndex,
                 QStringLiteral("4"));
    }

    // A fail reply shows its `info` text and leaves the form on top with every value and the
    // enabled button intact.
    void aRefusalKeepsTheForm()
    {
        m_world->reply(kEndpoint, failure(QStringLiteral("答案错误")));
        chooseQuestion(0);
        fill(QStringLiteral("12345X"), QStringLiteral("错"), QStringLiteral("abc123"),
             QStringLiteral("abc123"));
        submit();
        QTRY_VERIFY(shownHudWithText(QStringLiteral("答案错误")));
        QCOMPARE(m_world->stack->topViewController(), m_screen.data());
        QCOMPARE(field(form()->answerTextFieldView())->text(), QStringLiteral("错"));
        QCOMPARE(field(form()->questionTextFieldView())->text(), QStringLiteral("您母亲的姓名是？"));
        QVERIFY(form()->saveButton()->isEnabled());
        // The message goes after a second; the member can send again.
        QTRY_VERIFY_WITH_TIMEOUT(!shownHudWithText(QStringLiteral("答案错误")), 2500);
        submit();
        QTRY_COMPARE(m_world->service->requestCount(kEndpoint), 2);
        QCOMPARE(m_world->service->requestsTo(kEndpoint).value(1).field(QStringLiteral("p2")),
                 QStringLiteral("1"));
        QTRY_VERIFY(shownHudWithText(QStringLiteral("答案错误")));
    }
};

REGISTER_TEST(SafePasswordTest);
#include "SafePasswordTest.moc"
