#pragma once

#include "platform/Label.h"

#include <QColor>
#include <QLabel>

// A label clipped to rounded corners (a circle when the radius is half its side): the
// fill colour, then its picture stretched over the bounds, then its text. It stays a
// QLabel, so the server-image loading puts pictures on it as on any image view.
class RoundedLabel final : public Label
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoundedLabel)
public:
    explicit RoundedLabel(QWidget *parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_cornerRadius = 0;
    QColor m_fillColor = Qt::transparent;
};
