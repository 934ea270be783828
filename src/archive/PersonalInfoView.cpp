/*
 * Builds and lays out the scrolling personal information body from the member record held since
 * construction. It has an invitation banner with a centred invite picture under a transparent
 * button covering the whole banner, then a white bordered container of rows. initialViews creates
 * every widget once and appends the rows to m_rows in display order. layoutContent runs at the end
 * of construction and on every resize; it stacks those rows by their own heights and sizes the
 * content widget to fit. Invite clicks, and the grade, payment-account and team rows, are wired to
 * the delegate given at construction.
 */
#include "PersonalInfoView.h"

#include "ArchiveStyle.h"
#include "LayerView.h"
#include "PILabelView.h"
#include "PILabelViewDelegate.h"

#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>

namespace {
// Layout numbers in pixels: the banner sits 7 below the top and is 75 tall, the 77×30 invite
// picture sits 13 above the banner's bottom edge, the rows start 7 below the banner and are inset
// 9 inside their container, and 10 spare pixels follow them.
constexpr int kBannerTop = 7;
constexpr int kBannerHeight = 75;
constexpr QSize kInviteButtonSize{77, 30};
constexpr int kInviteButtonBottomGap = 13;
constexpr int kRowsGap = 7;
constexpr int kRowInset = 9;
constexpr int kContentBottomGap = 10;

// The picture scaled to cover the size, cut to it around its centre.
QPixmap aspectFill(const QImage &image, const QSize &size)
{
    // A null image or an empty target gives an empty pixmap, so no scaling to a zero size is
    // attempted.
    if (image.isNull() || size.isEmpty())
        return QPixmap();
    // Scales so one side matches and the other overflows, then cuts the centre: a 300×100 image
    // into 150×75 scales to 225×75 and is cut from x (225-150)/2 = 37, y 0.
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect cut(QPoint((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2), size);
    return QPixmap::fromImage(scaled.copy(cut));
}
} // namespace

// Both scroll bars are off and widgetResizable is false, so the content widget keeps the size
// layoutContent gives it instead of being stretched to the viewport.
PersonalInfoView::PersonalInfoView(std::shared_ptr<Member> member, PILabelViewDelegate *delegate, QWidget *parent)
    : ScrollView(parent)
    , m_member(std::move(member))
{
    m_mdelegate = delegate;
    setObjectName(QStringLiteral("personalInfoView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    ArchiveStyle::setBackgroundColor(viewport(), ArchiveStyle::kPageBackground);
    initialViews();
}

void PersonalInfoView::initialViews()
{
    // The content widget has no parent until setWidget at the end hands it to the scroll area.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("personalInfoContent"));
    ArchiveStyle::setBackgroundColor(m_content, ArchiveStyle::kPageBackground);

    m_bannerView = new Label(m_content);
    m_bannerView->setObjectName(QStringLiteral("inviteBannerView"));
    m_inviteImageView = new Label(m_bannerView);
    m_inviteImageView->setObjectName(QStringLiteral("inviteImageView"));
    m_inviteImageView->setScaledContents(true);
    m_inviteImageView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("btn_invite.png"))));
    m_inviteImageView->resize(kInviteButtonSize);
    // The button is flat, transparent and never takes focus; layoutContent stretches it over the
    // banner so a click anywhere on the banner calls inviteFriendClick.
    m_inviteButton = new QPushButton(m_bannerView);
    m_inviteButton->setObjectName(QStringLiteral("inviteButton"));
    m_inviteButton->setFlat(true);
    m_inviteButton->setFocusPolicy(Qt::NoFocus);
    m_inviteButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    connect(m_inviteButton, &QPushButton::clicked, this, [this] { inviteFriendClick(); });

    m_rowContainer = new LayerView(m_content);
    m_rowContainer->setObjectName(QStringLiteral("rowContainer"));
    m_rowContainer->setBackgroundColor(Qt::white);
    m_rowContainer->setBorder(0.5, ArchiveStyle::kHairline);

    // The member may be null. Every row below then falls back to empty text or star level 0, and
    // the card is also empty when the member has no bank card.
    const Member *member = m_member.get();
    const std::optional<BankCard> card = member ? member->bankCard : std::nullopt;
    // Each call creates a row inside the container and appends it to m_rows, so the order of the
    // calls below is the top-to-bottom order layoutContent uses.
    auto row = [this](const QString &label, const QString &value, const QString &rightTitle = QString(),
                      const QString &imageName = QString()) {
        auto *view = new PILabelView(label, value, rightTitle, imageName, false, m_rowContainer);
        m_rows.append(view);
        return view;
    };
    // A missing value reads as an empty text.
    auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };

    m_gradeLabelView = row(QStringLiteral("诚信星级"), QStringLiteral(""), QStringLiteral("规则"));
    m_gradeLabelView->setDelegate(m_mdelegate.get());
    m_gradeLabelView->setLevel(member ? member->lastOrderStar : 0);
    m_loginCodeLabelView = row(QStringLiteral("我的编号"), text(member ? member->loginCode : QString()));
    // text() also covers a null result from the formatter, so the row never gets a null string.
    m_phoneLabelView = row(QStringLiteral("联系手机"), text(KXString::formatToPhone(member ? member->phoneNumber : QString())));
    m_emailLabelView = row(QStringLiteral("电子邮箱"), text(member ? member->email : QString()));
    m_bankTypeLabelView = row(QStringLiteral("开户银行"), text(card ? card->bankName : QString()));
    m_bankNameLabelView = row(QStringLiteral("支行"), text(card ? card->bankBranchName : QString()));
    m_bankNumberLabelView = row(QStringLiteral("卡号"), text(KXString::formatToBankCard(card ? card->cardNumber : QString())));
    m_alipayNumberLabelView = row(QStringLiteral("支付宝"), text(member ? member->alipay : QString()), QString(),
                                  member ? member->alipayImagePath : QString());
    m_alipayNumberLabelView->setDelegate(m_mdelegate.get());
    // This row uses the other PILabelView constructor, so it is appended to m_rows by hand and
    // comes last.
    m_myTeamLabelView = new PILabelView(QStringLiteral("共享体系"), QString(), true, m_rowContainer);
    m_myTeamLabelView->setDelegate(m_mdelegate.get());
    m_rows.append(m_myTeamLabelView);

    // All children exist before the content is handed over; layoutContent then gives everything
    // its first geometry before any resize event.
    setWidget(m_content);
    layoutContent();
}

void PersonalInfoView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    layoutContent();
}

void PersonalInfoView::layoutContent()
{
    // Everything follows the viewport width. For w = 375 the banner is 375×75 at y 7, and the
    // invite picture lands at x (375-77)/2 = 149, y 75-13-30 = 32.
    const int w = viewport()->width();
    m_bannerView->setGeometry(0, kBannerTop, w, kBannerHeight);
    // The background is cut again on every layout because the banner's size changes with the
    // width.
    m_bannerView->setPixmap(aspectFill(Images::named(QStringLiteral("bg_invite.png")), m_bannerView->size()));
    m_inviteImageView->move((w - kInviteButtonSize.width()) / 2,
                            kBannerHeight - kInviteButtonBottomGap - kInviteButtonSize.height());
    m_inviteButton->setGeometry(m_bannerView->rect());
    // Raised so the button stays on top of the invite picture it was created before.
    m_inviteButton->raise();

    // One point wider than the screen on each side, so its side borders fall outside.
    const int containerWidth = w + 2;
    // Each row keeps its own height and y sums them. For w = 375 the container is 377 wide and
    // every row is 359 wide at x 9.
    int y = 0;
    for (PILabelView *view : std::as_const(m_rows)) {
        view->setGeometry(kRowInset, y, containerWidth - 2 * kRowInset, view->height());
        y += view->height();
    }
    // 7 + 75 + 7 = 89 from the top of the content.
    const int containerTop = kBannerTop + kBannerHeight + kRowsGap;
    // With x at -1 and width w + 2, the container's side borders sit at -1 and w.
    m_rowContainer->setGeometry(-1, containerTop, containerWidth, y);
    // The content height is 89 + the rows + 10. For example, rows totalling 396 give 495.
    m_content->resize(w, containerTop + y + kContentBottomGap);
}

// Only these two rows are read again. They read the same Member object as before, so edits to that
// object show, but a member logged in later does not, and every other row keeps its
// construction-time text.
void PersonalInfoView::updateUserInfomation()
{
    const Member *member = m_member.get();
    m_gradeLabelView->setLevel(member ? member->lastOrderStar : 0);
    m_phoneLabelView->setContentTitle(KXString::formatToPhone(member ? member->phoneNumber : QString()));
}

void PersonalInfoView::inviteFriendClick()
{
    // Nothing happens when the delegate pointer yields null.
    if (PILabelViewDelegate *delegate = m_mdelegate.get())
        delegate->inviteFriend();
}
