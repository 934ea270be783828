/*
 * Builds a tappable cell that shows a bold title followed by an icon, both inside a fixed 120-wide
 * container centred in the button. The constructor that takes an image, title and colour first
 * delegates to the plain one to create the child widgets, then fills in the picture, text and
 * colour. resizeEvent re-places everything after each size change.
 */
#include "HomeFinancialButton.h"

#include "HomeStyle.h"

#include <QLabel>

namespace {
constexpr int kContainerWidth = 120;
constexpr QSize kIconSize(44, 40);
constexpr QSize kTitleSize(80, 22);
} // namespace

HomeFinancialButton::HomeFinancialButton(QWidget *parent)
    : HomeControl(parent)
{
    // The container ignores mouse events, so presses reach the HomeControl itself instead of
    // stopping at the labels.
    m_container = new QWidget(this);
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_theTitleLabel = HomeStyle::plainLabel(m_container, HomeStyle::systemFont(18, true), Qt::black,
                                            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("theTitleLabel"));
    m_theImageView = HomeStyle::imageView(m_container, QString(), QStringLiteral("theImageView"));
}

HomeFinancialButton::HomeFinancialButton(const QString &imageName, const QString &title, const QColor &titleColor,
                                         QWidget *parent)
    : HomeFinancialButton(parent)
{
    HomeStyle::setImage(m_theImageView, imageName);
    m_theTitleLabel->setText(title);
    HomeStyle::setTextColor(m_theTitleLabel, titleColor);
}

void HomeFinancialButton::resizeEvent(QResizeEvent *event)
{
    HomeControl::resizeEvent(event);
    // Example: a button 187 wide and 74 high puts the container at x = 33, spanning the full
    // height.
    m_container->setGeometry((width() - kContainerWidth) / 2, 0, kContainerWidth, height());
    m_theTitleLabel->setGeometry(0, (height() - kTitleSize.height()) / 2, kTitleSize.width(), kTitleSize.height());
    // The icon starts where the title's 80-point box ends, so a longer title is cut instead of
    // pushing the icon aside.
    m_theImageView->setGeometry(kTitleSize.width(), (height() - kIconSize.height()) / 2, kIconSize.width(),
                                kIconSize.height());
}
