/*
 * Helpers that make and style the home tab's widgets. The factories parent each new widget, give
 * it an object name only when a non-empty name is passed, and style it through the same setters
 * callers use later. The text helpers build HTML for rich labels and escape every piece of outside
 * text they embed.
 */
#include "HomeStyle.h"

#include "extensions/KXDate.h"
#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QRegion>
#include <QFontMetrics>
#include <QWidget>

namespace HomeStyle {

QFont systemFont(double size, bool bold)
{
    QFont font = KXString::systemFontOfSize(size);
    font.setBold(bold);
    return font;
}

void setBackgroundColor(QWidget *view, const QColor &color)
{
    QPalette palette = view->palette();
    // Buttons fill with their own role, other views with Window.
    palette.setColor(QPalette::Window, color);
    palette.setColor(view->backgroundRole(), color);
    view->setPalette(palette);
    // A fully transparent colour turns auto-fill off, so the parent shows through instead of a
    // filled rectangle.
    view->setAutoFillBackground(color.alpha() > 0);
}

QWidget *colorView(QWidget *parent, const QColor &color, const QString &name)
{
    auto *view = new QWidget(parent);
    if (!name.isEmpty())
        view->setObjectName(name);
    setBackgroundColor(view, color);
    // Colour views never take clicks, so a separator lying over a button does not block it.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

QLabel *imageView(QWidget *parent, const QString &imageName, const QString &name)
{
    auto *view = new Label(parent);
    if (!name.isEmpty())
        view->setObjectName(name);
    view->setScaledContents(true);
    setImage(view, imageName);
    return view;
}

void setImage(QLabel *view, const QString &imageName)
{
    view->setPixmap(QPixmap::fromImage(Images::named(imageName)));
}

Label *plainLabel(QWidget *parent, const QFont &font, const QColor &color, Qt::Alignment alignment,
                   const QString &name)
{
    auto *label = new Label(parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setTextColor(label, color);
    label->setAlignment(alignment);
    return label;
}

void setTextColor(QLabel *label, const QColor &color)
{
    label->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, %4);")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue())
                             .arg(color.alpha()));
}

QString dateTextFromMilliseconds(const QString &milliseconds)
{
    // Integer division drops the milliseconds, so "12345" gives 12 seconds.
    const qint64 seconds = kx_integerValue(milliseconds) / 1000;
    return KXDate::formateDateWithType(KXDate::dateWithTimeIntervalSince1970(double(seconds)), 5);
}

QString boldNumberText(const QString &number, double size, const QString &rest)
{
    // The size is rounded to whole pixels, so 15.6 becomes 16px.
    return QStringLiteral("<span style=\"font-size:%1px; font-weight:bold;\">%2</span>%3")
        .arg(qRound(size))
        .arg(number.toHtmlEscaped(), rest.toHtmlEscaped());
}

QString colouredRangeText(const QString &text, qsizetype from, qsizetype length, const QColor &color)
{
    // Example: for "abcdef" with from 2 and length 3, the result is "ab", then "cde" in a colour
    // span, then "f". Each piece is escaped separately, so from and length count characters of the
    // plain text, not of the escaped HTML.
    return text.left(from).toHtmlEscaped() +
           QStringLiteral("<span style=\"color:%1;\">%2</span>").arg(color.name(), text.mid(from, length).toHtmlEscaped()) +
           text.mid(from + length).toHtmlEscaped();
}

void clipToRoundedRect(QWidget *view, int radius)
{
    const QRect r = view->rect();
    if (r.isEmpty())
        return;
    // The radius is capped at half the shorter side, so a 40x20 rect with radius 15 uses 10.
    radius = qMin(radius, qMin(r.width(), r.height()) / 2);
    // One rectangle inset horizontally and one inset vertically by the radius together cover
    // everything except the four corners. The circles below round those corners off.
    QRegion region(r.adjusted(radius, 0, -radius, 0));
    region += QRegion(r.adjusted(0, radius, 0, -radius));
    const int d = 2 * radius;
    region += QRegion(QRect(r.left(), r.top(), d, d), QRegion::Ellipse);
    // right() is left + width - 1, so the + 1 makes each corner square end on the last column or
    // row.
    region += QRegion(QRect(r.right() - d + 1, r.top(), d, d), QRegion::Ellipse);
    region += QRegion(QRect(r.left(), r.bottom() - d + 1, d, d), QRegion::Ellipse);
    region += QRegion(QRect(r.right() - d + 1, r.bottom() - d + 1, d, d), QRegion::Ellipse);
    // The mask fits the current size only, so callers must apply it again after each resize.
    view->setMask(region);
}

} // namespace HomeStyle
