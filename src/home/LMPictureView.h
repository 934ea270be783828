#pragma once

#include "LMPictureViewDelegate.h"

#include "network/ImageList.h"
#include "platform/InterfacePointer.h"

#include <QList>
#include <QWidget>

class QLabel;

// The photos of a feedback record: up to six squares in rows of three; a tap on one asks
// the delegate to show all of the record's photos from that one.
class LMPictureView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LMPictureView)
public:
    static constexpr int kLeftMargin = 53;
    static constexpr int kRightMargin = 29;
    static constexpr int kSpaceXY = 16;
    static constexpr int kMaxShown = 6;

    explicit LMPictureView(QWidget *parent = nullptr);
    ~LMPictureView() override;

    static double imageWH();
    // The row's height for that many photos (0 for none).
    static int heightForCount(qsizetype count);

    void setImagePathsArray(const QList<ImageList> &items);
    QList<ImageList> imagePathsArray() const { return m_imagePathsArray; }
    QList<QLabel *> imageViewsArray() const { return m_imageViewsArray; }

    LMPictureViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(LMPictureViewDelegate *delegate) { m_delegate = delegate; }

    void tapImageView(int tag);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<ImageList> m_imagePathsArray;
    QList<QLabel *> m_imageViewsArray;
    InterfacePointer<LMPictureViewDelegate> m_delegate;
};
