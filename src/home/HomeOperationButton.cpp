/*
 * Lays out one of the big operation buttons: an icon and a bold white title side by side in a
 * 100-pixel container, centred horizontally in the button. Both constructors build the same
 * children, and the second one also sets the image and the text. Every resize places the children
 * again.
 */
#include "HomeOperationButton.h"

#include "HomeStyle.h"

#include <QLabel>

namespace {
constexpr int kHomeOperationButtonContainerWidth = 100;
constexpr QSize kHomeOperationButtonIconSize(31, 22);
constexpr QSize kHomeOperationButtonTitleSize(60, 19);
} // namespace

HomeOperationButton::HomeOperationButton(QWidget *parent)
    : HomeControl(parent)
{
    // The container lets taps through to the button.
    m_container = new QWidget(this);
    // The container covers the middle of the button, so without this it would take the clicks
    // meant for the button.
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_theImageView = HomeStyle::imageView(m_container, QString(), QStringLiteral("theImageView"));
    m_theTitleLabel = HomeStyle::plainLabel(m_container, HomeStyle::systemFont(15, true), Qt::white, Qt::AlignCenter,
                                            QStringLiteral("theTitleLabel"));
}

HomeOperationButton::HomeOperationButton(const QString &imageName, const QString &title, QWidget *parent)
    : HomeOperationButton(parent)
{
    HomeStyle::setImage(m_theImageView, imageName);
    m_theTitleLabel->setText(title);
}

void HomeOperationButton::resizeEvent(QResizeEvent *event)
{
    HomeControl::resizeEvent(event);
    // For a 170-wide button the container starts at (170 - 100) / 2 = 35. A button narrower than
    // 100 gives a negative left edge.
    m_container->setGeometry((width() - kHomeOperationButtonContainerWidth) / 2, 0, kHomeOperationButtonContainerWidth, height());
    m_theImageView->setGeometry(0, (height() - kHomeOperationButtonIconSize.height()) / 2, kHomeOperationButtonIconSize.width(), kHomeOperationButtonIconSize.height());
    // The title starts where the 31-pixel icon ends, so icon and title together use 31 + 60 = 91
    // of the container's 100 pixels.
    m_theTitleLabel->setGeometry(kHomeOperationButtonIconSize.width(), (height() - kHomeOperationButtonTitleSize.height()) / 2, kHomeOperationButtonTitleSize.width(),
                                 kHomeOperationButtonTitleSize.height());
}
