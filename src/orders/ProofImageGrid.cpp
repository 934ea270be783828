/*
 * Lays out twelve reusable thumbnail slots in three columns sized from the main screen's width,
 * and turns taps on them into a preview request to a delegate. updateContentInfoWithModelArray
 * stores the group's images, loads the first twelve into visible slots, hides the rest and resizes
 * the grid to the bottom of the last shown row. The grid filters its slots' mouse events itself. A
 * press is swallowed, and a release inside a slot sends every stored address with that slot's
 * index. The delegate is called only while its QObject is alive, as tracked through a QPointer.
 */
#include "ProofImageGrid.h"

#include "ProofImageGridDelegate.h"

#include "extensions/ImageViewCache.h"
#include "platform/Images.h"
#include "platform/Screen.h"
#include "ui/ScaledImageView.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <cmath>

namespace {
const QString kPlaceholder = QStringLiteral("conversation_default");

// Slot frames follow the main screen's width, not the grid's own width.
double gridScreenWidth()
{
    return Screen::mainScreen()->size().width();
}
} // namespace

double ProofImageGrid::thumbnailWidth(double width)
{
    // Outer margins of 10 on each side and two 10-point gaps take 40. At 375 a thumbnail is about
    // 111.7 wide and, with the 1.18 ratio, about 94.6 high.
    return (width - 40) / 3;
}

double ProofImageGrid::thumbnailHeight(double width)
{
    return thumbnailWidth(width) / 1.18;
}

ProofImageGrid::ProofImageGrid(QWidget *parent)
    : QWidget(parent)
{
    for (int i = 0; i < kSlotCount; ++i) {
        auto *slot = new ScaledImageView(this);
        slot->setContentMode(ScaledImageView::ContentMode::AspectFill);
        slot->setObjectName(QStringLiteral("slot%1").arg(i));
        // Tags run from 100 to 111; previewImageWhenTap subtracts kFirstTag to get the index back.
        slot->setProperty("tag", kFirstTag + i);
        slot->setImage(Images::named(kPlaceholder));
        slot->setGeometry(slotFrame(i).toRect());
        slot->hide();
        slot->installEventFilter(this);
        m_slots.append(slot);
    }
}

QRectF ProofImageGrid::slotFrame(int index) const
{
    const double W = gridScreenWidth();
    const double w = thumbnailWidth(W);
    const double t = thumbnailHeight(W);
    const int c = index % 3;
    const int r = index / 3;
    // At screen width 375, slot 4 (column 1, row 1) starts near x 131.7, y 114.6.
    return QRectF(10 + c * 10 + c * w, 10 + r * 10 + r * t, w, t);
}

void ProofImageGrid::setDelegate(ProofImageGridDelegate *delegate)
{
    m_delegate = delegate;
    // A delegate that is not a QObject gives a null pointer here, so delegate() never returns it.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

ProofImageGridDelegate *ProofImageGrid::delegate() const
{
    // The QPointer turns null when the delegate's object is destroyed, so the raw pointer is not
    // called after that.
    return m_delegateObject ? m_delegate : nullptr;
}

QLabel *ProofImageGrid::slotWithTag(int tag) const
{
    const int index = tag - kFirstTag;
    // Tags outside 100 to 111 give null instead of indexing past the list.
    return index >= 0 && index < kSlotCount ? m_slots.at(index) : nullptr;
}

void ProofImageGrid::updateContentInfoWithModelArray(const QList<ImageList> &images)
{
    m_theImageUrlArray = images;
    for (int i = 0; i < kSlotCount; ++i) {
        QLabel *slot = m_slots.at(i);
        slot->setGeometry(slotFrame(i).toRect());
        if (i < images.size()) {
            // Only http(s) addresses load; anything else keeps the placeholder.
            ImageViewCache::imageURL(slot, images.at(i).imagePath, kPlaceholder);
            slot->show();
            slot->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            // Each shown slot overwrites the height, so the last shown slot decides it. With 4
            // images at width 375 the second row ends near 209.3, which gives 219.
            m_gridHeight = int(std::lround(slotFrame(i).bottom() + 10));
        } else {
            slot->hide();
            // Hidden slots let clicks pass through and fall back to the placeholder, so a reused
            // grid keeps no earlier photo in them.
            slot->setAttribute(Qt::WA_TransparentForMouseEvents, true);
            ImageViewCache::imageURL(slot, QString(), kPlaceholder);
        }
    }
    resize(width(), m_gridHeight);
}

bool ProofImageGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Taking the press makes the release come to the slot, not to the list under it.
    if (event->type() == QEvent::MouseButtonPress && m_slots.contains(qobject_cast<QLabel *>(watched)))
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *slot = qobject_cast<QLabel *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A release outside the slot, after dragging away, opens no preview and goes on to the
        // default handling.
        if (slot && m_slots.contains(slot) && slot->rect().contains(mouse->position().toPoint())) {
            previewImageWhenTap(slot->property("tag").toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProofImageGrid::previewImageWhenTap(int tag)
{
    ProofImageGridDelegate *target = delegate();
    if (!target)
        return;
    QStringList paths;
    // Addresses are sent in model order, including any past the twelfth slot.
    for (const ImageList &image : std::as_const(m_theImageUrlArray))
        paths.append(image.imagePath);
    target->previewImagesWith(paths, tag - kFirstTag);
}
