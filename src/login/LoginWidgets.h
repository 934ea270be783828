#pragma once

#include "platform/TextField.h"

#include <QColor>
#include <QFont>
#include <QString>

class HighlightedImageView;
class QLineEdit;
class ImageButton;
class PillButton;
class QLabel;
class QWidget;

// Builders for the parts the activation and password forms repeat: labels, text
// fields, hairlines, white panels and the main button.
namespace LoginWidgets {

// Hairlines are half a point on the phone; one pixel row here.
inline constexpr int kHairline = 1;

QFont systemFont(int size, bool bold = false);
// A field's text as the forms send it: never null ("" when empty).
QString fieldText(const QLineEdit *field);
QString nonNull(const QString &text);
QWidget *plainView(QWidget *parent, const QColor &color = QColor());
// Black unless given, left-aligned, clear background, plain text, one line.
QLabel *label(QWidget *parent, const QString &text, int fontSize, const QColor &color = Qt::black,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// Black text on a clear background, the placeholder, the clear button while editing.
TextField *textField(QWidget *parent, const QString &placeholder, int fontSize);
QWidget *hairline(QWidget *parent, int x, int y, int width);
// A white panel with a hairline border on all four sides; its geometry is final.
QWidget *borderedPanel(QWidget *parent, int x, int y, int width, int height);
HighlightedImageView *imageView(QWidget *parent, const QString &imageName);
// The accent pill, disabled with its pale title until the form enables it.
PillButton *mainButton(QWidget *parent, const QString &title);
void setMainButtonEnabled(PillButton *button, bool enabled);

// Calls the receiver's slot on every editing event of the field: begin, change, end and return.
template<class Receiver>
void onEveryEdit(TextField *field, Receiver *receiver, void (Receiver::*slot)())
{
    for (auto signal : {&TextField::editingDidBegin, &TextField::editingChanged, &TextField::editingDidEnd,
                        &TextField::editingDidEndOnExit})
        QObject::connect(field, signal, receiver, slot);
}

} // namespace LoginWidgets
