#pragma once

#include <QAbstractButton>
#include <QImage>

// A button that shows an image (a second one while selected) fitted into its box, or
// nothing at all: the clear buttons that cover a whole form row.
class ImageButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageButton)
public:
    explicit ImageButton(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    void setSelectedImage(const QImage &image);
    QImage selectedImage() const { return m_selectedImage; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // What the button shows now (null for a clear button).
    QImage currentImage() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QImage m_selectedImage;
    bool m_selected = false;
};
