#pragma once

#include "MessagesMediaItem.h"

#include <QImage>

// A photo held in memory (one the member has just sent), drawn to fill the bubble.
// Without an image it has no view, so the chat shows the placeholder.
class MessagesPhotoMediaItem : public MessagesMediaItem
{
public:
    explicit MessagesPhotoMediaItem(const QImage &image = {});
    ~MessagesPhotoMediaItem() override;

    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    void setAppliesMediaViewMaskAsOutgoing(bool outgoing) override;
    QWidget *mediaView() override;
    size_t hash() const override;
    void clearCachedMediaViews() override;
    QString description() const override;
    std::shared_ptr<MessagesMediaItem> copy() const override;

private:
    QImage m_image;
    QPointer<QWidget> m_cachedImageView;
};

// A view that draws its image to cover its bounds, centred (the photo bubbles' look).
class MessagesAspectFillImageView : public QWidget
{
    Q_OBJECT
public:
    explicit MessagesAspectFillImageView(QWidget *parent = nullptr);
    QImage image() const { return m_image; }
    void setImage(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
