#pragma once

#include <QWidget>

// What a media bubble shows while its item has no view: a light grey box with a faint
// picture sign.
class MessagesMediaPlaceholderView : public QWidget
{
    Q_OBJECT
public:
    explicit MessagesMediaPlaceholderView(QWidget *parent = nullptr);

    static QColor backgroundColor() { return QColor(229, 229, 234); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
