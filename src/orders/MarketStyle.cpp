/*
 * Builds the shared labels, buttons and plain views in the system font with fixed colours, and
 * measures text and rectangles for laying them out by hand. Each factory creates its widget with
 * the given parent, which then owns it under Qt's parent rule. textWidth feeds countdownWidth, and
 * pixelRect turns fractional layout rectangles into whole-pixel geometry.
 */
#include "MarketStyle.h"

#include "platform/Label.h"

#include "extensions/KXString.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QtMath>

namespace MarketStyle {

QFont systemFont(double size)
{
    return KXString::systemFontOfSize(size);
}

QFont boldSystemFont(double size)
{
    QFont font = KXString::systemFontOfSize(size);
    font.setBold(true);
    return font;
}

QLabel *createLabel(const QString &text, int alignment, const QColor &color, int fontSize, QWidget *parent)
{
    auto *label = new Label(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(systemFont(fontSize));
    // Any alignment other than 1 or 2, including negative values, falls back to left.
    const Qt::Alignment horizontal = alignment == 1 ? Qt::AlignHCenter : alignment == 2 ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignVCenter);
    // Both roles: inside a list a label draws with Text rather than WindowText.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    colours.setColor(QPalette::Text, color);
    label->setPalette(colours);
    label->setForegroundRole(QPalette::WindowText);
    label->setAutoFillBackground(false);
    return label;
}

QPushButton *createButton(const QString &title, const QColor &color, int fontSize, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFont(systemFont(fontSize));
    button->setFocusPolicy(Qt::NoFocus);
    // The colour goes into the style sheet as its #rrggbb name, so any alpha is dropped; the sheet
    // also clears the background, border and padding.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 0px; }")
                              .arg(color.name()));
    return button;
}

QPushButton *createFilledButton(const QString &title, const QColor &titleColor, const QColor &background,
                                double cornerRadius, int fontSize, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFont(systemFont(fontSize));
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background-color: %2; border: none; border-radius: %3px;"
                                         " padding: 0px; }")
                              .arg(titleColor.name(), background.name())
                              .arg(cornerRadius));
    return button;
}

QWidget *createPlainView(const QColor &color, QWidget *parent)
{
    auto *view = new QWidget(parent);
    setBackgroundColor(view, color);
    return view;
}

int textWidth(const QLabel *label)
{
    // One pixel beyond the advance width; an empty text gives 1.
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) + 1;
}

double countdownWidth(const QLabel *countdown, double centre, double leftLimit, double rightLimit)
{
    constexpr double kGap = 4;
    // The countdown is centred, so it may take twice the nearer side's room less a 4-pixel gap on
    // each side. E.g. centre 100, leftLimit 60, rightLimit 180: min(40, 80) = 40, room 80 − 8 =
    // 72; a 90-pixel text gets 72 and a 50-pixel text gets 50.
    const double room = 2 * qMin(centre - leftLimit, rightLimit - centre) - 2 * kGap;
    // A centre outside the limits makes room negative, and the result then clamps to 0.
    return qMax(0.0, qMin(double(textWidth(countdown)), room));
}

QRect pixelRect(const QRectF &rect)
{
    const int left = qRound(rect.left());
    const int top = qRound(rect.top());
    // Right and bottom come from the far edges rather than from a rounded width. E.g. x 10.4 and
    // width 10.4 give left 10, right qRound(20.8) = 21 and width 11, so a neighbour starting at
    // 20.8 also starts at 21.
    const int right = qRound(rect.left() + rect.width());
    const int bottom = qRound(rect.top() + rect.height());
    // Widths and heights clamp at 0 for rectangles with a negative size.
    return QRect(left, top, qMax(0, right - left), qMax(0, bottom - top));
}

} // namespace MarketStyle
