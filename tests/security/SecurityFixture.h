#pragma once

#include "ScreenTestHelpers.h"

#include <QCryptographicHash>

namespace SecurityFixture {

using ScreenTest::shownHudTexts;
using ScreenTest::shownHudWithText;
using ScreenTest::tapRow;
using ScreenTest::tapThroughWindow;
using ScreenTest::typeInto;
using ScreenTest::AnswerWatch;
using ScreenTest::nothingSentTo;

// The member of the sample replies: a bank card with its phone and three saved questions.
inline Member sampleMember()
{
    Member member;
    member.memberId = QStringLiteral("10086");
    member.loginCode = QStringLiteral("A10086");
    member.theName = QStringLiteral("小明");
    BankCard card;
    card.bankName = QStringLiteral("中国工商银行");
    card.cardNumber = QStringLiteral("6222020200112233445");
    card.bankPhone = QStringLiteral("13812345678");
    member.bankCard = card;
    SaveQuestion questions;
    questions.questionOne = QStringLiteral("您母亲的姓名是？");
    questions.questionTwo = QStringLiteral("您的出生地是？");
    questions.questionThree = QStringLiteral("您小学班主任的名字是？");
    questions.questionOneIndex = QStringLiteral("1");
    questions.questionTwoIndex = QStringLiteral("4");
    questions.questionThreeIndex = QStringLiteral("7");
    questions.answerOne = QStringLiteral("王");
    questions.answerTwo = QStringLiteral("北京");
    questions.answerThree = QStringLiteral("李");
    member.saveQuestion = questions;
    return member;
}

// MD5 as 32 upper-case hexadecimal digits, computed here on its own.
inline QString md5(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

inline QJsonObject success(const QString &info = QString())
{
    QJsonObject reply{{QStringLiteral("result"), QStringLiteral("success")}};
    if (!info.isNull())
        reply.insert(QStringLiteral("info"), info);
    return reply;
}

inline QJsonObject failure(const QString &info)
{
    return QJsonObject{{QStringLiteral("result"), QStringLiteral("fail")}, {QStringLiteral("info"), info}};
}

// One test's world, with the sample member logged in; the screen the test starts from is
// the root of the stack, loaded, in the active window.
class World : public ScreenTest::World
{
public:
    World() : ScreenTest::World(sampleMember()) {}

    NavigationController *showInStack(ViewController *root)
    {
        ScreenTest::World::showInStack(root);
        QApplication::setActiveWindow(Screen::mainScreen());
        root->loadViewIfNeeded();
        return stack;
    }
};

} // namespace SecurityFixture
