#pragma once

#include "BarButtonItem.h"
#include "NavigationItem.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class Label;

// The bar at the top of a navigation stack: the status-bar strip plus a 44-point row
// with the left item, the title (or title view) and the right item of the top screen.
class NavigationBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigationBar)
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kHeight = 64; // status-bar strip + row

    // Everything a screen may restyle on the bar it shares with its stack.
    struct Look
    {
        QColor backgroundColor;
        QImage backgroundImage;
        QColor titleColor;
        QColor tintColor;
        std::optional<bool> translucent; // set explicitly, else follows the image
    };

    explicit NavigationBar(QWidget *parent = nullptr);

    Look look() const;
    void setLook(const Look &look);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    // Drawn over the background colour, stretched over the bar; null for none. An opaque
    // image makes the bar opaque unless translucency was set explicitly.
    QImage backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(const QImage &image);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color);
    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);
    // A translucent bar lies over the top screen's view; an opaque one sits above it.
    // Translucent by default; once set explicitly the setting holds whatever the image.
    bool isTranslucent() const;
    void setTranslucent(bool translucent);

    // What the bar shows now: the item of the top screen and, when that has no left
    // item, the back item given by the navigation controller (may be null).
    NavigationItem *item() const { return m_item; }
    void showItem(NavigationItem *item, BarButtonItem *backItem);

    // The widgets currently placed in the bar (null when the place is empty).
    QWidget *leftView() const { return m_leftView; }
    QWidget *titleView() const { return m_titleView; }
    QWidget *rightView() const { return m_rightView; }

signals:
    // Whether the bar lies over the content changed.
    void translucencyChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void layoutRow();

    QColor m_backgroundColor;
    QImage m_backgroundImage;
    QColor m_titleColor;
    QColor m_tintColor;
    bool m_translucent = true;
    bool m_translucentSet = false;
    bool m_imageOpaque = false;
    QPointer<NavigationItem> m_item;
    QPointer<BarButtonItem> m_backItem;
    Label *m_titleLabel = nullptr;
    QPointer<QWidget> m_leftView;
    QPointer<QWidget> m_titleView;
    QPointer<QWidget> m_rightView;
};
