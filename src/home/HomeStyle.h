#pragma once

// Callers keep the label it makes as a QLabel or as the platform label it is.
#include "platform/Label.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QRect;
class QRegion;
class QWidget;

// The look the home tab and its activity screens share.
namespace HomeStyle {

inline const QColor kPageBackground(240, 239, 245);
inline const QColor kSeparator(203, 203, 203);
inline const QColor kToolTitle(62, 62, 62);
inline const QColor kGreyText(177, 177, 177);
inline const QColor kAccent(255, 77, 33);

// Hairlines are half a point on the phone; one pixel row here.
inline constexpr int kHairline = 1;

// The system font at a size in points (1 point = 1 pixel), bold when asked.
QFont systemFont(double size, bool bold = false);
// A plain background colour for a view.
void setBackgroundColor(QWidget *view, const QColor &color);
// A new plain view of one colour (a separator line), child of parent.
QWidget *colorView(QWidget *parent, const QColor &color, const QString &name = {});
// A new image view showing the named image scaled to its frame.
QLabel *imageView(QWidget *parent, const QString &imageName, const QString &name = {});
// Sets the named image on an image view made by imageView().
void setImage(QLabel *view, const QString &imageName);
// A label for text from outside: plain text only.
Label *plainLabel(QWidget *parent, const QFont &font, const QColor &color, Qt::Alignment alignment,
                   const QString &name = {});

// The text colour of a label; it holds when the owner's palette changes later.
void setTextColor(QLabel *label, const QColor &color);
// A server time in milliseconds since 1970 (decimal digits) as "yyyy-MM-dd HH:mm" in the
// device's zone; the milliseconds are dropped, a text that is no number reads as 0.
QString dateTextFromMilliseconds(const QString &milliseconds);
// Rich text of a label: "<number><rest>", the number (digits we formatted) in a bold system
// font of that size, the rest in the label's own font.
QString boldNumberText(const QString &number, double size, const QString &rest);
// Rich text: the text with the characters from `from` for `length` in the colour.
QString colouredRangeText(const QString &text, qsizetype from, qsizetype length, const QColor &color);
// Clips the view to its bounds with rounded corners (the phone's corner radius with clipping).
void clipToRoundedRect(QWidget *view, int radius);

} // namespace HomeStyle
