#pragma once

#include <QColor>
#include <QWidget>

// A plain area of one colour that paints itself, so it keeps its colour inside list rows
// whatever palette reaches it; takes no touches.
class FilledView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilledView)
public:
    explicit FilledView(const QColor &color, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
