/*
 * Shows a fixed success page: a centred image, a bold green title, a wrapped message, and a pill
 * button near the bottom that pops the navigation stack to its root. Positions depend on the
 * page's width and height. One layout function therefore runs once right away and again on every
 * resize of the page, through an event filter.
 */
#include "InviteSuccessVC.h"

#include "InviteStyle.h"
#include "SecurityStyle.h"
#include "AccentButton.h"

#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"

#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

namespace {
constexpr int kImageSize = 100;
constexpr int kImageTop = 76;
constexpr int kTitleGap = 12;
constexpr int kInviteSuccessVCTitleWidth = 120;
constexpr int kTitleHeight = 20;
constexpr int kMessageGap = 37;
constexpr int kMessageSide = 35;
constexpr int kButtonBottom = 94;
const QString kMessage = QStringLiteral("请记住被邀请人登录编号，并提醒被邀请人登录APP完善个人资料");

// Lays the page out again whenever its view changes size.
class SuccessPageLayout final : public QObject
{
public:
    // Parented to the page, so it is deleted along with the page and needs no other owner.
    SuccessPageLayout(QWidget *page, std::function<void()> layout)
        : QObject(page)
        , m_layout(std::move(layout))
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_layout();
        // Returning false leaves the resize event for the page itself; this filter only watches.
        return false;
    }

private:
    std::function<void()> m_layout;
};
} // namespace

InviteSuccessVC::InviteSuccessVC(QObject *parent)
    : ViewController(parent)
{
}

void InviteSuccessVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("inviteSuccessPage"));
    SecurityStyle::setBackgroundColor(view(), Qt::white);
    setAutomaticallyAdjustsScrollViewInsets(false);
    initialNavigationItems();
    initialViews();
}

void InviteSuccessVC::initialNavigationItems()
{
    // An empty left item: the page has no way back but its button.
    setLeftBackButtontitle(this, QStringLiteral(""));
    setCustomTitle(this, QStringLiteral("邀请成功"));
}

void InviteSuccessVC::initialViews()
{
    QWidget *page = view();
    auto *image = new Label(page);
    image->setObjectName(QStringLiteral("successImageView"));
    image->setScaledContents(true);
    image->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("profile_invite_success.png"))));

    auto *title = new Label(page);
    title->setObjectName(QStringLiteral("successTitleLabel"));
    title->setTextFormat(Qt::PlainText);
    QFont bold = KXString::systemFontOfSize(16);
    bold.setBold(true);
    title->setFont(bold);
    SecurityStyle::setTextColor(title, InviteStyle::kSuccessGreen);
    title->setAlignment(Qt::AlignCenter);
    title->setText(QStringLiteral("邀请成功"));

    auto *message = new Label(page);
    message->setObjectName(QStringLiteral("successMessageLabel"));
    message->setTextFormat(Qt::PlainText);
    message->setFont(KXString::systemFontOfSize(14));
    SecurityStyle::setTextColor(message, Qt::black);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setText(kMessage);

    m_backButton = new AccentButton(QStringLiteral("回到首页"), InviteStyle::kPillRadius, InviteStyle::kPillFontSize,
                                    InviteStyle::kDisabledTitle, page);
    m_backButton->setObjectName(QStringLiteral("backHomeButton"));
    // m_backButton holds a QPushButton pointer, but the object made just above is an AccentButton,
    // so the cast can reach setActive. The button starts active because this page has nothing to
    // fill in.
    static_cast<AccentButton *>(m_backButton.data())->setActive(true);
    connect(m_backButton, &QPushButton::clicked, this, [this] { backLastPageClick(); });

    // Image, title and message are page children captured as raw pointers; the button is captured
    // through a QPointer and checked before use.
    QPointer<QPushButton> button = m_backButton;
    auto layout = [page, image, title, message, button] {
        const int w = page->width();
        // With a 375-wide page: the image sits at x 137, y 76 to 175; the title at x 127, y 188;
        // the message at y 188 + 20 + 37 = 245, 305 wide and as tall as its wrapped text needs. On
        // a 667-high page the button top is 667 - 94 - 37 = 536.
        image->setGeometry((w - kImageSize) / 2, kImageTop, kImageSize, kImageSize);
        title->setGeometry((w - kInviteSuccessVCTitleWidth) / 2, image->geometry().bottom() + 1 + kTitleGap, kInviteSuccessVCTitleWidth,
                           kTitleHeight);
        // qMax keeps the width at zero, not negative, on a page narrower than 70.
        const int messageWidth = qMax(0, w - 2 * kMessageSide);
        message->setGeometry(kMessageSide, title->geometry().bottom() + 1 + kMessageGap, messageWidth,
                             message->heightForWidth(messageWidth));
        if (button) {
            const int buttonWidth = qMax(0, w - 2 * InviteStyle::kSideMargin);
            button->setGeometry(InviteStyle::kSideMargin, page->height() - kButtonBottom - InviteStyle::kPillHeight,
                                buttonWidth, InviteStyle::kPillHeight);
        }
    };
    new SuccessPageLayout(page, layout);
    // Run once now, since a resize may not arrive before the page is first shown.
    layout();
}

void InviteSuccessVC::backLastPageClick()
{
    // Without a navigation controller the tap does nothing.
    if (NavigationController *navigation = navigationController())
        navigation->popToRootViewControllerAnimated(true);
}
