#pragma once

#include "CollectionViewCell.h"
#include "IndexPath.h"
#include "InterfacePointer.h"
#include "TableViewReusePool.h"
#include "TableViewScrollArea.h"

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QSizeF>
#include <functional>
#include <optional>
#include <type_traits>

class CollectionView;

// What a collection view shows. A data source that is a QObject is forgotten when it
// is destroyed.
class CollectionViewDataSource
{
public:
    virtual ~CollectionViewDataSource() = default;
    virtual qint64 numberOfSectionsInCollectionView(CollectionView *collectionView);
    virtual qint64 numberOfItemsInSection(CollectionView *collectionView, qint64 section) = 0;
    // Dequeue a cell (dequeueReusableCellWithReuseIdentifier) and fill it in full.
    virtual CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) = 0;
};

class CollectionViewDelegate
{
public:
    virtual ~CollectionViewDelegate() = default;
    virtual void willDisplayCell(CollectionView *collectionView, CollectionViewCell *cell, const IndexPath &indexPath);
    virtual void didEndDisplayingCell(CollectionView *collectionView, CollectionViewCell *cell,
                                      const IndexPath &indexPath);
    virtual void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath);
    virtual void didDeselectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath);
};

// A vertically scrolling grid of equal items, virtualised like TableView. Each section
// starts a new row block inside its insets; the number of columns is as many items as
// fit the width with at least the inter-item spacing, and the spare width is spread
// between the columns (a single column is centred). Every row of a section, the last
// included, uses the same columns.
class CollectionView final : public TableViewScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionView)
public:
    using CellFactory = std::function<CollectionViewCell *(const QString &identifier)>;

    explicit CollectionView(QWidget *parent = nullptr);
    ~CollectionView() override;

    void setDataSource(CollectionViewDataSource *dataSource);
    CollectionViewDataSource *dataSource() const;
    void setDelegate(CollectionViewDelegate *delegate);
    CollectionViewDelegate *delegate() const;

    // Grid geometry (points).
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF &size);
    double minimumLineSpacing() const { return m_lineSpacing; }
    void setMinimumLineSpacing(double spacing);
    double minimumInteritemSpacing() const { return m_interitemSpacing; }
    void setMinimumInteritemSpacing(double spacing);
    QMarginsF sectionInset() const { return m_sectionInset; }
    void setSectionInset(const QMarginsF &inset);
    int numberOfColumns() const;

    template <class Cell>
    void registerClass(const QString &identifier)
    {
        static_assert(std::is_base_of_v<CollectionViewCell, Cell>);
        registerFactory(identifier, [](const QString &id) -> CollectionViewCell * { return new Cell(id); });
    }
    void registerFactory(const QString &identifier, CellFactory factory);
    // A waiting cell (after prepareForReuse) or a new one of the registered class; null
    // (with a warning) when nothing is registered for the identifier.
    CollectionViewCell *dequeueReusableCellWithReuseIdentifier(const QString &identifier, const IndexPath &indexPath);
    template <class Cell>
    Cell *dequeueReusableCell(const QString &identifier, const IndexPath &indexPath)
    {
        return qobject_cast<Cell *>(dequeueReusableCellWithReuseIdentifier(identifier, indexPath));
    }

    void reloadData();
    void reloadItemsAtIndexPaths(const QList<IndexPath> &indexPaths);

    qint64 numberOfSections() const { return m_counts.size(); }
    qint64 numberOfItemsInSection(qint64 section) const;

    QRectF frameForItemAtIndexPath(const IndexPath &indexPath) const; // content coordinates
    std::optional<IndexPath> indexPathForItemAtPoint(const QPointF &contentPoint) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell *cell) const;
    CollectionViewCell *cellForItemAtIndexPath(const IndexPath &indexPath) const; // null when not visible
    QList<CollectionViewCell *> visibleCells() const;  // in item order
    QList<IndexPath> indexPathsForVisibleItems() const; // in item order

    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void selectItemAtIndexPath(const IndexPath &indexPath, bool animated = false,
                               ScrollPosition position = ScrollPosition::None);
    void deselectItemAtIndexPath(const IndexPath &indexPath, bool animated = false);
    QList<IndexPath> indexPathsForSelectedItems() const { return m_selected; }

    void scrollToItemAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated = false);

protected:
    double layoutContentHeight() const override;
    void layoutVisibleContent() override;
    bool hasContentRows() const override { return m_totalItems > 0; }
    void didTapAt(const QPoint &viewportPos) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Geometry
    {
        int columns = 1;
        double firstX = 0;
        double columnStep = 0;
    };
    Geometry geometry() const;
    double sectionHeight(qint64 items, const Geometry &grid) const;
    double sectionTop(qint64 section, const Geometry &grid) const;
    void rebuildModel();
    void recycle(const IndexPath &indexPath, CollectionViewCell *cell);
    CollectionViewCell *makeCell(const IndexPath &indexPath);
    bool isValid(const IndexPath &indexPath) const;
    void setCellSelected(const IndexPath &indexPath, bool selected);

    InterfacePointer<CollectionViewDataSource> m_dataSource;
    InterfacePointer<CollectionViewDelegate> m_delegate;

    QSizeF m_itemSize = QSizeF(50, 50);
    double m_lineSpacing = 10;
    double m_interitemSpacing = 10;
    QMarginsF m_sectionInset;

    QList<qint64> m_counts;
    qint64 m_totalItems = 0;
    bool m_loaded = false;

    QHash<IndexPath, QPointer<CollectionViewCell>> m_visible;
    TableViewReusePool<CollectionViewCell> m_pool;
    QList<IndexPath> m_selected;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
    bool m_inCellRequest = false;
};
