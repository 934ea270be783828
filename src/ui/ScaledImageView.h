#pragma once

#include "platform/Label.h"

#include <QColor>
#include <QLabel>

// An image view that draws its picture to fill, fit or cover its bounds (the label's
// own drawing only stretches or centres). It stays a QLabel, so the server-image
// loading puts pictures on it as on any other image view.
class ScaledImageView final : public Label
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScaledImageView)
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill };

    explicit ScaledImageView(QWidget *parent = nullptr);
    ~ScaledImageView() override;

    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    // Drawn under the picture; clear by default.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

    void setImage(const QImage &image);
    QImage image() const;

    // Where the picture is drawn inside the bounds.
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    QColor m_backgroundColor = Qt::transparent;
};
