/*
 * Keeps at most one ProgressHUD per host in three static tables, one per host kind, keyed by the
 * host object. hudOf returns the stored HUD, or builds one over the host's covered widget and
 * stores it. A HUD leaves its table when it reports hudWasHidden while still the stored one, or
 * when its host is destroyed. progress, toast and imageMessage set up that HUD and show it; the
 * public overloads only wrap their argument in a Host and call them.
 */
#include "HUD.h"

#include "ProgressHUD.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace HUD {
namespace {

// Chooses the table and how the covered widget is found.
enum class Kind { View, Controller, Window };

struct Host
{
    Kind kind;
    // Held raw; the destroyed connection made in store removes the table entry when this object
    // goes.
    QObject *object;
};

// One slot per host and kind: a controller and its view are different hosts.
QHash<const QObject *, QPointer<ProgressHUD>> &slotsOf(Kind kind)
{
    // Indexed by the value of Kind, 0 to 2; the tables live for the whole program.
    static QHash<const QObject *, QPointer<ProgressHUD>> huds[3];
    return huds[int(kind)];
}

QFont hudSystemFont(int size)
{
    QFont font = QApplication::font();
    font.setPixelSize(size);
    return font;
}

QWidget *coveredWidget(const Host &host)
{
    switch (host.kind) {
    // A view's HUD covers the key window, not the view; the view's own top-level window is used
    // only when there is no key window.
    case Kind::View: {
        if (Window *key = Screen::mainScreen()->keyWindow())
            return key;
        return static_cast<QWidget *>(host.object)->window();
    }
    case Kind::Controller:
        return static_cast<ViewController *>(host.object)->view();
    case Kind::Window:
        return static_cast<Window *>(host.object);
    }
    // Reached only if kind holds a value outside the three enumerators.
    return nullptr;
}

void forget(const Host &host)
{
    slotsOf(host.kind).remove(host.object);
}

void store(const Host &host, ProgressHUD *hud)
{
    auto &huds = slotsOf(host.kind);
    // A null HUD just clears the host's slot, which is how hudWasHidden forgets a host.
    if (!hud) {
        huds.remove(host.object);
        return;
    }
    huds.insert(host.object, hud);
    const Kind kind = host.kind;
    // The HUD is the connection's context, so the handler is dropped if the HUD is destroyed
    // first; kind and object are captured by value because the host is being destroyed.
    QObject::connect(host.object, &QObject::destroyed, hud, [kind, object = host.object] {
        // take removes the entry even when the HUD is already gone.
        const QPointer<ProgressHUD> left = slotsOf(kind).take(object);
        // A view's HUD lives in the key window: it must not outlive the view that asked
        // for it, or a progress message would block the whole window for good.
        if (left && kind == Kind::View)
            left->hide(false);
    });
}

ProgressHUD *hudOf(const Host &host)
{
    // The QPointer reads null once the stored HUD is deleted, so a deleted HUD is replaced with a
    // fresh one.
    if (ProgressHUD *hud = slotsOf(host.kind).value(host.object))
        return hud;
    auto *hud = new ProgressHUD(coveredWidget(host));
    hud->setPanelOpacity(0.8);
    // On hide the HUD takes itself off its covered widget.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setTitleFont(hudSystemFont(14));
    // Controller HUDs put toast text in the detail label, so that label gets the same 14-pixel
    // font as the title.
    if (host.kind == Kind::Controller)
        hud->setDetailFont(hudSystemFont(14));
    // The host is forgotten only if the hidden HUD is still the stored one; a HUD installed later
    // through setProgressHUD stays.
    QObject::connect(hud, &ProgressHUD::hudWasHidden, host.object, [host](ProgressHUD *hidden) {
        if (slotsOf(host.kind).value(host.object) == hidden)
            forget(host);
    });
    store(host, hud);
    return hud;
}

void progress(const Host &host, const QString &text, int duration, bool timed)
{
    ProgressHUD *hud = hudOf(host);
    hud->setBlocksKeys(true); // nothing is typed or submitted while a request runs
    hud->setDetailText(text);
    hud->show(true);
    // Untimed progress stays until hideHud or a later timed message; duration is ignored then.
    if (timed)
        hud->hide(true, duration);
}

void toast(const Host &host, const QString &text, int duration)
{
    ProgressHUD *hud = hudOf(host);
    hud->setBlocksKeys(false);
    // The mode is set every time because the reused HUD may still be in progress or custom-view
    // mode from an earlier message.
    hud->setMode(ProgressHUD::Mode::Text);
    if (host.kind == Kind::Controller)
        hud->setDetailText(text);
    else
        hud->setTitleText(text);
    hud->show(true);
    hud->hide(true, duration);
}

void imageMessage(const Host &host, const QString &imageName, const QString &text, int duration)
{
    ProgressHUD *hud = hudOf(host);
    hud->setBlocksKeys(false);
    // A new image label is made for each message.
    auto *imageView = new Label;
    imageView->setPixmap(QPixmap::fromImage(Images::named(imageName)));
    hud->setCustomView(imageView);
    hud->setMode(ProgressHUD::Mode::CustomView);
    hud->setDetailText(text);
    hud->show(true);
    hud->hide(true, duration);
}

void hide(const Host &host)
{
    // hudOf makes a HUD when the host has none, so a host without a HUD gets a new one that is
    // only hidden.
    hudOf(host)->hide(true);
}

const QString kLoading = QStringLiteral("加载中...");
const QString kSuccessImage = QStringLiteral("success.png");
const QString kErrorImage = QStringLiteral("failed.png");

Host viewHost(QWidget *view) { return {Kind::View, view}; }
Host controllerHost(ViewController *controller) { return {Kind::Controller, controller}; }
Host windowHost(Window *window) { return {Kind::Window, window}; }

} // namespace

ProgressHUD *progressHUD(QWidget *view) { return hudOf(viewHost(view)); }
ProgressHUD *progressHUD(ViewController *controller) { return hudOf(controllerHost(controller)); }
ProgressHUD *progressHUD(Window *window) { return hudOf(windowHost(window)); }

void setProgressHUD(QWidget *view, ProgressHUD *hud) { store(viewHost(view), hud); }
void setProgressHUD(ViewController *controller, ProgressHUD *hud) { store(controllerHost(controller), hud); }
void setProgressHUD(Window *window, ProgressHUD *hud) { store(windowHost(window), hud); }

void hudWasHidden(QWidget *view, ProgressHUD *) { setProgressHUD(view, nullptr); }
void hudWasHidden(ViewController *controller, ProgressHUD *) { setProgressHUD(controller, nullptr); }
void hudWasHidden(Window *window, ProgressHUD *) { setProgressHUD(window, nullptr); }

// Untimed: the duration of 0 is never used.
void showProgress(QWidget *view) { progress(viewHost(view), kLoading, 0, false); }
void showProgress(ViewController *controller) { progress(controllerHost(controller), kLoading, 0, false); }
void showProgress(Window *window) { progress(windowHost(window), kLoading, 0, false); }
void showProgress(QWidget *view, const QString &text) { progress(viewHost(view), text, 0, false); }
void showProgress(ViewController *controller, const QString &text)
{
    progress(controllerHost(controller), text, 0, false);
}
void showProgress(Window *window, const QString &text) { progress(windowHost(window), text, 0, false); }
void showProgress(QWidget *view, const QString &text, int duration)
{
    progress(viewHost(view), text, duration, true);
}
void showProgress(ViewController *controller, const QString &text, int duration)
{
    progress(controllerHost(controller), text, duration, true);
}
void showProgress(Window *window, const QString &text, int duration)
{
    progress(windowHost(window), text, duration, true);
}

void showToastMessage(QWidget *view, const QString &text, int duration) { toast(viewHost(view), text, duration); }
void showToastMessage(ViewController *controller, const QString &text, int duration)
{
    toast(controllerHost(controller), text, duration);
}
void showToastMessage(Window *window, const QString &text, int duration)
{
    toast(windowHost(window), text, duration);
}

void showSuccessMessage(QWidget *view, const QString &text, int duration)
{
    imageMessage(viewHost(view), kSuccessImage, text, duration);
}
void showSuccessMessage(ViewController *controller, const QString &text, int duration)
{
    imageMessage(controllerHost(controller), kSuccessImage, text, duration);
}
void showSuccessMessage(Window *window, const QString &text, int duration)
{
    imageMessage(windowHost(window), kSuccessImage, text, duration);
}

void showErrorMessage(QWidget *view, const QString &text, int duration)
{
    imageMessage(viewHost(view), kErrorImage, text, duration);
}
void showErrorMessage(ViewController *controller, const QString &text, int duration)
{
    imageMessage(controllerHost(controller), kErrorImage, text, duration);
}
void showErrorMessage(Window *window, const QString &text, int duration)
{
    imageMessage(windowHost(window), kErrorImage, text, duration);
}

void showSuccessMessageOnKeyWindow(const QString &text, int duration)
{
    // Without a key window the message is dropped.
    if (Window *key = Screen::mainScreen()->keyWindow())
        showSuccessMessage(key, text, duration);
}

void showErrorMessageOnKeyWindow(const QString &text, int duration)
{
    if (Window *key = Screen::mainScreen()->keyWindow())
        showErrorMessage(key, text, duration);
}

void hideHud(QWidget *view) { hide(viewHost(view)); }
void hideHud(ViewController *controller) { hide(controllerHost(controller)); }
void hideHud(Window *window) { hide(windowHost(window)); }

} // namespace HUD
