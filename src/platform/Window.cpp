/*
 * Implements a full-screen layer parented to the main screen. It registers with the screen on
 * construction and reports its level, visibility and key status to it. It owns its root view
 * controller and drives that controller's appearance transitions whenever the root changes or the
 * window is shown or hidden. On each resize it sizes the root and every controller presented over
 * it to the window.
 */
#include "Window.h"

#include "KeyWindowInput.h"
#include "Screen.h"
#include "ViewController.h"

Window::Window(const QRect &frame)
    : QWidget(Screen::mainScreen())
{
    setObjectName(QStringLiteral("Window"));
    setGeometry(frame.isNull() ? Screen::mainScreen()->bounds() : frame);
    // Calls the base class directly, so the initial hide skips this class's override with its
    // screen notices and appearance calls.
    QWidget::setVisible(false);
    Screen::mainScreen()->addWindow(this);
}

Window::~Window()
{
    if (auto *screen = qobject_cast<Screen *>(parentWidget()))
        screen->removeWindow(this);
    if (m_root) {
        // A root still on screen is taken through a full disappearance before the window goes, so
        // its begin and end calls stay balanced.
        if (m_root->appearState() != ViewController::AppearState::Disappeared) {
            m_root->beginAppearanceTransition(false, false);
            m_root->endAppearanceTransition();
        }
        // Only a root parented to the window is deleted here; one reparented elsewhere is left
        // alone.
        if (m_root->parent() == this)
            delete m_root.data();
    }
}

void Window::setWindowLevel(double level)
{
    m_level = level;
    if (auto *screen = qobject_cast<Screen *>(parentWidget()))
        screen->windowLevelChanged(this);
}

void Window::setRootViewController(ViewController *root)
{
    if (root == m_root)
        return;
    QPointer<ViewController> old = m_root;
    // isHidden reads the window's own show state, not whether its ancestors show too.
    const bool onScreen = !isHidden();
    m_root = root;

    // Order of steps: the old root begins disappearing, the new root begins appearing, the old
    // view is hidden, then the old and the new end their transitions.
    if (old && onScreen)
        old->beginAppearanceTransition(false, false);
    if (root) {
        // The window takes ownership, so a later replacement deletes this controller.
        root->setParent(this);
        QWidget *view = root->view();
        view->setParent(this);
        // The root's view covers the whole window, above any sibling.
        view->setGeometry(rect());
        view->show();
        view->raise();
        if (onScreen)
            root->beginAppearanceTransition(true, false);
    }
    if (old) {
        if (QWidget *oldView = old->viewIfLoaded())
            oldView->hide();
        if (onScreen)
            old->endAppearanceTransition();
    }
    if (root && onScreen)
        root->endAppearanceTransition();
    // The window owned the old root; whatever it showed goes with it.
    if (old && old->parent() == this)
        old->deleteLater();
}

void Window::makeKeyAndVisible()
{
    makeKeyWindow();
    setVisible(true);
}

void Window::makeKeyWindow()
{
    if (auto *screen = qobject_cast<Screen *>(parentWidget()))
        screen->setKeyWindow(this);
}

void Window::resignKeyWindow()
{
    if (auto *screen = qobject_cast<Screen *>(parentWidget()))
        screen->resignKeyWindow(this);
}

bool Window::isKeyWindow() const
{
    auto *screen = qobject_cast<Screen *>(parentWidget());
    return screen && screen->keyWindow() == this;
}

void Window::setVisible(bool visible)
{
    const bool wasShown = !isHidden();
    if (wasShown && !visible) {
        // Hand the key status and the focus on first, or hiding would pass the focus
        // along the chain into whatever window lies beneath.
        resignKeyWindow();
        KeyWindowInput::releaseFocusFrom(this);
    }
    QWidget::setVisible(visible);
    // Screen notices and appearance calls come only on a real change; showing a window already
    // shown stops here.
    if (wasShown == visible)
        return;
    if (auto *screen = qobject_cast<Screen *>(parentWidget()))
        screen->windowVisibilityChanged(this, visible);
    if (m_root) {
        // The root appears or disappears with the window, without animation.
        m_root->beginAppearanceTransition(visible, false);
        m_root->endAppearanceTransition();
    }
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the root and presented screens covering the window after every resize.
    layoutRoot();
}

void Window::layoutRoot()
{
    // The root and every screen presented over it cover the window.
    for (ViewController *vc = m_root; vc; vc = vc->presentedViewController()) {
        if (QWidget *view = vc->viewIfLoaded())
            view->setGeometry(rect());
    }
}
