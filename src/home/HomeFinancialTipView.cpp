/*
 * Lays out the tip line: a reminder icon, a short vertical separator, a red single-line label, and
 * hairlines at the top and bottom. The label first shows the tip stored in user defaults, or a
 * built-in notice when none is stored. updateTipString shows a new text and, when it is non-empty,
 * stores it under kTipKey so the next view built starts from it.
 */
#include "HomeFinancialTipView.h"

#include "HomeStyle.h"

#include "platform/UserDefaults.h"

#include <QLabel>

namespace {
constexpr QSize kHomeFinancialTipViewIconSize(59, 14);
constexpr int kInset = 10;
constexpr int kLineGap = 10;
constexpr int kVerticalLineHeight = 21;
constexpr int kLabelGap = 14;
constexpr int kLabelHeight = 20;
} // namespace

HomeFinancialTipView::HomeFinancialTipView(QWidget *parent)
    : QWidget(parent)
{
    m_theImageView = HomeStyle::imageView(this, QStringLiteral("ico_text_reminder"), QStringLiteral("theImageView"));
    m_verticalLine = HomeStyle::colorView(this, HomeStyle::kSeparator);
    m_theTitleLabel = HomeStyle::plainLabel(this, HomeStyle::systemFont(13), Qt::red,
                                            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("theTitleLabel"));
    // The stored tip fills the line so it is not blank before the server answers.
    m_theTitleLabel->setText(getDefaultTipString());
    m_topLine = HomeStyle::colorView(this, HomeStyle::kSeparator);
    m_bottomLine = HomeStyle::colorView(this, HomeStyle::kSeparator);
}

QString HomeFinancialTipView::getDefaultTipString()
{
    const QString cached = UserDefaults::standardUserDefaults().stringForKey(QLatin1String(kTipKey));
    if (!cached.isEmpty())
        return cached;
    return QStringLiteral("晨帆广场是一个虚拟平台，仅供娱乐！");
}

void HomeFinancialTipView::updateTipString(const QString &tip)
{
    m_theTitleLabel->setText(tip);
    // An empty text still blanks the label but leaves the stored tip as it was.
    if (!tip.isEmpty())
        UserDefaults::standardUserDefaults().setObject(tip, QLatin1String(kTipKey));
}

void HomeFinancialTipView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    m_theImageView->setGeometry(kInset, (h - kHomeFinancialTipViewIconSize.height()) / 2, kHomeFinancialTipViewIconSize.width(), kHomeFinancialTipViewIconSize.height());
    const int iconRight = kInset + kHomeFinancialTipViewIconSize.width();
    // The separator sits 10 points past the icon's right edge: x = 10 + 59 + 10 = 79.
    m_verticalLine->setGeometry(iconRight + kLineGap, (h - kVerticalLineHeight) / 2, HomeStyle::kHairline,
                                kVerticalLineHeight);
    const int labelLeft = iconRight + kLabelGap;
    // The label starts at 69 + 14 = 83. On a 320-wide view it gets 320 − 10 − 83 = 227 points, and
    // qMax keeps the width from going negative on a very narrow view.
    m_theTitleLabel->setGeometry(labelLeft, (h - kLabelHeight) / 2, qMax(0, width() - kInset - labelLeft),
                                 kLabelHeight);
    m_topLine->setGeometry(0, 0, width(), HomeStyle::kHairline);
    m_bottomLine->setGeometry(0, h - HomeStyle::kHairline, width(), HomeStyle::kHairline);
}
