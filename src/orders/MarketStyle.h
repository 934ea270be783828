#pragma once

#include "extensions/ViewColors.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QRectF>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The look the takeover list, the free market and their cells share.
namespace MarketStyle {

inline const QColor kPageBackground(240, 239, 245);
inline const QColor kCardBorder(191, 192, 191);
inline const QColor kCaption(104, 104, 104);
inline const QColor kAccent(255, 77, 33);
inline const QColor kBlue(59, 173, 252);
inline const QColor kGreen(78, 198, 120);
inline const QColor kSignature(137, 142, 145);
inline const QColor kSectionTitle(109, 109, 109);
inline const QColor kStrip(255, 240, 200);

inline constexpr double kCardBorderWidth = 0.5;
inline constexpr int kBandHeight = 61;
inline constexpr double kLineHeight = 0.5;

QFont systemFont(double size);
QFont boldSystemFont(double size);

// A plain-text label (0 left, 1 centre, 2 right) in the system font, clear background.
QLabel *createLabel(const QString &text, int alignment, const QColor &color, int fontSize, QWidget *parent);
// A flat button with that title colour and the system font of that size, clear background.
QPushButton *createButton(const QString &title, const QColor &color, int fontSize, QWidget *parent);
// A flat button filled with a colour and rounded corners.
QPushButton *createFilledButton(const QString &title, const QColor &titleColor, const QColor &background,
                                double cornerRadius, int fontSize, QWidget *parent);
// A view filled with one colour.
QWidget *createPlainView(const QColor &color, QWidget *parent);
using KXView::setBackgroundColor;

// The text's width in the label's font, so a label can be sized "from its text".
int textWidth(const QLabel *label);
// The countdown's width: its text's, centred on `centre`, but never reaching the amount
// (which ends at `leftLimit`) nor the controls on the right (from `rightLimit`).
double countdownWidth(const QLabel *countdown, double centre, double leftLimit, double rightLimit);
// Points to whole pixels, each edge rounded on its own so neighbours stay flush.
QRect pixelRect(const QRectF &rect);

} // namespace MarketStyle
