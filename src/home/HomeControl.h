#pragma once

#include <QAbstractButton>

// A tappable area whose look comes from its child views: the base of the home tab's
// icon-and-title buttons. A click (press and release inside) is the tap.
class HomeControl : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeControl)
public:
    explicit HomeControl(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
