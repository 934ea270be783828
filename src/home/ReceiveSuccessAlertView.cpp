/*
 * Shows a card after the reward is claimed. The constructor builds a transparent, screen-sized
 * view with a fixed 203-tall white card. showAlertViewWithTicketCount sets the ticket text, moves
 * the view onto the key window and fades it in; the close button hides and deletes it. The view
 * deletes itself, so callers must not touch it after showing or closing it.
 */
#include "ReceiveSuccessAlertView.h"

#include "HomeStyle.h"

#include "platform/Animation.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int kCardSide = 55;
constexpr int kReceiveSuccessAlertViewCardHeight = 203;
} // namespace

ReceiveSuccessAlertView::ReceiveSuccessAlertView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receiveSuccessAlertView"));
    const QRect bounds = Screen::mainScreen()->bounds();
    setGeometry(bounds);

    m_theContentView = new QWidget(this);
    m_theContentView->setObjectName(QStringLiteral("theContentView"));
    HomeStyle::setBackgroundColor(m_theContentView, Qt::white);
    const int cardWidth = bounds.width() - 2 * kCardSide;
    // The card is inset 55 on each side and centred vertically: on a 320x568 screen it is 210 wide
    // at y 182.
    m_theContentView->setGeometry(kCardSide, (bounds.height() - kReceiveSuccessAlertViewCardHeight) / 2, cardWidth, kReceiveSuccessAlertViewCardHeight);
    HomeStyle::clipToRoundedRect(m_theContentView, 10);

    QLabel *image = HomeStyle::imageView(m_theContentView, QStringLiteral("home_signin_success"));
    image->setGeometry((cardWidth - 60) / 2, 15, 60, 60);
    QLabel *title = HomeStyle::plainLabel(m_theContentView, HomeStyle::systemFont(18), QColor(78, 198, 120),
                                          Qt::AlignCenter, QStringLiteral("theTitleLabel"));
    title->setText(QStringLiteral("领取成功"));
    // The vertical stack is: image 15–75, title from 87, coupon text from 114, and the button 20
    // above the card's bottom (y 148).
    title->setGeometry(0, 15 + 60 + 12, cardWidth, 18 + 4);
    m_shareCouponsLabel = HomeStyle::plainLabel(m_theContentView, HomeStyle::systemFont(14), Qt::black,
                                                Qt::AlignCenter, QStringLiteral("shareCouponsLabel"));
    m_shareCouponsLabel->setText(QStringLiteral("分享劵"));
    m_shareCouponsLabel->setGeometry(0, 15 + 60 + 12 + 18 + 9, cardWidth, 13 + 4);

    m_theCloseButton = new QPushButton(QStringLiteral("知道了"), m_theContentView);
    m_theCloseButton->setObjectName(QStringLiteral("theCloseButton"));
    m_theCloseButton->setFocusPolicy(Qt::NoFocus);
    m_theCloseButton->setFont(HomeStyle::systemFont(16));
    // A radius of 17 is about half the 35-point height, which gives the button rounded ends.
    m_theCloseButton->setStyleSheet(QStringLiteral(
        "QPushButton{color:white;background:rgb(255,77,33);border:none;border-radius:17px}"));
    m_theCloseButton->setGeometry((cardWidth - 163) / 2, kReceiveSuccessAlertViewCardHeight - 20 - 35, 163, 35);
    connect(m_theCloseButton, &QPushButton::clicked, this, &ReceiveSuccessAlertView::closeViewOnClick);

    // Starts fully transparent, card included.
    Animation::animate(0)->setOpacity(this, 0)->start();
}

ReceiveSuccessAlertView::~ReceiveSuccessAlertView() = default;

void ReceiveSuccessAlertView::showAlertViewWithTicketCount(int count)
{
    m_shareCouponsLabel->setText(QStringLiteral("分享劵+%1").arg(count));
    Window *window = Screen::mainScreen()->keyWindow();
    // Without a key window the view deletes itself, so the caller's pointer is invalid after this
    // call.
    if (!window) {
        deleteLater();
        return;
    }
    setParent(window);
    // Resized to the window, since the constructor only matched the screen bounds.
    setGeometry(window->rect());
    show();
    raise();
    // Guards the completion in case the view is closed and deleted during the 0.4 s fade.
    QPointer<ReceiveSuccessAlertView> self(this);
    Animation::animate(0.4)
        ->setOpacity(this, 1)
        ->setCompletion([self](bool) {
            // Clears the widget's graphics effect once the fade-in has finished.
            if (self)
                self->setGraphicsEffect(nullptr);
        })
        ->start();
}

void ReceiveSuccessAlertView::closeViewOnClick()
{
    hide();
    deleteLater();
}

void ReceiveSuccessAlertView::paintEvent(QPaintEvent *)
{
    // Dims everything behind the card with black at alpha 128 of 255.
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 128));
}

void ReceiveSuccessAlertView::mousePressEvent(QMouseEvent *event)
{
    // Accepted, so presses and releases on the dimmed area go no further up to the window.
    event->accept();
}

void ReceiveSuccessAlertView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}
