#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class QPushButton;
class ScaledImageView;

// Told that a thumbnail's delete badge was tapped.
class CMImageViewDelegate
{
public:
    virtual ~CMImageViewDelegate() = default;
    virtual void deleteImage(const QImage &image) { (void)image; }
};

// One photo of the photo grid: a 55 x 55 picture 12.5 points below the slot's top and
// a delete badge centred on its top-right corner.
class CMImageView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMImageView)
public:
    explicit CMImageView(const QImage &image, QWidget *parent = nullptr);
    ~CMImageView() override;

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate; }

    ScaledImageView *imageView() const { return m_imageView; }
    QPushButton *deleteButton() const { return m_deleteButton; }

    void deleteSelectedImageClick();

private:
    QImage m_image;
    QPointer<QObject> m_delegate;
    ScaledImageView *m_imageView;
    QPushButton *m_deleteButton;
};
