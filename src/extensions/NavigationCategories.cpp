/*
 * Fills a screen's navigation item with title views and bar buttons, and finds the topmost screen
 * of a window. The button builders make flat, focusless buttons that install names, wires to the
 * screen's tap handlers and places on one side; the shorter overloads supply colour and font and
 * forward to the fullest form. currentViewController follows presentations from the window's root,
 * through each screen's parents, down to the top of a presented navigation stack.
 */
#include "NavigationCategories.h"

#include "ImageHelpers.h"
#include "platform/BarButtonItem.h"
#include "platform/Label.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/TitleView.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QSet>

namespace {

// The application font resized in pixels rather than points.
QFont systemFont(int size)
{
    QFont font = QApplication::font();
    font.setPixelSize(size);
    return font;
}

enum class Side { Left, Right };

QPushButton *textButton(const QString &title, const QColor &color, const QFont &font, Side side)
{
    auto *button = new QPushButton(title);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(75, 44);
    button->setFont(font);
    // The colour is written as #AARRGGBB so a translucent colour keeps its alpha, and the side
    // picks the text alignment.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                         " text-align: %2; padding: 0px; }")
                              .arg(color.name(QColor::HexArgb),
                                   side == Side::Left ? QStringLiteral("left") : QStringLiteral("right")));
    return button;
}

QPushButton *imageButton(const QImage &image)
{
    auto *button = new QPushButton;
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(44, 44);
    const QPixmap pixmap = QPixmap::fromImage(image);
    QIcon icon;
    // The same picture when normal, highlighted and selected.
    icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    icon.addPixmap(pixmap, QIcon::Active, QIcon::Off);
    icon.addPixmap(pixmap, QIcon::Normal, QIcon::On);
    button->setIcon(icon);
    // The icon is drawn at the image's device-independent size, with each side capped at 44 so it
    // fits the button.
    button->setIconSize(image.deviceIndependentSize().toSize().boundedTo(QSize(44, 44)));
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0px; }"));
    return button;
}

void install(ViewController *controller, QPushButton *button, Side side)
{
    button->setObjectName(side == Side::Left ? QStringLiteral("leftBarButton") : QStringLiteral("rightBarButton"));
    // The screen is the connection's context, so taps stop reaching the lambda once the screen is
    // destroyed; the button is passed along so the handler can tell which one was tapped.
    QObject::connect(button, &QPushButton::clicked, controller, [controller, button, side] {
        if (side == Side::Left)
            controller->leftbarButtonItemOnclick(button);
        else
            controller->rightbarButtonItemOnclick(button);
    });
    auto *item = new BarButtonItem(button);
    NavigationItem *navigationItem = controller->navigationItem();
    if (side == Side::Left)
        navigationItem->setLeftBarButtonItem(item);
    else
        navigationItem->setRightBarButtonItem(item);
}

} // namespace

void setCustomTitle(ViewController *controller, const QString &title)
{
    setCustomTitle(controller, title, Qt::black);
}

void setCustomTitle(ViewController *controller, const QString &title, const QColor &color)
{
    // The defaults chain down: black from the shortest form, then an 18-pixel application font,
    // all ending in the four-argument form.
    setCustomTitle(controller, title, color, systemFont(18));
}

void setCustomTitle(ViewController *controller, const QString &title, const QColor &color, const QFont &font)
{
    // The bar sizes the title to its text and keeps it clear of its items.
    auto *label = new TitleView;
    label->setObjectName(QStringLiteral("customTitleLabel"));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setFont(font);
    // The colour is set on the WindowText role of the label's own palette, while
    // WA_TranslucentBackground leaves the bar visible behind it.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setText(title);
    controller->navigationItem()->setTitleView(label);
}

void setCustomTitleImage(ViewController *controller, const QImage &image)
{
    auto *imageView = new Label;
    imageView->setObjectName(QStringLiteral("customTitleImageView"));
    // The box is 100 x 200 whatever the image's size, with the pixmap centred in it.
    imageView->setFixedSize(100, 200);
    imageView->setAttribute(Qt::WA_TranslucentBackground);
    imageView->setAlignment(Qt::AlignCenter);
    imageView->setPixmap(QPixmap::fromImage(image));
    controller->navigationItem()->setTitleView(imageView);
}

void setLeftBackButtontitle(ViewController *controller, const QString &title)
{
    // Left text buttons default to white and right ones, below, to black; both fall back to a
    // 14-pixel application font.
    setLeftBackButtontitle(controller, title, Qt::white);
}

void setLeftBackButtontitle(ViewController *controller, const QString &title, const QColor &color)
{
    setLeftBackButtontitle(controller, title, color, systemFont(14));
}

void setLeftBackButtontitle(ViewController *controller, const QString &title, const QColor &color,
                            const QFont &font)
{
    install(controller, textButton(title, color, font, Side::Left), Side::Left);
}

void setLeftBackButtonImage(ViewController *controller, const QImage &image)
{
    install(controller, imageButton(image), Side::Left);
}

void setRightBackButtontile(ViewController *controller, const QString &title)
{
    setRightBackButtontile(controller, title, Qt::black);
}

void setRightBackButtontile(ViewController *controller, const QString &title, const QColor &color)
{
    setRightBackButtontile(controller, title, color, systemFont(14));
}

void setRightBackButtontile(ViewController *controller, const QString &title, const QColor &color,
                            const QFont &font)
{
    install(controller, textButton(title, color, font, Side::Right), Side::Right);
}

void setRightBackButtonImage(ViewController *controller, const QImage &image)
{
    install(controller, imageButton(image), Side::Right);
}

void configureNavigationBarBackgroundColor(NavigationBar *bar, const QColor &color)
{
    // The bar's background is an image that ImageExtends::imageWithColor makes from the colour.
    bar->setBackgroundImage(ImageExtends::imageWithColor(color, 0));
}

namespace {

// What a screen presents: a screen inside a container presents through its outermost
// parent, so the presentation is looked up along the parents.
ViewController *presentedBy(const ViewController *controller)
{
    // Walks from the screen through each parent and returns the first presentation found, or null
    // when none presents anything.
    for (const ViewController *c = controller; c; c = c->parentViewController()) {
        if (ViewController *presented = c->presentedViewController())
            return presented;
    }
    return nullptr;
}

} // namespace

ViewController *currentViewController(const Window *window)
{
    ViewController *current = window ? window->rootViewController() : nullptr;
    // seen holds every screen already reached, so a chain of presentations that returns to one of
    // them stops instead of looping. With a null window, current is null, presentedBy gives null,
    // and null is returned.
    QSet<const ViewController *> seen{current};
    while (ViewController *presented = presentedBy(current)) {
        if (seen.contains(presented))
            break;
        seen.insert(presented);
        if (auto *navigation = qobject_cast<NavigationController *>(presented)) {
            const QList<ViewController *> stack = navigation->viewControllers();
            // A presented stack that is empty counts as itself.
            current = stack.isEmpty() ? presented : stack.last();
        } else {
            current = presented;
        }
    }
    return current;
}

QString className(const Window *window)
{
    // The name comes from the meta-object, so it is the window's most derived class, not Window
    // itself; a null window gives a null string.
    return window ? QString::fromLatin1(window->metaObject()->className()) : QString();
}
