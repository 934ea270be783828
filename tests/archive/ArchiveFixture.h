/*
 * Builds the shared setup for the archive screen tests. Each World starts logged in as one fully
 * filled sample member, so screens that show member fields have data. The file also adds two
 * helpers: a pixel comparison of a button's icon against a named picture, and compact JSON
 * encoding for scripted reply bodies.
 */
#pragma once

#include "ScreenTestHelpers.h"

#include "platform/Images.h"
#include "platform/NavigationBar.h"

#include <QAbstractButton>
#include <QIcon>

namespace ArchiveFixture {

using ScreenTest::shownHudTexts;
using ScreenTest::tapThroughWindow;
using ScreenTest::AnswerWatch;
using ScreenTest::nothingSentTo;

// The member of the sample replies, with every field the archive shows.
inline Member sampleMember()
{
    Member member;
    member.memberId = QStringLiteral("10086");
    member.loginCode = QStringLiteral("A10086");
    member.theName = QStringLiteral("小明");
    member.theLevel = 3;
    member.personalSignature = QStringLiteral("诚信交易，按时付款");
    member.lastOrderStar = 4;
    member.phoneNumber = QStringLiteral("13812345678");
    member.email = QStringLiteral("xiaoming@example.com");
    member.alipay = QStringLiteral("xiaoming@example.com");
    member.alipayImagePath = QStringLiteral("files/alipay.png");
    BankCard card;
    card.bankName = QStringLiteral("ICBC");
    card.bankBranchName = QStringLiteral("Haidian");
    card.cardNumber = QStringLiteral("6222020200112233445");
    member.bankCard = card;
    return member;
}

// Whether a button shows the named picture.
inline bool showsImage(QAbstractButton *button, const QString &name)
{
    const QImage expected = Images::named(name);
    // An unknown picture name gives a null image, so a missing picture counts as not shown instead
    // of matching an empty icon.
    if (!button || expected.isNull())
        return false;
    const QImage shown = button->icon().pixmap(expected.size()).toImage();
    // Both images are converted to ARGB32 first, so a format difference alone cannot make equal
    // pixels compare unequal.
    return shown.convertToFormat(QImage::Format_ARGB32) == expected.convertToFormat(QImage::Format_ARGB32);
}

inline QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// One test's world, with the member of the sample replies logged in.
class World : public ScreenTest::World
{
public:
    World() : ScreenTest::World(sampleMember()) {}
};

} // namespace ArchiveFixture
