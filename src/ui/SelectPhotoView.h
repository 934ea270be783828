#pragma once

#include "CMImageView.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QPushButton;

// Told of the grid's add button and of deletions.
class SelectPhotoViewDelegate
{
public:
    virtual ~SelectPhotoViewDelegate() = default;
    virtual void openPhotoAlbum() {}
    virtual void deleteAllPhoto(bool noPhotoLeft) { (void)noPhotoLeft; }
};

// The photos a member has chosen for a form, row by row as square thumbnails with a
// delete badge, followed by an add button that hides once the maximum is reached.
// The grid sets its own height (heightConstraint) after every change.
//
//     m_photoView = new SelectPhotoView(width - 20, form);
//     m_photoView->setMaxAlowCount(10);
//     m_photoView->setDelegate(form);
class SelectPhotoView final : public QWidget, public CMImageViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectPhotoView)
public:
    static constexpr double kSlot = 67.4;

    explicit SelectPhotoView(double allWidth, QWidget *parent = nullptr);
    ~SelectPhotoView() override;

    double allWidth() const { return m_allWidth; }
    double allHeight() const { return m_allHeight; }
    int maxRowCount() const { return m_maxRowCount; }
    double spaceX() const { return m_spaceX; }
    double spaceY() const { return m_spaceY; }
    int maxAlowCount() const { return m_maxAlowCount; }
    void setMaxAlowCount(int count) { m_maxAlowCount = count; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate; }

    QList<QImage> allImageArray() const { return m_allImageArray; }
    // Replaces the photos without laying out again.
    void setAllImageArray(const QList<QImage> &images) { m_allImageArray = images; }
    QPushButton *addButton();
    void setAddButton(QPushButton *button);

    void addNewImages(const QList<QImage> &images);
    // Removes that photo (the very image handed out, else the first equal one).
    void deleteImage(const QImage &image) override;
    void updateUIFrame();

    // The height the grid gives itself, in points.
    double heightConstraint() const { return m_heightConstraint; }
    // Exact frames, in points, of the thumbnails and the add button.
    QList<QRectF> imageFrames() const { return m_imageFrames; }
    QRectF addButtonFrame() const { return m_addButtonFrame; }
    QList<CMImageView *> imageViews() const;

    void openPhotoAlbumClick();

    QSize sizeHint() const override;

signals:
    void heightConstraintChanged(double height);

private:
    void setHeightConstraint(double height);
    void placeAddButton(const QRectF &frame);

    double m_allWidth = 0;
    double m_allHeight = 0;
    int m_maxRowCount = 1;
    double m_spaceX = 3;
    double m_spaceY = 6;
    int m_maxAlowCount = 0;
    QPointer<QObject> m_delegate;
    QList<QImage> m_allImageArray;
    QPointer<QPushButton> m_addButton;
    double m_heightConstraint = 0;
    QList<QRectF> m_imageFrames;
    QRectF m_addButtonFrame;
};
