#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// Plain colours of a view, named once for every screen.
namespace KXView {

// A one-colour background that the view fills itself.
inline void setBackgroundColor(QWidget *view, const QColor &color)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    view->setBackgroundRole(QPalette::Window);
    view->setAutoFillBackground(true);
}

// The colour a label draws its text in, by whichever of the two text roles it paints with.
inline void setTextColor(QWidget *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}

} // namespace KXView
