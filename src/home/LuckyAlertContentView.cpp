/*
 * Builds the prize card shown after a draw. The child widgets are created once, and their texts
 * are set through setTheLevel and setTickets. resizeEvent stacks the title, the prize art with the
 * ticket count over its left part, the tip and the confirm button down a fixed column centred on
 * the width. The confirm tap goes only to the delegate, if one is set; nothing else happens on
 * confirm here.
 */
#include "LuckyAlertContentView.h"

#include "HomeStyle.h"

#include "platform/Screen.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kLuckyAlertContentViewTitleTop = 10;
constexpr int kLuckyAlertContentViewTitleHeight = 30;
constexpr QSize kPrizeSize(127, 60);
constexpr int kPrizeGap = 15;
constexpr int kTicketWidth = 104;
constexpr int kTipGap = 15;
constexpr int kLuckyAlertContentViewTipHeight = 20;
constexpr QSize kConfirmSize(100, 35);
constexpr int kConfirmGap = 10;
constexpr int kConfirmRadius = 15;
constexpr double kBoldNumberSize = 40;
const QColor kTicketColour(255, 96, 33);
} // namespace

LuckyAlertContentView::LuckyAlertContentView(QWidget *parent)
    : QWidget(parent)
{
    initialize();
}

void LuckyAlertContentView::initialize()
{
    HomeStyle::setBackgroundColor(this, Qt::white);
    const double screenWidth = Screen::mainScreen()->width();
    // Title and tip fonts scale with the screen width from 18 and 13 at width 320; at width 375
    // the title is 21.09.
    m_theTitleLabel = HomeStyle::plainLabel(this, HomeStyle::systemFont(screenWidth * 18 / 320), HomeStyle::kAccent,
                                            Qt::AlignCenter, QStringLiteral("theTitleLabel"));
    m_theBgImageView = HomeStyle::imageView(this, QStringLiteral("home_award_result"), QStringLiteral("theBgImageView"));
    m_theTicketLabel = HomeStyle::plainLabel(this, HomeStyle::systemFont(19), kTicketColour, Qt::AlignCenter,
                                             QStringLiteral("theTicketLabel"));
    // Rich text, so formatting in the ticket line is applied rather than shown as text.
    m_theTicketLabel->setTextFormat(Qt::RichText);
    m_theTipLabel = HomeStyle::plainLabel(this, HomeStyle::systemFont(screenWidth * 13 / 320), QColor(136, 136, 136),
                                          Qt::AlignCenter, QStringLiteral("theTipLabel"));
    m_theTipLabel->setText(QStringLiteral("奖品已经放入您的账户"));
    m_theConfirmButton = new QPushButton(QStringLiteral("知道了"), this);
    m_theConfirmButton->setObjectName(QStringLiteral("theConfirmButton"));
    // The button takes no keyboard focus.
    m_theConfirmButton->setFocusPolicy(Qt::NoFocus);
    m_theConfirmButton->setStyleSheet(QStringLiteral("QPushButton { background: rgb(255, 77, 33); color: white;"
                                                     " border: none; border-radius: %1px; }")
                                          .arg(kConfirmRadius));
    connect(m_theConfirmButton, &QPushButton::clicked, this, &LuckyAlertContentView::theConfirmButtonDidOnclick);
}

void LuckyAlertContentView::setTheLevel(int level)
{
    // The level is kept and the title rewritten at once.
    m_theLevel = level;
    m_theTitleLabel->setText(leveString(level));
}

QString LuckyAlertContentView::leveString(int level)
{
    // Levels 1 to 3 name a prize; any other value, 0 and negatives included, gives the
    // participation text.
    switch (level) {
    case 1:
        return QStringLiteral("恭喜您抽中了一等奖!");
    case 2:
        return QStringLiteral("恭喜您抽中了二等奖!");
    case 3:
        return QStringLiteral("恭喜您抽中了三等奖!");
    default:
        return QStringLiteral("恭喜您抽中了参与奖!");
    }
}

void LuckyAlertContentView::setTickets(int tickets)
{
    m_tickets = tickets;
    updateTicketNumber(tickets);
}

void LuckyAlertContentView::updateTicketNumber(int number)
{
    const QString text = QString::number(number);
    if (!text.isEmpty())
        m_theTicketLabel->setText(HomeStyle::boldNumberText(text, kBoldNumberSize, QStringLiteral(" 张")));
}

void LuckyAlertContentView::theConfirmButtonDidOnclick()
{
    // Without a delegate the tap is ignored.
    if (LuckyAlertContentViewDelegate *delegate = m_delegate.get())
        delegate->theConfirmButtonOnclick();
}

void LuckyAlertContentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    m_theTitleLabel->setGeometry(0, kLuckyAlertContentViewTitleTop, w, kLuckyAlertContentViewTitleHeight);
    // The prize box is 127x60, centred, at top 55; the ticket label covers its left 104 pixels.
    const QRect prize((w - kPrizeSize.width()) / 2, kLuckyAlertContentViewTitleTop + kLuckyAlertContentViewTitleHeight + kPrizeGap, kPrizeSize.width(),
                      kPrizeSize.height());
    m_theBgImageView->setGeometry(prize);
    m_theTicketLabel->setGeometry(prize.left(), prize.top(), kTicketWidth, prize.height());
    // QRect::bottom() is top + height - 1, hence the + 1: the tip starts at 55 + 60 + 15 = 130,
    // and the button at 160, ending at 195.
    const int tipTop = prize.bottom() + 1 + kTipGap;
    m_theTipLabel->setGeometry(0, tipTop, w, kLuckyAlertContentViewTipHeight);
    m_theConfirmButton->setGeometry((w - kConfirmSize.width()) / 2, tipTop + kLuckyAlertContentViewTipHeight + kConfirmGap,
                                    kConfirmSize.width(), kConfirmSize.height());
}
