#pragma once

#include <QString>

class ProgressHUD;
class QWidget;
class ViewController;
class Window;

// Transient feedback on three kinds of host: a screen (shown inside its view), a view
// (shown over the key window, whatever the view's size) and a window (inside it).
// Each host has at most one HUD; it is reused by every message until it has been
// hidden, and a new message cancels the hide an earlier one scheduled. Durations are
// whole seconds. A controller and its own view are two hosts with two HUDs.
//
//     HUD::showProgress(this);                 // before a request
//     HUD::hideHud(this);                      // when it ends
//     HUD::showErrorMessage(this, message);    // failure: 3 s
namespace HUD {

inline constexpr int kDefaultDuration = 3;

// The host's HUD, made (hidden) when it has none.
ProgressHUD *progressHUD(QWidget *view);
ProgressHUD *progressHUD(ViewController *controller);
ProgressHUD *progressHUD(Window *window);
void setProgressHUD(QWidget *view, ProgressHUD *hud);
void setProgressHUD(ViewController *controller, ProgressHUD *hud);
void setProgressHUD(Window *window, ProgressHUD *hud);
// The HUD reports it has been hidden: the host forgets it.
void hudWasHidden(QWidget *view, ProgressHUD *hud);
void hudWasHidden(ViewController *controller, ProgressHUD *hud);
void hudWasHidden(Window *window, ProgressHUD *hud);

// "加载中..." until hideHud (or a later message with a duration).
void showProgress(QWidget *view);
void showProgress(ViewController *controller);
void showProgress(Window *window);
void showProgress(QWidget *view, const QString &text);
void showProgress(ViewController *controller, const QString &text);
void showProgress(Window *window, const QString &text);
void showProgress(QWidget *view, const QString &text, int duration);
void showProgress(ViewController *controller, const QString &text, int duration);
void showProgress(Window *window, const QString &text, int duration);

// Text only: one line on view and window hosts, wrapping on screens.
void showToastMessage(QWidget *view, const QString &text, int duration = kDefaultDuration);
void showToastMessage(ViewController *controller, const QString &text, int duration = kDefaultDuration);
void showToastMessage(Window *window, const QString &text, int duration = kDefaultDuration);

void showSuccessMessage(QWidget *view, const QString &text = {}, int duration = kDefaultDuration);
void showSuccessMessage(ViewController *controller, const QString &text = {}, int duration = kDefaultDuration);
void showSuccessMessage(Window *window, const QString &text = {}, int duration = kDefaultDuration);

void showErrorMessage(QWidget *view, const QString &text = {}, int duration = kDefaultDuration);
void showErrorMessage(ViewController *controller, const QString &text = {}, int duration = kDefaultDuration);
void showErrorMessage(Window *window, const QString &text = {}, int duration = kDefaultDuration);

// An outcome that outlives its screen (the screen is popped at once, or a reload takes
// its HUD): shown on the key window for its full time; without a key window, nowhere.
void showSuccessMessageOnKeyWindow(const QString &text = {}, int duration = kDefaultDuration);
void showErrorMessageOnKeyWindow(const QString &text = {}, int duration = kDefaultDuration);

// Hides the host's HUD at once (animated); without a HUD nothing visible happens.
void hideHud(QWidget *view);
void hideHud(ViewController *controller);
void hideHud(Window *window);

} // namespace HUD
