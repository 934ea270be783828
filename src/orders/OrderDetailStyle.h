#pragma once

#include "platform/Label.h"

#include "extensions/KXString.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

// The look the request detail lists, their cards and the confirmation share.
namespace OrderDetailStyle {

inline const QColor kPageBackground(240, 239, 245);
inline const QColor kHairline(191, 192, 191);
inline const QColor kAccent(255, 77, 33);         // leading actions, the payer's amount
inline const QColor kDisabledAccentTitle(255, 181, 169);
inline const QColor kButtonBorder(144, 144, 144);
inline const QColor kLink(59, 173, 252);           // phone numbers and their dial buttons
inline const QColor kSignature(137, 142, 145);
inline const QColor kHarvestAmount(62, 192, 98);
inline const QColor kBadgeRed(255, 59, 48);        // the platform's standard red
inline const QColor kPayoutHeader(78, 198, 120);
inline const QColor kHarvestHeader(34, 174, 255);
inline const QColor kFormFrame(231, 231, 231);

inline constexpr int kCardTop = 10;                // the strip of page colour above a card
inline constexpr int kPartyBlockHeight = 61;
inline constexpr int kPayoutOrderBlockHeight = 150;
inline constexpr int kHarvestOrderBlockHeight = 71;
inline constexpr int kActionRowHeight = 44;
inline constexpr int kHeaderHeight = 85;

inline void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, color);
    colours.setColor(QPalette::ButtonText, color);
    colours.setColor(QPalette::Text, color);
    widget->setPalette(colours);
}

// A label of outside text: plain text, black unless given, left-aligned, clear background.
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

// A flat text button ("拨打电话"): the title in that colour on a clear background.
inline QPushButton *createTextButton(QWidget *parent, const QString &title, double fontSize, const QColor &color)
{
    auto *button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(KXString::systemFontOfSize(fontSize));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; color: %1; }")
                              .arg(color.name()));
    return button;
}

} // namespace OrderDetailStyle
