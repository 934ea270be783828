/*
 * Factory functions that create the styled widgets of the activation and password forms; each
 * widget is parented to the given widget and returned for the caller to place. Colours and the
 * disabled title come from LoginStyle. setMainButtonEnabled sets the enabled state and the title
 * colour together: white when enabled, pale when disabled.
 */
#include "LoginWidgets.h"

#include "HighlightedImageView.h"
#include "LoginStyle.h"
#include "PillButton.h"

#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/TextField.h"

#include <QLabel>
#include <QLineEdit>

namespace LoginWidgets {

QFont systemFont(int size, bool bold)
{
    QFont font = KXString::systemFontOfSize(size);
    font.setBold(bold);
    return font;
}

// Maps a null QString to an empty but non-null one; any other text, empty or not, passes through
// unchanged.
QString nonNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString fieldText(const QLineEdit *field)
{
    return nonNull(field->text());
}

QWidget *plainView(QWidget *parent, const QColor &color)
{
    auto *view = new QWidget(parent);
    // An invalid colour, the default, leaves the view without a background of its own.
    if (color.isValid())
        LoginStyle::setBackgroundColor(view, color);
    return view;
}

QLabel *label(QWidget *parent, const QString &text, int fontSize, const QColor &color, Qt::Alignment alignment)
{
    auto *label = new Label(parent);
    // The plain-text format keeps any markup characters in the text from being rendered as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(systemFont(fontSize));
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

TextField *textField(QWidget *parent, const QString &placeholder, int fontSize)
{
    auto *field = new TextField(parent);
    field->setPlaceholderText(placeholder);
    field->setFont(systemFont(fontSize));
    field->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
    return field;
}

QWidget *hairline(QWidget *parent, int x, int y, int width)
{
    QWidget *line = plainView(parent, LoginStyle::kHairline);
    // The line is kHairline high and the given width, placed at the given point in its parent's
    // coordinates.
    line->setGeometry(x, y, width, kHairline);
    return line;
}

QWidget *borderedPanel(QWidget *parent, int x, int y, int width, int height)
{
    QWidget *panel = plainView(parent, Qt::white);
    panel->setGeometry(x, y, width, height);
    // Example: a 300x90 panel gets lines at y 0 and y 89 and at x 0 and x 299; they are not
    // resized with the panel.
    hairline(panel, 0, 0, width);
    hairline(panel, 0, height - kHairline, width);
    plainView(panel, LoginStyle::kHairline)->setGeometry(0, 0, kHairline, height);
    plainView(panel, LoginStyle::kHairline)->setGeometry(width - kHairline, 0, kHairline, height);
    return panel;
}

HighlightedImageView *imageView(QWidget *parent, const QString &imageName)
{
    auto *view = new HighlightedImageView(parent);
    view->setContentMode(HighlightedImageView::ContentMode::AspectFit);
    view->setImage(Images::named(imageName));
    return view;
}

PillButton *mainButton(QWidget *parent, const QString &title)
{
    auto *button = new PillButton(title, parent);
    // Created disabled, with the pale title set together with that state.
    setMainButtonEnabled(button, false);
    return button;
}

void setMainButtonEnabled(PillButton *button, bool enabled)
{
    button->setEnabled(enabled);
    button->setTitleColor(enabled ? QColor(Qt::white) : LoginStyle::kDisabledTitle);
}

} // namespace LoginWidgets
