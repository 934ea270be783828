/*
 * Shows a level badge picture centred on a solid accent background. The constructor makes the
 * label, updateLevel clamps the level and swaps the picture, and resizeEvent keeps the fixed-size
 * picture centred.
 */
#include "LevelView.h"

#include "platform/Images.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPixmap>

LevelView::LevelView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(229, 83, 39));
    setPalette(palette);
    // Made here so that showImage and resizeEvent always find the label.
    theLevelImageView();
}

LevelView::LevelView(int level, QWidget *parent) : LevelView(parent)
{
    updateLevel(level);
}

QLabel *LevelView::theLevelImageView()
{
    if (!m_theLevelImageView) {
        m_theLevelImageView = new Label(this);
        m_theLevelImageView->setObjectName(QStringLiteral("theLevelImageView"));
        m_theLevelImageView->setScaledContents(true);
        m_theLevelImageView->resize(kImageSize);
        showImage(QStringLiteral("ico_home_level"));
    }
    return m_theLevelImageView;
}

void LevelView::updateLevel(int level)
{
    // Clamped: level 9 shows "ico_home_level6" and level 0 shows "ico_home_level1".
    showImage(QStringLiteral("ico_home_level%1").arg(qBound(kMinLevel, level, kMaxLevel)));
}

void LevelView::showImage(const QString &name)
{
    m_imageName = name;
    m_theLevelImageView->setPixmap(QPixmap::fromImage(Images::named(name)));
}

void LevelView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QRect frame(QPoint(0, 0), kImageSize);
    // The picture keeps its 25x13 size and is only moved: in a 45x23 view both centres line up
    // when it sits at (10, 5).
    frame.moveCenter(rect().center());
    m_theLevelImageView->setGeometry(frame);
}
