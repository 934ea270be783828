/*
 * Builds the white step header from five centred labels and a bottom hairline, and lays them out
 * again on every resize. The layout works outward from the middle step, so the row stays centred
 * at any width. setProgress recolours the labels to the accent colour by changing each one's
 * palette.
 */
#include "ResetPasswordHeaderView.h"

#include "LoginStyle.h"
#include "LoginWidgets.h"

#include <QLabel>

namespace {
constexpr int kResetPasswordHeaderViewTitleWidth = 70;
constexpr int kResetPasswordHeaderViewTitleHeight = 30;
constexpr int kSeparatorWidth = 12;
constexpr int kSeparatorHeight = 10;
} // namespace

ResetPasswordHeaderView::ResetPasswordHeaderView(QWidget *parent)
    : QWidget(parent)
{
    LoginStyle::setBackgroundColor(this, Qt::white);
    initialViews();
}

void ResetPasswordHeaderView::initialViews()
{
    const Qt::Alignment centre = Qt::AlignCenter;
    _accountNumberLabel = LoginWidgets::label(this, QStringLiteral("您的账号"), 14, Qt::black, centre);
    _securityLabel = LoginWidgets::label(this, QStringLiteral("密保验证"), 14, Qt::black, centre);
    _resetPasswordLabel = LoginWidgets::label(this, QStringLiteral("重置密码"), 14, Qt::black, centre);
    _accountNumberLabel->setObjectName(QStringLiteral("_accountNumberLabel"));
    _securityLabel->setObjectName(QStringLiteral("_securityLabel"));
    _resetPasswordLabel->setObjectName(QStringLiteral("_resetPasswordLabel"));
    _firstSeparator = LoginWidgets::label(this, QStringLiteral(">"), 15, Qt::black, centre);
    _secondSeparator = LoginWidgets::label(this, QStringLiteral(">"), 15, Qt::black, centre);
    _bottomLine = LoginWidgets::plainView(this, LoginStyle::kHairline);
    layoutViews();
}

void ResetPasswordHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void ResetPasswordHeaderView::layoutViews()
{
    const int w = width();
    const int h = height();
    // Title and separator tops centre each in the height; with the host's 40-point height, titles
    // start at 5 and separators at 15.
    const int titleTop = (h - kResetPasswordHeaderViewTitleHeight) / 2;
    const int separatorTop = (h - kSeparatorHeight) / 2;
    // Separators sit 8 out from the middle title and the outer titles 10 beyond them; at width 320
    // the middle title spans 125–195, the separators 105–117 and 203–215, and the outer titles
    // 25–95 and 225–295.
    _securityLabel->setGeometry((w - kResetPasswordHeaderViewTitleWidth) / 2, titleTop, kResetPasswordHeaderViewTitleWidth, kResetPasswordHeaderViewTitleHeight);
    _firstSeparator->setGeometry(_securityLabel->x() - 8 - kSeparatorWidth, separatorTop, kSeparatorWidth, kSeparatorHeight);
    _secondSeparator->setGeometry(_securityLabel->x() + kResetPasswordHeaderViewTitleWidth + 8, separatorTop, kSeparatorWidth, kSeparatorHeight);
    _accountNumberLabel->setGeometry(_firstSeparator->x() - 10 - kResetPasswordHeaderViewTitleWidth, titleTop, kResetPasswordHeaderViewTitleWidth, kResetPasswordHeaderViewTitleHeight);
    _resetPasswordLabel->setGeometry(_secondSeparator->x() + kSeparatorWidth + 10, titleTop, kResetPasswordHeaderViewTitleWidth, kResetPasswordHeaderViewTitleHeight);
    // The half-point line half a point above the bottom edge: the last pixel row.
    _bottomLine->setGeometry(0, qMax(0, h - LoginWidgets::kHairline), w, LoginWidgets::kHairline);
}

void ResetPasswordHeaderView::setProgress(quint64 progress)
{
    // A value above 2 is ignored because there are only three steps; a lower value after a higher
    // one leaves the later steps coloured, since nothing resets them.
    if (progress > 2)
        return;
    QLabel *steps[] = {_accountNumberLabel, _securityLabel, _resetPasswordLabel};
    // The loop includes progress itself, so 1 colours the account and security steps.
    for (quint64 i = 0; i <= progress; ++i) {
        QPalette palette = steps[i]->palette();
        palette.setColor(QPalette::WindowText, LoginStyle::kAccent);
        steps[i]->setPalette(palette);
    }
}
