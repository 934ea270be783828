#pragma once

#include <QImage>
#include <QWidget>

// An image view with a normal and a highlighted image, drawn to fill the view
// (aspect fill, cropped where it overflows) or to fit in it (aspect fit).
class HighlightedImageView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HighlightedImageView)
public:
    enum class ContentMode { AspectFill, AspectFit };

    explicit HighlightedImageView(QWidget *parent = nullptr);

    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QImage highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const QImage &image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    // What the view shows now.
    QImage currentImage() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QImage m_highlightedImage;
    bool m_highlighted = false;
    ContentMode m_contentMode = ContentMode::AspectFill;
};
