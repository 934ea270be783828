#pragma once

#include "platform/TableViewCell.h"

#include <QList>
#include <QPointer>
#include <QRectF>

class PyxoAsset;
class PyxoOverlayImageView;
class QLabel;

// One row of the picker's grid: up to four square thumbnails, each with its selection
// mark. Thumbnail views and marks are reused from one assignment to the next.
class PyxoAssetCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PyxoAssetCell)
public:
    explicit PyxoAssetCell(const QString &reuseIdentifier = QStringLiteral("Cell"), QWidget *parent = nullptr);
    ~PyxoAssetCell() override;

    // An empty list leaves the cell as it was.
    void setAssets(const QList<PyxoAsset *> &assets);
    QList<PyxoAsset *> rowAssets() const;
    QList<QLabel *> imageViewArray() const { return m_imageViewArray; }
    QList<PyxoOverlayImageView *> overlayViewArray() const { return m_overlayViewArray; }
    bool alignmentLeft() const { return m_alignmentLeft; }

    // Tile k of the row, in cell coordinates.
    static QRectF tileRect(int k);
    // The tap recogniser: the tile under the point toggles its photo.
    void cellTapped(const QPointF &point);

    void prepareForReuse() override;

private:
    QList<PyxoAsset *> m_rowAssets; // owned by the grid, refilled on every reload
    QList<QLabel *> m_imageViewArray;
    QList<PyxoOverlayImageView *> m_overlayViewArray;
    bool m_alignmentLeft = true;
};
