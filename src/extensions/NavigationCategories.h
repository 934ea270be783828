#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

class NavigationBar;
class ViewController;
class Window;

// The navigation look every screen shares. Each call replaces what the screen's
// navigation item had in that place. Taps on the bar buttons made here arrive at the
// screen's leftbarButtonItemOnclick / rightbarButtonItemOnclick (empty by default).
//
//     setCustomTitle(this, QStringLiteral("登录"));
//     setLeftBackButtonImage(this, Images::named(QStringLiteral("ico_nav_back")));

// A title label 80 x 44: black, system 18 pt unless given.
void setCustomTitle(ViewController *controller, const QString &title);
void setCustomTitle(ViewController *controller, const QString &title, const QColor &color);
void setCustomTitle(ViewController *controller, const QString &title, const QColor &color, const QFont &font);
// An image view 100 x 200 as the title view.
void setCustomTitleImage(ViewController *controller, const QImage &image);

// A left text button 75 x 44, aligned left: white, system 14 pt unless given.
void setLeftBackButtontitle(ViewController *controller, const QString &title);
void setLeftBackButtontitle(ViewController *controller, const QString &title, const QColor &color);
void setLeftBackButtontitle(ViewController *controller, const QString &title, const QColor &color,
                            const QFont &font);
// A left image button 44 x 44.
void setLeftBackButtonImage(ViewController *controller, const QImage &image);

// A right text button 75 x 44, aligned right: black, system 14 pt unless given.
void setRightBackButtontile(ViewController *controller, const QString &title);
void setRightBackButtontile(ViewController *controller, const QString &title, const QColor &color);
void setRightBackButtontile(ViewController *controller, const QString &title, const QColor &color,
                            const QFont &font);
// A right image button 44 x 44.
void setRightBackButtonImage(ViewController *controller, const QImage &image);

// A plain one-colour bar background.
void configureNavigationBarBackgroundColor(NavigationBar *bar, const QColor &color);

// The screen on top of the window: the root, or the chain of what it presents (a
// presented navigation stack counts as its top screen).
ViewController *currentViewController(const Window *window);
// The name of the window's class.
QString className(const Window *window);
