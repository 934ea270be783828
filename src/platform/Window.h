#pragma once

#include "ViewController.h"

#include <QPointer>
#include <QWidget>

// A full-screen layer inside the Screen. Windows stack by level (normal < status bar
// < alert); one of them is the key window. A window starts hidden.
// The window owns its root view controller: a replaced root is deleted later.
class Window : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Window)
public:
    static constexpr double LevelNormal = 0;
    static constexpr double LevelStatusBar = 1000;
    static constexpr double LevelAlert = 2000;

    // A null frame means the screen's bounds. The window is a child of the main screen.
    explicit Window(const QRect &frame = QRect());
    ~Window() override;

    double windowLevel() const { return m_level; }
    void setWindowLevel(double level);

    ViewController *rootViewController() const { return m_root; }
    void setRootViewController(ViewController *root);

    void makeKeyAndVisible();
    void makeKeyWindow();
    void resignKeyWindow();
    bool isKeyWindow() const;

    // Shows or hides the layer; the root's view appears or disappears with it.
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRoot();

    double m_level = LevelNormal;
    QPointer<ViewController> m_root;
};
