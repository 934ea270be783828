#pragma once

#include "extensions/ViewColors.h"

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QWidget>

// The look of the taken-over order's detail screen and its blocks.
namespace TakeoverDetailStyle {

inline const QColor kPageBackground(240, 239, 245);
inline const QColor kHairline(191, 192, 191);
inline const QColor kBlockTitle(133, 133, 133);
inline const QColor kLink(59, 173, 252);
inline const QColor kSignature(137, 142, 145);
inline const QColor kWaitingText(103, 39, 0);
inline const QColor kWaitingBackground(255, 211, 125);
inline const QColor kCompletedBackground(78, 198, 120);
inline const QColor kDisputeBackground(255, 77, 33);
inline const QColor kRed(255, 59, 48); // the platform's standard red

inline constexpr int kBannerHeight = 37;
inline constexpr int kActionRowHeight = 44;
inline constexpr double kRowGapWhenScrolling = 41; // from the order block to the hairline over the row
inline constexpr double kHairlineHeight = 0.5;
inline constexpr int kBoxTop = 32;                 // the block's title, then the white box

using KXView::setBackgroundColor;

inline void setTextColor(QWidget *view, const QColor &color)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    view->setPalette(palette);
}

// A white box with a hairline border; the blocks place it so its sides lie just outside
// the screen.
class BoxView final : public QWidget
{
public:
    explicit BoxView(QWidget *parent)
        : QWidget(parent)
    {
        setBackgroundColor(this, Qt::white);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(kHairline, 0.5));
        painter.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
    }
};

// A filled hairline.
class HairlineView final : public QWidget
{
public:
    explicit HairlineView(QWidget *parent)
        : QWidget(parent)
    {
        setBackgroundColor(this, kHairline);
    }
};

} // namespace TakeoverDetailStyle
