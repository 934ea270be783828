#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// An item of a navigation bar: either a custom view supplied by the caller, or a
// title/image button made by the item. The item owns its widget.
class BarButtonItem final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BarButtonItem)
public:
    using Action = std::function<void()>;

    explicit BarButtonItem(QWidget *customView, QObject *parent = nullptr);
    BarButtonItem(const QString &title, Action action, QObject *parent = nullptr);
    BarButtonItem(const QImage &image, Action action, QObject *parent = nullptr);
    ~BarButtonItem() override;

    QWidget *customView() const { return m_customView; }
    QString title() const { return m_title; }
    QImage image() const { return m_image; }

    // The widget the bar shows: the custom view, or the button made for title/image.
    QWidget *widget();

    // Runs the action (also what a click on a made button does).
    void trigger();

signals:
    void triggered();

private:
    QPointer<QWidget> m_customView;
    QPointer<QWidget> m_button;
    QString m_title;
    QImage m_image;
    Action m_action;
};
