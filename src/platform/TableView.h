#pragma once

#include "IndexPath.h"
#include "InterfacePointer.h"
#include "TableViewCell.h"
#include "TableViewHeightIndex.h"
#include "TableViewReusePool.h"
#include "TableViewScrollArea.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <type_traits>

class TableView;
class TableViewIndexBar;

// What a table shows. Only the row count and the cell are required; the others have
// defaults. A data source that is a QObject is forgotten when it is destroyed.
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual qint64 numberOfSectionsInTableView(TableView *tableView);
    virtual qint64 numberOfRowsInSection(TableView *tableView, qint64 section) = 0;
    // Dequeue a cell (TableView::dequeueReusableCellWithIdentifier) and fill it in full.
    virtual TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) = 0;
    virtual QString titleForHeaderInSection(TableView *tableView, qint64 section);
    virtual QString titleForFooterInSection(TableView *tableView, qint64 section);
    // The letter index at the right edge; empty for none.
    virtual QStringList sectionIndexTitlesForTableView(TableView *tableView);
    virtual qint64 sectionForSectionIndexTitle(TableView *tableView, const QString &title, qint64 index);
};

// How a table lays out and what it reports. Heights default to the table's own
// settings (rowHeight, sectionHeaderHeight, ...). A delegate that is a QObject is
// forgotten when it is destroyed.
class TableViewDelegate
{
public:
    virtual ~TableViewDelegate() = default;
    // A delegate that gives row heights gives them for every row. When the answer for
    // the table's first row comes from this default, the table takes rowHeight for every
    // row without asking again until the next reload, so a long list of fixed-height
    // rows loads as fast as a short one.
    virtual double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
    virtual double estimatedHeightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
    virtual double heightForHeaderInSection(TableView *tableView, qint64 section);
    virtual double heightForFooterInSection(TableView *tableView, qint64 section);
    // The table takes the view (it becomes the table's child) and asks once per reload.
    virtual QWidget *viewForHeaderInSection(TableView *tableView, qint64 section);
    virtual QWidget *viewForFooterInSection(TableView *tableView, qint64 section);
    virtual void willDisplayCell(TableView *tableView, TableViewCell *cell, const IndexPath &indexPath);
    virtual void didEndDisplayingCell(TableView *tableView, TableViewCell *cell, const IndexPath &indexPath);
    virtual void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
    virtual void didDeselectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath);
};

// A virtualised list of rows in sections: only the rows on screen have cell widgets,
// which are registered and dequeued by reuse identifier. Rows have a fixed height
// (rowHeight), per-row heights from the delegate, or automatic heights measured from
// the cell when it first shows (estimatedRowHeight until then). Section headers and
// footers (views or titles; in the plain style the headers stay pinned at the top while
// their section scrolls), a table header and footer view, plain and grouped looks,
// row selection, a letter index, and from TableViewScrollArea the refresh header,
// load-more footer and empty placeholder. Positions are in content coordinates.
class TableView final : public TableViewScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableView)
public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    using CellFactory = std::function<TableViewCell *(const QString &identifier)>;

    static constexpr double automaticDimension = -1.0;

    explicit TableView(Style style = Style::Plain, QWidget *parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }

    void setDataSource(TableViewDataSource *dataSource);
    TableViewDataSource *dataSource() const;
    void setDelegate(TableViewDelegate *delegate);
    TableViewDelegate *delegate() const;

    // Cells: a registered identifier always dequeues a cell.
    template <class Cell>
    void registerClass(const QString &identifier)
    {
        static_assert(std::is_base_of_v<TableViewCell, Cell>);
        registerFactory(identifier, [](const QString &id) -> TableViewCell * {
            if constexpr (std::is_constructible_v<Cell, TableViewCell::CellStyle, QString>)
                return new Cell(TableViewCell::CellStyle::Default, id);
            else
                return new Cell(id);
        });
    }
    void registerFactory(const QString &identifier, CellFactory factory);
    // A waiting cell of that identifier (after prepareForReuse), else a new one of the
    // registered class, else null.
    TableViewCell *dequeueReusableCellWithIdentifier(const QString &identifier);
    TableViewCell *dequeueReusableCellWithIdentifier(const QString &identifier, const IndexPath &indexPath);
    template <class Cell>
    Cell *dequeueReusableCell(const QString &identifier, const IndexPath &indexPath)
    {
        return qobject_cast<Cell *>(dequeueReusableCellWithIdentifier(identifier, indexPath));
    }

    // Heights (points). rowHeight may be automaticDimension.
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    double estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(double height);
    // automaticDimension (the default): a title's height, a view's own height, else 0
    // (plain) or the grouped gap.
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height);

    // The table takes these views; their own height counts (re-read when they resize).
    void setTableHeaderView(QWidget *view);
    QWidget *tableHeaderView() const { return m_tableHeaderView; }
    void setTableFooterView(QWidget *view);
    QWidget *tableFooterView() const { return m_tableFooterView; }

    void setSeparatorStyle(SeparatorStyle style);
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorColor(const QColor &color);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorInset(int left);

    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsSelection() const { return m_allowsSelection; }

    void setSectionIndexColor(const QColor &color);
    void setSectionIndexBackgroundColor(const QColor &color);

    // Asks the data source again for everything; cells on screen go back to the pool.
    void reloadData();
    void reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths);
    void reloadSections(const QList<qint64> &sections);

    qint64 numberOfSections() const { return m_sections.size(); }
    qint64 numberOfRowsInSection(qint64 section) const;
    qint64 numberOfRows() const { return m_totalRows; }

    QRectF rectForRowAtIndexPath(const IndexPath &indexPath) const;
    QRectF rectForHeaderInSection(qint64 section) const;
    QRectF rectForSection(qint64 section) const;
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF &contentPoint) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell *cell) const;

    // The cell on screen for that row; null when the row is not visible.
    TableViewCell *cellForRowAtIndexPath(const IndexPath &indexPath) const;
    QList<TableViewCell *> visibleCells() const;            // in row order
    QList<IndexPath> indexPathsForVisibleRows() const;      // in row order
    QWidget *headerViewForSection(qint64 section) const;   // the table's view, shown or not

    void scrollToRowAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated = false);

    void selectRowAtIndexPath(const IndexPath &indexPath, bool animated = false,
                              ScrollPosition position = ScrollPosition::None);
    void deselectRowAtIndexPath(const IndexPath &indexPath, bool animated = false);
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }

    // Cells waiting for reuse (tests and diagnostics).
    qsizetype reusableCellCount() const { return m_pool.pooledCount(); }

protected:
    double layoutContentHeight() const override;
    void layoutVisibleContent() override;
    bool hasContentRows() const override { return m_totalRows > 0; }
    double placeholderTop() const override;
    void didTapAt(const QPoint &viewportPos) override;
    void viewportWidthChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class ItemKind { Header, Row, Footer };
    struct Section
    {
        qint64 rows = 0;
        qsizetype firstItem = 0; // index of its header in the height index
        QString headerTitle;
        QString footerTitle;
        QPointer<QWidget> headerView;
        QPointer<QWidget> footerView;
    };
    struct Item
    {
        ItemKind kind;
        qint64 section;
        qint64 row;
    };
    enum RowFlag : quint8 { Automatic = 1, Measured = 2 };

    bool isValid(const IndexPath &indexPath) const;
    qsizetype itemIndex(const IndexPath &indexPath) const;
    Item itemAt(qsizetype index) const;
    double sectionsTop() const;
    double rowHeightFromDelegate(const IndexPath &indexPath);
    quint8 rowFlag(qsizetype index) const;
    void setRowFlag(qsizetype index, quint8 flag);
    void rebuildModel();
    QWidget *takeSupplementaryView(QWidget *view, const QList<QWidget *> &previous);
    QWidget *makeTitleView(const QString &title, bool header);
    double supplementaryHeight(double asked, QWidget *view, const QString &title) const;
    TableViewCell *makeCell(const IndexPath &indexPath);
    void recycle(const IndexPath &indexPath, TableViewCell *cell);
    void configureSeparator(TableViewCell *cell, const IndexPath &indexPath) const;
    void placeSupplementary(qint64 first, qint64 last, double top);
    void layoutTableViews();
    void updateIndexBar();
    TableViewIndexBar *indexBar();
    void indexTitleTouched(int index);
    void selectFromTap(const IndexPath &indexPath);

    Style m_style;
    InterfacePointer<TableViewDataSource> m_dataSource;
    InterfacePointer<TableViewDelegate> m_delegate;

    double m_rowHeight = 44;
    double m_estimatedRowHeight = 44;
    double m_sectionHeaderHeight = automaticDimension;
    double m_sectionFooterHeight = automaticDimension;

    QList<Section> m_sections;
    QList<qsizetype> m_sectionFirstItems;
    QList<quint8> m_rowFlags; // per item; empty while no row has an automatic height
    TableViewHeightIndex m_heights;
    qint64 m_totalRows = 0;
    bool m_loaded = false;

    QHash<IndexPath, QPointer<TableViewCell>> m_visible;
    TableViewReusePool<TableViewCell> m_pool;
    QList<QPointer<QWidget>> m_shownSupplementary;

    QPointer<QWidget> m_tableHeaderView;
    QPointer<QWidget> m_tableFooterView;
    int m_tableHeaderHeight = 0;
    int m_tableFooterHeight = 0;

    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor = QColor(200, 199, 204);
    int m_separatorInset = 15;
    bool m_allowsSelection = true;
    std::optional<IndexPath> m_selected;

    TableViewIndexBar *m_indexBar = nullptr;
    QStringList m_indexTitles;
    bool m_inCellRequest = false;
    bool m_rowHeightFromBase = false; // set by the delegate's default row height
    friend class TableViewDelegate;
};
