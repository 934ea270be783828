/*
 * Draws a wallet button as a fixed-size icon centred just above the middle line and its amount
 * centred just below it. Frames are recomputed on every resize.
 */
#include "CustomWalletButton.h"

#include "HomeStyle.h"

#include "extensions/KXNumber.h"

#include <QLabel>

namespace {
constexpr int kIconWidth = 55;
constexpr int kIconHeight = 15;
constexpr int kIconGap = 2;
constexpr int kAmountInset = 5;
constexpr int kAmountGap = 4;
constexpr int kAmountHeight = 14;
} // namespace

CustomWalletButton::CustomWalletButton(const QString &imageName, double title, QWidget *parent)
    : HomeControl(parent)
{
    m_theImageView = HomeStyle::imageView(this, imageName, QStringLiteral("theImageView"));
    // Both children ignore mouse events so that presses reach the button itself.
    m_theImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_theMoneyLabel = HomeStyle::plainLabel(this, HomeStyle::systemFont(13), Qt::white, Qt::AlignCenter,
                                            QStringLiteral("theMoneyLabel"));
    m_theMoneyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    updateMoney(title);
}

void CustomWalletButton::updateMoney(double money)
{
    // Shown with no decimal places.
    m_theMoneyLabel->setText(kx_formatFixed(money, 0));
}

void CustomWalletButton::resizeEvent(QResizeEvent *event)
{
    HomeControl::resizeEvent(event);
    // For example, height 60 and width 100: the icon spans y 13–28 at x 22, and the amount spans y
    // 34–48 from x 5 to 95.
    const int centerY = height() / 2;
    m_theImageView->setGeometry((width() - kIconWidth) / 2, centerY - kIconGap - kIconHeight, kIconWidth,
                                kIconHeight);
    m_theMoneyLabel->setGeometry(kAmountInset, centerY + kAmountGap, width() - 2 * kAmountInset, kAmountHeight);
}
