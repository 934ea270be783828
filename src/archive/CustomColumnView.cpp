/*
 * Implements the base row. The constructor builds the title, the arrow and the content area, and
 * layoutParts places them on every resize before it lets the subclass place its content. The press
 * and release handlers track a single left-button tap and emit touchUpInside only when it both
 * starts and ends inside the row.
 */
#include "CustomColumnView.h"

#include "ArchiveStyle.h"
#include "ProfileEditStyle.h"

#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

using namespace ProfileEditStyle;

CustomColumnView::CustomColumnView(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    ArchiveStyle::setBackgroundColor(this, Qt::white);

    m_theTitleLabel = new Label(this);
    m_theTitleLabel->setObjectName(QStringLiteral("theTitleLabel"));
    m_theTitleLabel->setTextFormat(Qt::PlainText);
    m_theTitleLabel->setFont(KXString::systemFontOfSize(kRowFontSize));
    ArchiveStyle::setTextColor(m_theTitleLabel, Qt::black);
    m_theTitleLabel->setText(title);

    m_theRightImageView = new Label(this);
    m_theRightImageView->setObjectName(QStringLiteral("theRightImageView"));
    m_theRightImageView->setScaledContents(true);
    m_theRightImageView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_arrow"))));

    m_theRightContentView = new QWidget(this);
    m_theRightContentView->setObjectName(QStringLiteral("theRightContentView"));
    // The content area takes no mouse events, so presses over a subclass's content reach the row
    // itself.
    m_theRightContentView->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The title and the arrow pass touches through as well, so a press on any part lands in this
    // widget's own handlers.
    for (QWidget *part : {static_cast<QWidget *>(m_theTitleLabel), static_cast<QWidget *>(m_theRightImageView)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Here the base's empty layoutContentView runs, because a subclass override is not in effect
    // until the subclass's own constructor runs. Subclasses therefore lay out their content
    // themselves after creating it.
    layoutParts();
}

CustomColumnView::~CustomColumnView() = default;

void CustomColumnView::setRightArrowShown(bool shown)
{
    m_rightArrowShown = shown;
    // Hiding the arrow does not change the layout.
    m_theRightImageView->setVisible(shown);
}

void CustomColumnView::updateContentValue(const QVariant &value)
{
    Q_UNUSED(value);
}

void CustomColumnView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void CustomColumnView::layoutParts()
{
    const int h = height();
    // The title has a fixed left position and width and is centred vertically.
    m_theTitleLabel->setGeometry(kRowTitleLeft, (h - kRowTitleHeight) / 2, kRowTitleWidth, kRowTitleHeight);
    const int arrowX = width() - kArrowRight - kArrowWidth;
    m_theRightImageView->setGeometry(arrowX, qRound((h - kArrowHeight) / 2.0), kArrowWidth, kArrowHeight);
    // The content keeps its place whether the arrow shows or not.
    const int left = m_theTitleLabel->geometry().right() + 1 + kRowGap;
    // For example, if arrowX is 350, kRowGap is 10 and left is 100, the content is 240 wide. qMax
    // stops the width from going negative on a narrow row.
    m_theRightContentView->setGeometry(left, 0, qMax(0, arrowX - kRowGap - left), h);
    layoutContentView();
}

void CustomColumnView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Only a left-button press arms the tap.
    m_pressed = true;
    event->accept();
}

void CustomColumnView::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is cleared on every release, so a later release without a new press cannot emit.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (event->button() != Qt::LeftButton || !wasPressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // Pressing inside, dragging out and releasing emits nothing.
    if (rect().contains(event->position().toPoint()))
        emit touchUpInside();
}
