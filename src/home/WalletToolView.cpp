/*
 * Builds a translucent strip of four wallet buttons (three balances and the ticket count) and five
 * white hairlines, and lays them out on every resize. The buttons split the width in equal rounded
 * shares. The lines are spaced so the outer two sit one point outside the edges and the inner
 * three fall near the borders between buttons. The update methods pass amounts straight to the
 * matching button, with tickets converted to double for updateMoney.
 */
#include "WalletToolView.h"

#include "CustomWalletButton.h"
#include "HomeStyle.h"

namespace {
constexpr int kLineCount = 5;
constexpr int kWalletToolViewLineHeight = 25;
// The outer lines sit this far outside the strip's edges.
constexpr double kWalletToolViewLineOverhang = 1;
} // namespace

WalletToolView::WalletToolView(QWidget *parent)
    : QWidget(parent)
{
    // An alpha of 0.35 × 255 = 89.25 rounds to 89.
    HomeStyle::setBackgroundColor(this, QColor(222, 86, 47, qRound(0.35 * 255)));
    m_thePWalletButton = new CustomWalletButton(QStringLiteral("ico_wallet_p"), 0, this);
    m_thePWalletButton->setObjectName(QStringLiteral("thePWalletButton"));
    m_theGWalletButton = new CustomWalletButton(QStringLiteral("ico_wallet_g"), 0, this);
    m_theGWalletButton->setObjectName(QStringLiteral("theGWalletButton"));
    m_theMWalletButton = new CustomWalletButton(QStringLiteral("ico_wallet_m"), 0, this);
    m_theMWalletButton->setObjectName(QStringLiteral("theMWalletButton"));
    m_theTicketButton = new CustomWalletButton(QStringLiteral("ico_ticket_t"), 0, this);
    m_theTicketButton->setObjectName(QStringLiteral("theTicketButton"));
    for (int i = 0; i < kLineCount; ++i)
        m_lines.append(HomeStyle::colorView(this, Qt::white));
}

void WalletToolView::updatePWallet(double amount)
{
    m_thePWalletButton->updateMoney(amount);
}

void WalletToolView::updateGWallet(double amount)
{
    m_theGWalletButton->updateMoney(amount);
}

void WalletToolView::updateMWallet(double amount)
{
    m_theMWalletButton->updateMoney(amount);
}

void WalletToolView::updateTickets(int tickets)
{
    m_theTicketButton->updateMoney(double(tickets));
}

void WalletToolView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QList<CustomWalletButton *> buttons{m_thePWalletButton, m_theGWalletButton, m_theMWalletButton,
                                              m_theTicketButton};
    const double buttonWidth = width() / double(buttons.size());
    for (int i = 0; i < buttons.size(); ++i) {
        // Rounding the running boundaries rather than each width keeps the widths summing to the
        // strip. For 375: the lefts are 0, 94, 188 and 281, and the widths 94, 94, 93 and 94.
        const int left = qRound(i * buttonWidth);
        buttons[i]->setGeometry(left, 0, qRound((i + 1) * buttonWidth) - left, height());
    }
    // For a width of 400 the step is 402 / 4 = 100.5, so the lines fall at −1, 100, 200, 301 and
    // 401.
    const double step = (width() + 2 * kWalletToolViewLineOverhang) / (kLineCount - 1);
    for (int i = 0; i < m_lines.size(); ++i) {
        const int x = qRound(-kWalletToolViewLineOverhang + i * step);
        m_lines[i]->setGeometry(x, (height() - kWalletToolViewLineHeight) / 2, HomeStyle::kHairline, kWalletToolViewLineHeight);
        // Keeps the lines drawn above the buttons.
        m_lines[i]->raise();
    }
}
