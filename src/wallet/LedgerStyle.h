#pragma once

#include "platform/Label.h"

#include "extensions/ViewColors.h"

#include "extensions/KXString.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QWidget>

// The look the wallet ledgers, the share-ticket screens and the order records share.
namespace LedgerStyle {

inline const QColor kPageBackground(240, 239, 245);
inline const QColor kCreditGreen(78, 198, 120);
inline const QColor kDebitRed(255, 77, 33);
inline const QColor kHarvestBand(59, 173, 252);
inline const QColor kTimeGrey(140, 140, 140);
inline const QColor kRowSeparator(191, 192, 191);
inline const QColor kLightSeparator(229, 229, 229);
inline const QColor kSectionTitle(109, 109, 109);
inline const QColor kTicketTitle(116, 116, 116);
inline const QColor kTicketTime(137, 142, 145);
inline const QColor kTicketButtonDisabled(255, 169, 156);
inline const QColor kTransferButtonDisabled(255, 181, 169);
inline const QColor kPillGrey(186, 186, 186);
inline const QColor kPhoneGrey(104, 104, 104);
inline const QColor kRecordBottomLine(158, 158, 158);

// The empty-list picture of every list here.
inline const char kEmptyListImage[] = "profile_evaluate_logo";
inline const char kDefaultHeadImage[] = "ico_login_default";

using KXView::setBackgroundColor;
using KXView::setTextColor;

inline QColor textColor(const QWidget *label)
{
    return label->palette().color(QPalette::WindowText);
}

// A plain-text label: that text and colour, left-aligned, the system font of that size,
// on a clear background.
inline QLabel *createLabel(const QString &text, const QColor &color, int fontSize, QWidget *parent = nullptr)
{
    auto *label = new Label(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFont(KXString::systemFontOfSize(fontSize));
    label->setAutoFillBackground(false);
    setTextColor(label, color);
    return label;
}

// A view that only paints a colour (lines, bands, strips).
inline QWidget *createColorView(const QColor &color, QWidget *parent = nullptr)
{
    auto *view = new QWidget(parent);
    setBackgroundColor(view, color);
    return view;
}

} // namespace LedgerStyle
