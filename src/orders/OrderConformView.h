#pragma once

#include "ui/SelectPhotoView.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

class OrderConformViewDelegate;
class QLabel;
class QPushButton;

// The payment-confirmation form: a notice, a grid of up to five proof photos and "确认",
// which is enabled only while the grid holds a photo.
class OrderConformView final : public QWidget, public SelectPhotoViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderConformView)
public:
    static constexpr int kMaxPhotos = 5;

    explicit OrderConformView(QWidget *parent = nullptr);
    ~OrderConformView() override;

    SelectPhotoView *photoView() const { return m_photoView; }
    QPushButton *conformButton() const { return m_conformButton; }
    // Held weakly; the delegate must be a QObject.
    void setDelegate(OrderConformViewDelegate *delegate);

    void addNewImages(const QList<QImage> &images);
    void openPhotoAlbum() override;
    void deleteAllPhoto(bool noPhotoLeft) override;
    void saveOrderImageClick();
    // The confirm button's title colour now.
    QColor conformTitleColor() const { return m_titleColor; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void layoutForm();
    void setConformEnabled(bool enabled);
    OrderConformViewDelegate *delegate() const;

    SelectPhotoView *m_photoView = nullptr;
    QPushButton *m_conformButton = nullptr;
    QLabel *m_noticeLabel = nullptr;
    QWidget *m_frameView = nullptr;
    QLabel *m_hintLabel = nullptr;
    QColor m_titleColor;
    QPointer<QObject> m_delegateObject;
    OrderConformViewDelegate *m_delegate = nullptr;
};
