/*
 * Builds and lays out the home header: background image, round head picture, a name with a level
 * badge after it, the signature, a logout button, a wallet strip along the bottom, and a
 * transparent button over the member area. Each tap becomes an integer code passed to the
 * HomeHeadDelegate: 0 for the member area, 1 for logout, and 0–3 for the wallet strip in P, G, M,
 * ticket order. updateMemberInfo fans a Member out to the per-field setters.
 */
#include "HomeHeadView.h"

#include "CustomWalletButton.h"
#include "HomeStyle.h"
#include "WalletToolView.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXString.h"
#include "platform/Label.h"
#include "session/Member.h"
#include "ui/LevelView.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "platform/Images.h"

namespace {
constexpr int kHeadSize = 57;
constexpr int kHeadLeft = 10;
constexpr int kHeadTop = 38;
constexpr int kHeadRadius = 29;
constexpr int kNameGap = 12;
constexpr int kNameSlack = 1; // the name's label is a point wider than its text
constexpr int kHomeHeadViewLineGap = 6;
constexpr int kHomeHeadViewLineHeight = 18;
constexpr int kLevelGap = 7;
constexpr int kLevelWidth = 45;
constexpr int kLevelRadius = 10;
constexpr int kLogoutWidth = 55;
constexpr int kLogoutHeight = 44;
constexpr int kLogoutRight = 10;
constexpr int kBgButtonGap = 20;
constexpr int kStripHeight = 65;

// The placeholder updateSign shows when the signature is empty.
const QString kEmptySignature = QStringLiteral("暂未填写个性签名");

} // namespace

HomeHeadView::HomeHeadView(QWidget *parent)
    : QWidget(parent)
{
    initializeViews();
}

void HomeHeadView::initializeViews()
{
    // Created first, so it stays below every later child in stacking order.
    m_theBgImageView = HomeStyle::imageView(this, QStringLiteral("bg_home_top"), QStringLiteral("theBgImageView"));

    m_theHeadImageView =
        HomeStyle::imageView(this, QStringLiteral("ico_login_default"), QStringLiteral("theHeadImageView"));

    m_theNameLabel = HomeStyle::plainLabel(this, HomeStyle::systemFont(16), Qt::white,
                                           Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("theNameLabel"));

    m_theLevelView = new LevelView(1, this);
    m_theLevelView->setObjectName(QStringLiteral("theLevelView"));

    m_theSignLabel = HomeStyle::plainLabel(this, HomeStyle::systemFont(15), Qt::white,
                                           Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("theSignLabel"));

    m_theLogoutButton = new QPushButton(this);
    m_theLogoutButton->setObjectName(QStringLiteral("theLogoutButton"));
    m_theLogoutButton->setFocusPolicy(Qt::NoFocus);
    m_theLogoutButton->setIcon(QIcon(QPixmap::fromImage(Images::named(QStringLiteral("ico_home_logout")))));
    m_theLogoutButton->setText(QStringLiteral("退出"));
    m_theLogoutButton->setFont(HomeStyle::systemFont(13));
    m_theLogoutButton->setFlat(true);
    m_theLogoutButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none;"
                                                    " padding: 0px; }"
                                                    "QPushButton:pressed { color: grey; }"));
    // The connection uses this view as its context, so it is dropped when the view is destroyed.
    connect(m_theLogoutButton, &QPushButton::clicked, this, [this] { headerTapped(1); });

    m_theWalletToolView = new WalletToolView(this);
    m_theWalletToolView->setObjectName(QStringLiteral("theWalletToolView"));
    // The list order fixes the code each button reports: a button's position here is its wallet
    // operation.
    const QList<CustomWalletButton *> strip{
        m_theWalletToolView->thePWalletButton(), m_theWalletToolView->theGWalletButton(),
        m_theWalletToolView->theMWalletButton(), m_theWalletToolView->theTicketButton()};
    for (int i = 0; i < strip.size(); ++i)
        connect(strip[i], &QAbstractButton::clicked, this, [this, i] { walletTapped(i); });

    // Above the member area, so a tap on the head, name, level or signature lands here.
    m_theBgButton = new QPushButton(this);
    m_theBgButton->setObjectName(QStringLiteral("theBgButton"));
    m_theBgButton->setFocusPolicy(Qt::NoFocus);
    m_theBgButton->setFlat(true);
    m_theBgButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    connect(m_theBgButton, &QPushButton::clicked, this, [this] { headerTapped(0); });
}

void HomeHeadView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void HomeHeadView::layoutSubviews()
{
    const int w = width();
    m_theBgImageView->setGeometry(rect());
    m_theHeadImageView->setGeometry(kHeadLeft, kHeadTop, kHeadSize, kHeadSize);
    // A radius of 29 on a 57-point square turns the head picture into a circle.
    HomeStyle::clipToRoundedRect(m_theHeadImageView, kHeadRadius);

    const double headCenterY = kHeadTop + kHeadSize / 2.0;
    const int nameLeft = kHeadLeft + kHeadSize + kNameGap;
    // The head's centre is at 38 + 28.5 = 66.5, so the name line's top is qRound(66.5 − 6 − 18) =
    // qRound(42.5) = 43. Likewise, the signature's top below is qRound(72.5) = 73.
    const int nameTop = qRound(headCenterY - kHomeHeadViewLineGap - kHomeHeadViewLineHeight);
    const int logoutLeft = w - kLogoutRight - kLogoutWidth;

    // The name is as wide as what it shows (and a point); the level icon follows its last
    // character, always whole, and never passes the logout button: a name too long is cut.
    const int nameRoom = qMax(0, logoutLeft - kLevelWidth - kLevelGap - nameLeft - kNameSlack);
    // On a 375-wide view, logoutLeft = 375 − 10 − 55 = 310 and nameLeft = 79. That leaves nameRoom
    // = 310 − 45 − 7 − 79 − 1 = 178 points for the text.
    m_theNameLabel->setGeometry(nameLeft, nameTop, m_theNameLabel->shownWidth(nameRoom) + kNameSlack,
                                kHomeHeadViewLineHeight);
    const int levelLeft = nameLeft + m_theNameLabel->width() + kLevelGap;
    // qMin bounds the badge to the room left before logoutLeft, and qMax keeps that width from
    // going negative.
    m_theLevelView->setGeometry(levelLeft, nameTop, qMax(0, qMin(kLevelWidth, logoutLeft - levelLeft)), kHomeHeadViewLineHeight);
    HomeStyle::clipToRoundedRect(m_theLevelView, kLevelRadius);

    const int signTop = qRound(headCenterY + kHomeHeadViewLineGap);
    m_theSignLabel->setGeometry(nameLeft, signTop, qMax(0, logoutLeft - nameLeft), kHomeHeadViewLineHeight);

    const int nameCenterY = nameTop + kHomeHeadViewLineHeight / 2;
    // The logout button is centred on the name line: its top is 43 + 9 − 22 = 30.
    m_theLogoutButton->setGeometry(logoutLeft, nameCenterY - kLogoutHeight / 2, kLogoutWidth, kLogoutHeight);

    m_theWalletToolView->setGeometry(0, height() - kStripHeight, w, kStripHeight);
    // Covers the head, name, level and signature but stops 20 points short of the logout button,
    // so that button keeps its own taps. It ends at y = 95, above the wallet strip, which starts
    // at 180 − 65 = 115.
    m_theBgButton->setGeometry(kHeadLeft, kHeadTop, qMax(0, logoutLeft - kBgButtonGap - kHeadLeft), kHeadSize);
}

void HomeHeadView::updateMemberInfo(const Member *member)
{
    // With a null member, the values already on screen stay.
    if (!member)
        return;
    updateHeadImage(member->headImagePath);
    updateTheName(member->theName);
    updateTheLevel(member->theLevel);
    updateSign(member->personalSignature);
    updatePWallet(member->pWallet);
    updateGWallet(member->gWallet);
    updateMWallet(member->mWallet);
    updateTickets(member->tTicket);
}

void HomeHeadView::updateHeadImage(const QString &path)
{
    // The picture shown now stays until the new one has loaded.
    ImageViewCache::imageCache(m_theHeadImageView, path, ImageViewCache::shownImage(m_theHeadImageView));
}

void HomeHeadView::updateTheName(const QString &name)
{
    m_theNameLabel->setText(KXString::oneLine(name));
    // A new layout is needed because the label's width, and so the badge's position, follows the
    // new text.
    layoutSubviews();
}

void HomeHeadView::updateTheLevel(int level)
{
    m_theLevelView->updateLevel(level);
}

void HomeHeadView::updateSign(const QString &sign)
{
    m_theSignLabel->setText(sign.isEmpty() ? kEmptySignature : sign);
}

void HomeHeadView::updatePWallet(double amount)
{
    m_theWalletToolView->updatePWallet(amount);
}

void HomeHeadView::updateGWallet(double amount)
{
    m_theWalletToolView->updateGWallet(amount);
}

void HomeHeadView::updateMWallet(double amount)
{
    m_theWalletToolView->updateMWallet(amount);
}

void HomeHeadView::updateTickets(int tickets)
{
    m_theWalletToolView->updateTickets(tickets);
}

void HomeHeadView::headerTapped(int operation)
{
    // When get() returns no delegate, the tap is dropped.
    if (HomeHeadDelegate *delegate = m_delegate.get())
        delegate->headerViewDidOnclick(this, operation);
}

void HomeHeadView::walletTapped(int index)
{
    if (HomeHeadDelegate *delegate = m_delegate.get())
        delegate->wallectToolDidOnclick(this, index);
}
