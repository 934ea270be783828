/*
 * Builds a finance grid button whose icon and title sit in one 60-high content strip, centred
 * vertically in the button. The content widget passes every mouse event through, so presses reach
 * the QAbstractButton itself and its clicked signal fires. Layout happens only in resizeEvent, so
 * the children have no set geometry until the first resize. Painting draws nothing, so the
 * parent's background shows.
 */
#include "FinanceToolCustomButton.h"

#include "FinanceStyle.h"

#include "extensions/KXString.h"
#include "platform/Images.h"

#include <QLabel>
#include <QPixmap>

namespace {
constexpr int kContentHeight = 60;
constexpr int kImageSize = 40;
} // namespace

FinanceToolCustomButton::FinanceToolCustomButton(QWidget *parent)
    : QAbstractButton(parent)
{
    initializeViews();
}

FinanceToolCustomButton::FinanceToolCustomButton(const QString &imageName, const QString &title, QWidget *parent)
    : FinanceToolCustomButton(parent)
{
    m_imageName = imageName;
    // The image is scaled to fit 40 by 40 and keeps its aspect ratio, so an 80x40 image becomes
    // 40x20, which the label's centre alignment then centres.
    m_theImageView->setPixmap(QPixmap::fromImage(Images::named(imageName))
                                  .scaled(kImageSize, kImageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_theTitleLabel->setText(title);
}

void FinanceToolCustomButton::initializeViews()
{
    setFocusPolicy(Qt::NoFocus);
    // The content takes no touches, so the button gets them all.
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_theImageView = FinanceStyle::makeLabel(QStringLiteral("theImageView"), m_contentView);
    m_theImageView->setAlignment(Qt::AlignCenter);

    m_theTitleLabel = FinanceStyle::makeLabel(QStringLiteral("theTitleLabel"), m_contentView);
    m_theTitleLabel->setFont(KXString::systemFontOfSize(15));
    m_theTitleLabel->setAlignment(Qt::AlignCenter);
    FinanceStyle::setTextColor(m_theTitleLabel, FinanceStyle::kButtonTitle);
}

void FinanceToolCustomButton::paintEvent(QPaintEvent *)
{
    // Clear: the row's white shows through.
}

void FinanceToolCustomButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // The strip's top is half the spare height, rounded: a 101-high button gives qRound(20.5) =
    // 21.
    m_contentView->setGeometry(0, qRound((height() - kContentHeight) / 2.0), width(), kContentHeight);
    m_theImageView->setGeometry((width() - kImageSize) / 2, 0, kImageSize, kImageSize);
    // The title starts 5 below the 40-high icon, so icon, gap and title end at 60, the strip's
    // height.
    m_theTitleLabel->setGeometry(0, kImageSize + 5, width(), 15);
}
