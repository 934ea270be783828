#pragma once

#include <QString>

class QWidget;
class ViewController;

// What the forgotten-password and activation screens share: the page background, the
// translucent bar, the back image and a black title; their form fills the view below the bar.
namespace FormScreenSupport {

void setUpScreen(ViewController *controller, const QString &title);

// The form fills the controller's view below the 64-point bar.
void placeForm(ViewController *controller, QWidget *form);

} // namespace FormScreenSupport
