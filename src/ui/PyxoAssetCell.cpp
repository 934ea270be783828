/*
 * One grid row. setAssets lays the row's photos out in fixed tiles and shows a thumbnail and a
 * selection mark for each. A tap is resolved by position through tileRect, and the photo under it
 * is toggled. Views are created only when a row needs more than any earlier assignment and are
 * hidden, not deleted, when fewer are needed. On a new selection the photo gets the next order
 * number from the shared console.
 */
#include "PyxoAssetCell.h"

#include "PyxoAsset.h"
#include "PyxoConsole.h"
#include "PyxoOverlayImageView.h"
#include "platform/Label.h"
#include "platform/PhotoLibrary.h"
#include "platform/Screen.h"

#include <QLabel>
#include <QPixmap>

namespace {
const QColor kBackground(240, 240, 240);
}

PyxoAssetCell::PyxoAssetCell(const QString &reuseIdentifier, QWidget *parent) : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("PyxoAssetCell"));
    setBackgroundColor(kBackground);
    setSelectionStyle(SelectionStyle::None);
}

PyxoAssetCell::~PyxoAssetCell() = default;

QRectF PyxoAssetCell::tileRect(int k)
{
    // Four tiles and five 4-point gaps fill the screen width. At width 380, side is 90 and the x
    // origins are 4, 98, 192 and 286, so the last tile ends at 376.
    const double side = (Screen::mainScreen()->width() - 20) / 4.0;
    return QRectF(4 + k * (side + 4), 2, side, side);
}

QList<PyxoAsset *> PyxoAssetCell::rowAssets() const
{
    return m_rowAssets;
}

void PyxoAssetCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    m_rowAssets.clear();
}

void PyxoAssetCell::setAssets(const QList<PyxoAsset *> &assets)
{
    if (assets.isEmpty())
        return;
    // All existing views are hidden first, so a short last row shows no leftovers from a longer
    // row.
    m_rowAssets.clear();
    for (QLabel *view : m_imageViewArray)
        view->hide();
    for (PyxoOverlayImageView *overlay : m_overlayViewArray)
        overlay->hide();
    for (int k = 0; k < assets.size(); ++k) {
        PyxoAsset *asset = assets.at(k);
        m_rowAssets.append(asset);
        // Views grow one pair at a time as k first reaches a new count; thumbnail and mark arrays
        // stay the same length.
        if (k >= m_imageViewArray.size()) {
            auto *thumbnail = new Label(contentView());
            thumbnail->setObjectName(QStringLiteral("thumbnail"));
            thumbnail->setScaledContents(true);
            // Mouse events pass through the thumbnail, so the table sees the tap and selects the
            // row.
            thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_imageViewArray.append(thumbnail);
            m_overlayViewArray.append(new PyxoOverlayImageView(contentView()));
        }
        QLabel *thumbnail = m_imageViewArray.at(k);
        const QImage image = PhotoLibrary::thumbnail(asset->asset());
        thumbnail->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
        const QRect frame = tileRect(k).toRect();
        thumbnail->setGeometry(frame);
        thumbnail->show();
        PyxoOverlayImageView *overlay = m_overlayViewArray.at(k);
        overlay->setGeometry(frame);
        overlay->raise();
        // The mark follows the photo's stored state, so a reloaded row shows its selections again.
        overlay->setVisible(asset->selected());
    }
}

void PyxoAssetCell::cellTapped(const QPointF &point)
{
    for (int k = 0; k < m_rowAssets.size(); ++k) {
        if (!tileRect(k).contains(point))
            continue;
        PyxoAsset *asset = m_rowAssets.at(k);
        if (!asset)
            return;
        const bool wanted = !asset->selected();
        asset->setSelected(wanted);
        // setSelected leaves the state alone when the grid refuses, so comparing it with the
        // wanted value detects a refusal; the mark and order number then stay unchanged.
        if (asset->selected() != wanted)
            return; // refused
        m_overlayViewArray.at(k)->setVisible(asset->selected());
        if (asset->selected()) {
            PyxoConsole &console = PyxoConsole::mainConsole();
            // The next order number is the count already held. With 0 and 1 in use, the new photo
            // gets 2; assetDeselected keeps the held numbers contiguous from 0.
            asset->setIndex(console.numOfSelectedElements());
            console.addIndex(asset->index());
        }
        return;
    }
}
