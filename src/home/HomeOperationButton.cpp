#include "HomeOperationButton.h"

#include "HomeStyle.h"

#include <QLabel>

namespace {
constexpr int kContainerWidth = 100;
constexpr QSize kIconSize(31, 22);
constexpr QSize kTitleSize(60, 19);
} // namespace

HomeOperationButton::HomeOperationButton(QWidget *parent)
    : HomeControl(parent)
{
    // The container lets taps through to the button.
    m_container = new QWidget(this);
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
    m_container->setGeometry((width() - kContainerWidth) / 2, 0, kContainerWidth, height());
    m_theImageView->setGeometry(0, (height() - kIconSize.height()) / 2, kIconSize.width(), kIconSize.height());
    m_theTitleLabel->setGeometry(kIconSize.width(), (height() - kTitleSize.height()) / 2, kTitleSize.width(),
                                 kTitleSize.height());
}
