/*
 * Lays out up to six photo labels in rows of three, with a side length taken from the screen
 * width; the labels are made once and shown or hidden per record. An event filter on each label
 * catches taps and turns the label's tag into an index. That index goes to the delegate with every
 * path of the record.
 */
#include "LMPictureView.h"

#include "HomeStyle.h"

#include "extensions/ImageViewCache.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QMouseEvent>

#include <cmath>

LMPictureView::LMPictureView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pictureView"));
    // Tags run from 20 to 25; tapImageView subtracts 20 to get the photo's index.
    for (int i = 0; i < kMaxShown; ++i) {
        QLabel *image = HomeStyle::imageView(this, QString(), QStringLiteral("imageView%1").arg(20 + i));
        image->setProperty("tag", 20 + i);
        image->installEventFilter(this);
        image->hide();
        m_imageViewsArray << image;
    }
}

LMPictureView::~LMPictureView() = default;

double LMPictureView::imageWH()
{
    // At screen width 320: (320 - 53 - 29 - 32) / 3, about 68.67.
    return (Screen::mainScreen()->width() - kLeftMargin - kRightMargin - 2 * kSpaceXY) / 3.0;
}

int LMPictureView::heightForCount(qsizetype count)
{
    const qsizetype shown = qMin<qsizetype>(count, kMaxShown);
    if (shown <= 0)
        return 0;
    // Rounds up to whole rows: four photos give two rows, 154 pixels at width 320.
    const qsizetype rows = (shown + 2) / 3;
    return int(std::ceil(rows * imageWH() + (rows - 1) * kSpaceXY));
}

void LMPictureView::setImagePathsArray(const QList<ImageList> &items)
{
    m_imagePathsArray = items;
    for (int i = 0; i < kMaxShown; ++i)
        m_imageViewsArray[i]->setVisible(i < items.size());
    if (items.isEmpty()) {
        resize(width(), 0);
        return;
    }
    const double side = imageWH();
    for (int i = 0; i < kMaxShown && i < items.size(); ++i) {
        QLabel *image = m_imageViewsArray[i];
        ImageViewCache::imageURL(image, items[i].imagePath, QStringLiteral("conversation_default"));
        image->setGeometry(QRectF((i % 3) * (side + kSpaceXY), (i / 3) * (side + kSpaceXY), side, side).toRect());
    }
    resize(Screen::mainScreen()->width() - kLeftMargin - kRightMargin, heightForCount(items.size()));
}

void LMPictureView::tapImageView(int tag)
{
    LMPictureViewDelegate *d = delegate();
    if (!d)
        return;
    QStringList paths;
    // All stored paths are sent, including those beyond the sixth.
    for (const ImageList &item : std::as_const(m_imagePathsArray))
        paths << item.imagePath;
    d->previewImagesWith(paths, tag - 20);
}

bool LMPictureView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *image = qobject_cast<QLabel *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (image && image->rect().contains(mouse->position().toPoint())) {
            tapImageView(image->property("tag").toInt());
            return true;
        }
    }
    // The press is swallowed too, so it does not reach the label or pass on to the parent.
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel *>(watched))
        return true;
    return QWidget::eventFilter(watched, event);
}
