#pragma once

#include "platform/Label.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

// The look of the finance tab: its colours, sizes and the few label settings it repeats.
namespace FinanceStyle {

inline const QColor kPageBackground(240, 239, 245);
inline const QColor kChartGreen(77, 196, 122);
inline const QColor kTicketRed(255, 77, 33);
inline const QColor kRecordGrey(127, 127, 127);
inline const QColor kGainGreen(78, 198, 120);
inline const QColor kPayRed(255, 110, 82);
inline const QColor kCaptionGrey(140, 140, 140);
inline const QColor kBoxDivider(161, 161, 161);
inline const QColor kHairline(203, 203, 203);
inline const QColor kSectionTitle(109, 109, 109);
inline const QColor kButtonTitle(62, 62, 62);

inline constexpr int kHeaderHeight = 255;
inline constexpr int kToolHeight = 200;
inline constexpr int kContentBottomMargin = 10;
inline constexpr int kTicketBarHeight = 46;
inline constexpr int kCaptionHeight = 20;
inline constexpr int kChartHeight = 115;
inline constexpr double kHairlineWidth = 0.4;

inline void setBackgroundColor(QWidget *view, const QColor &color)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

// A style sheet rather than the palette, so the colour holds when an owner's palette
// reaches the label later.
inline QString cssColor(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(
        color.alpha());
}

inline void setTextColor(QLabel *label, const QColor &color, const QColor &background = QColor())
{
    QString sheet = QStringLiteral("color: %1;").arg(cssColor(color));
    if (background.isValid())
        sheet += QStringLiteral(" background: %1;").arg(cssColor(background));
    label->setStyleSheet(sheet);
}

// A plain-text label that lets touches through to the control under it.
inline QLabel *makeLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new Label(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace FinanceStyle
