#pragma once

#include <QWidget>

// The white card of the takeover and free-market rows, with its thin grey border.
class MarketCardView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarketCardView)
public:
    explicit MarketCardView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
