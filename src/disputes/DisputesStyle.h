#pragma once

#include "platform/Label.h"

#include "extensions/KXString.h"
#include "extensions/ViewColors.h"
#include "platform/Images.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QWidget>

// The look of the order chat and of the report, appeal and evaluation screens.
namespace DisputesStyle {

inline const QColor kPageBackground(240, 239, 245);
inline const QColor kHairline(191, 192, 191);
inline const QColor kAccent(255, 77, 33);
inline const QColor kDisabledTitle(255, 181, 169);
inline const QColor kCaption(90, 90, 90);
inline const QColor kPhone(104, 104, 104);
inline const QColor kCard(200, 201, 202);
inline const QColor kCardRule(134, 134, 134);

inline const QString kDefaultHead = QStringLiteral("ico_login_default.png");

// The chat's bubbles and the heights of its lines.
inline const QColor kOutgoingBubble(66, 174, 249);
inline const QColor kIncomingBubble(210, 211, 212);
inline constexpr double kTopLabelHeight = 20;
inline constexpr int kBubbleFontSize = 17;

inline QString css(const QColor &color)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

inline void setBackgroundColor(QWidget *widget, const QColor &color)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, color);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

using KXView::setTextColor;

// A label of plain text, left-aligned on a clear background.
inline QLabel *createLabel(QWidget *parent, const QString &text, double fontSize, const QColor &color = Qt::black,
                           bool bold = false)
{
    auto *label = new Label(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = KXString::systemFontOfSize(fontSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColor(label, color);
    label->setText(text);
    return label;
}

// The round head image of a person, showing the default head until its picture comes.
inline QLabel *createHeadImageView(QWidget *parent, int size)
{
    auto *view = new Label(parent);
    view->setScaledContents(true);
    view->setPixmap(QPixmap::fromImage(Images::named(kDefaultHead)));
    view->setMask(QRegion(0, 0, size, size, QRegion::Ellipse));
    return view;
}

// The orange submit button: white title while enabled, pale title while disabled.
inline void setSubmitButtonEnabled(QPushButton *button, bool enabled)
{
    button->setEnabled(enabled);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 18px; }")
            .arg(kAccent.name(), (enabled ? QColor(Qt::white) : kDisabledTitle).name()));
}

inline QPushButton *createSubmitButton(QWidget *parent, const QString &title)
{
    auto *button = new QPushButton(title, parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(KXString::systemFontOfSize(18));
    setSubmitButtonEnabled(button, false);
    return button;
}

// The submit button's title colour now.
inline QColor submitTitleColor(const QPushButton *button)
{
    return button->isEnabled() ? QColor(Qt::white) : kDisabledTitle;
}

} // namespace DisputesStyle
