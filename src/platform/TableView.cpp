/*
 * Lays out a scrolling list of sections, each a header, rows and a footer. It asks a data source
 * for counts, titles and cells, and an optional delegate for heights, header and footer views and
 * selection events. rebuildModel flattens all sections into one height index where a section's
 * header, rows and footer are consecutive items, so a row maps to one item index and back through
 * itemAt. layoutVisibleContent finds the items in view, takes cells for visible rows from the
 * reuse pool and measures rows of automatic height, repeating while measuring changes heights;
 * placeSupplementary then positions headers and footers. The model is built lazily: setters clear
 * m_loaded, and the first show, a queued reload or the layout helper (handed rebuildModel) builds
 * it.
 */
#include "TableView.h"

#include "Label.h"
#include "TableViewIndexBar.h"
#include "UiLogging.h"
#include "VisibleCellHosting.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
const QColor kGroupedBackground(239, 239, 244);
const QColor kPlainHeaderBackground(247, 247, 247);
constexpr double kPlainTitleHeight = 28;
constexpr double kGroupedTitleHeight = 38;
constexpr double kGroupedGap = 18;
// Upper bound on layout passes in layoutVisibleContent; a pass after the first runs only because
// measuring changed heights, so this ends the loop even if measured heights keep changing.
constexpr int kMaxMeasurePasses = 8;
} // namespace

// ---- defaults of the optional data source and delegate operations ----

qint64 TableViewDataSource::numberOfSectionsInTableView(TableView *)
{
    // One section by default, so a data source that answers only row counts gives a flat list.
    return 1;
}

QString TableViewDataSource::titleForHeaderInSection(TableView *, qint64)
{
    return {};
}

QString TableViewDataSource::titleForFooterInSection(TableView *, qint64)
{
    return {};
}

QStringList TableViewDataSource::sectionIndexTitlesForTableView(TableView *)
{
    return {};
}

qint64 TableViewDataSource::sectionForSectionIndexTitle(TableView *, const QString &, qint64 index)
{
    // By default a touched index title goes to the section at the same position; indexTitleTouched
    // still rejects a result outside the loaded sections.
    return index;
}

double TableViewDelegate::heightForRowAtIndexPath(TableView *tableView, const IndexPath &)
{
    // Marks that the base answered. rebuildModel clears this flag before asking the first row, so
    // finding it set tells it the delegate gives no row heights and later rows are not asked.
    tableView->m_rowHeightFromBase = true;
    return tableView->rowHeight();
}

double TableViewDelegate::estimatedHeightForRowAtIndexPath(TableView *tableView, const IndexPath &)
{
    return tableView->estimatedRowHeight();
}

double TableViewDelegate::heightForHeaderInSection(TableView *tableView, qint64)
{
    // A negative configured height reaches supplementaryHeight as not given, which then falls back
    // to the view, the title or the style's gap.
    return tableView->sectionHeaderHeight();
}

double TableViewDelegate::heightForFooterInSection(TableView *tableView, qint64)
{
    return tableView->sectionFooterHeight();
}

QWidget *TableViewDelegate::viewForHeaderInSection(TableView *, qint64)
{
    return nullptr;
}

QWidget *TableViewDelegate::viewForFooterInSection(TableView *, qint64)
{
    return nullptr;
}

void TableViewDelegate::willDisplayCell(TableView *, TableViewCell *, const IndexPath &) {}
void TableViewDelegate::didEndDisplayingCell(TableView *, TableViewCell *, const IndexPath &) {}
void TableViewDelegate::didSelectRowAtIndexPath(TableView *, const IndexPath &) {}
void TableViewDelegate::didDeselectRowAtIndexPath(TableView *, const IndexPath &) {}

// ---- TableView ----

TableView::TableView(Style style, QWidget *parent) : TableViewScrollArea(parent), m_style(style)
{
    setObjectName(QStringLiteral("tableView"));
    setBackgroundColor(style == Style::Grouped ? kGroupedBackground : QColor(Qt::white));
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    // Clearing m_loaded makes the next show, layout or the queued call below rebuild. The reload
    // is queued and skipped once something else has loaded, so setting the data source and then
    // the delegate in one go reloads once.
    m_loaded = false;
    if (isVisible())
        QTimer::singleShot(0, this, [this] {
            if (!m_loaded)
                reloadData();
        });
}

TableViewDataSource *TableView::dataSource() const
{
    return m_dataSource.get();
}

void TableView::setDelegate(TableViewDelegate *delegate)
{
    m_delegate = delegate;
    m_loaded = false;
    if (isVisible())
        QTimer::singleShot(0, this, [this] {
            if (!m_loaded)
                reloadData();
        });
}

TableViewDelegate *TableView::delegate() const
{
    return m_delegate.get();
}

void TableView::registerFactory(const QString &identifier, CellFactory factory)
{
    m_pool.registerFactory(identifier, std::move(factory));
}

TableViewCell *TableView::dequeueReusableCellWithIdentifier(const QString &identifier)
{
    // A pooled cell is reset before reuse; only a newly created one is parented to the viewport
    // here.
    if (TableViewCell *cell = m_pool.take(identifier)) {
        cell->prepareForReuse();
        return cell;
    }
    // Null when nothing can create this identifier; the overload below reports that as an
    // unregistered class.
    TableViewCell *cell = m_pool.create(identifier);
    if (cell)
        cell->setParent(viewport());
    return cell;
}

TableViewCell *TableView::dequeueReusableCellWithIdentifier(const QString &identifier, const IndexPath &)
{
    TableViewCell *cell = dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        qCWarning(lcPlatformUi) << "TableView: no cell class registered for" << identifier;
    return cell;
}

void TableView::setRowHeight(double height)
{
    m_rowHeight = height;
    // Row and section heights are written into the height index at rebuild, so once loaded a
    // change needs a full reload; the estimated height is read only while rebuilding or reloading
    // rows, so its setter does not reload.
    if (m_loaded)
        reloadData();
}

void TableView::setEstimatedRowHeight(double height)
{
    m_estimatedRowHeight = height;
}

void TableView::setSectionHeaderHeight(double height)
{
    m_sectionHeaderHeight = height;
    if (m_loaded)
        reloadData();
}

void TableView::setSectionFooterHeight(double height)
{
    m_sectionFooterHeight = height;
    if (m_loaded)
        reloadData();
}

static int ownHeight(const QWidget *view)
{
    // A view given a frame keeps its height; one never sized asks its size hint.
    return view->testAttribute(Qt::WA_Resized) ? view->height() : qMax(0, view->sizeHint().height());
}

void TableView::setTableHeaderView(QWidget *view)
{
    // Setting the same view again must not reach the deletion below. The previous view is deleted
    // later, so the table owns the view it is given; its height is taken once here and afterwards
    // follows its resizes through eventFilter.
    if (view == m_tableHeaderView)
        return;
    if (m_tableHeaderView) {
        m_tableHeaderView->removeEventFilter(this);
        m_tableHeaderView->hide();
        m_tableHeaderView->deleteLater();
    }
    m_tableHeaderView = view;
    m_tableHeaderHeight = 0;
    if (view) {
        m_tableHeaderHeight = ownHeight(view);
        view->setParent(viewport());
        view->installEventFilter(this);
        view->show();
    }
    contentChanged();
}

void TableView::setTableFooterView(QWidget *view)
{
    // Same ownership and height tracking as the table header view.
    if (view == m_tableFooterView)
        return;
    if (m_tableFooterView) {
        m_tableFooterView->removeEventFilter(this);
        m_tableFooterView->hide();
        m_tableFooterView->deleteLater();
    }
    m_tableFooterView = view;
    m_tableFooterHeight = 0;
    if (view) {
        m_tableFooterHeight = ownHeight(view);
        view->setParent(viewport());
        view->installEventFilter(this);
        view->show();
    }
    contentChanged();
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    // Reapplies the separator only to cells on screen, skipping null entries; cells made later get
    // it in makeCell.
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.value())
            configureSeparator(it.value(), it.key());
    }
}

void TableView::setSeparatorColor(const QColor &color)
{
    m_separatorColor = color;
    // Goes through setSeparatorStyle to push the new color to visible cells.
    setSeparatorStyle(m_separatorStyle);
}

void TableView::setSeparatorInset(int left)
{
    m_separatorInset = left;
    setSeparatorStyle(m_separatorStyle);
}

TableViewIndexBar *TableView::indexBar()
{
    // Created hidden on first use; updateIndexBar shows it only while the data source gives index
    // titles.
    if (!m_indexBar) {
        m_indexBar = new TableViewIndexBar(this);
        m_indexBar->hide();
        connect(m_indexBar, &TableViewIndexBar::titleTouched, this, &TableView::indexTitleTouched);
    }
    return m_indexBar;
}

void TableView::setSectionIndexColor(const QColor &color)
{
    indexBar()->setTextColor(color);
}

void TableView::setSectionIndexBackgroundColor(const QColor &color)
{
    indexBar()->setBarColor(color);
}

// ---- model ----

double TableView::rowHeightFromDelegate(const IndexPath &indexPath)
{
    TableViewDelegate *dl = delegate();
    return dl ? dl->heightForRowAtIndexPath(this, indexPath) : m_rowHeight;
}

double TableView::supplementaryHeight(double asked, QWidget *view, const QString &title) const
{
    // Order of preference: an explicit non-negative height, then the view's own height, then a
    // fixed title height, then the style's gap. Example: a grouped section with no view and no
    // title gets 18, a plain one 0, so untitled plain sections take no space.
    if (asked >= 0)
        return asked;
    if (view)
        return ownHeight(view);
    if (!title.isEmpty())
        return m_style == Style::Grouped ? kGroupedTitleHeight : kPlainTitleHeight;
    return m_style == Style::Grouped ? kGroupedGap : 0.0;
}

QWidget *TableView::makeTitleView(const QString &title, bool header)
{
    // Built hidden and transparent to mouse events; placeSupplementary shows it while its section
    // is in view, and viewport()->childAt in didTapAt passes over it.
    auto *view = new QWidget(viewport());
    auto *layout = new QHBoxLayout(view);
    const bool grouped = m_style == Style::Grouped;
    // Grouped headers sit at the bottom of their taller slot with a margin of 6 below; plain
    // titles are vertically centred.
    layout->setContentsMargins(15, 0, 15, grouped && header ? 6 : 0);
    auto *label = new Label(title, view);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(grouped ? 13 : 15);
    font.setBold(!grouped);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, grouped ? QColor(109, 109, 114) : QColor(Qt::black));
    label->setPalette(palette);
    layout->addWidget(label, 0, grouped && header ? Qt::AlignBottom : Qt::AlignVCenter);
    if (!grouped) {
        view->setAutoFillBackground(true);
        QPalette viewPalette = view->palette();
        viewPalette.setColor(QPalette::Window, kPlainHeaderBackground);
        view->setPalette(viewPalette);
    }
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->hide();
    return view;
}

void TableView::rebuildModel()
{
    m_loaded = true;
    TableViewDataSource *ds = dataSource();
    TableViewDelegate *dl = delegate();

    // The current model's headers and footers, checked after the rebuild so the unused ones can be
    // deleted.
    QList<QPointer<QWidget>> previousViews;
    for (const Section &section : std::as_const(m_sections)) {
        previousViews << section.headerView << section.footerView;
    }

    // Negative counts from the data source count as zero; with no data source the table is empty.
    const qint64 sectionCount = ds ? qMax<qint64>(0, ds->numberOfSectionsInTableView(this)) : 0;
    QList<Section> sections;
    sections.reserve(sectionCount);
    // Entry s is the item index of section s's header. Being built in order it is ascending, which
    // itemAt's binary search needs.
    QList<qsizetype> firstItems;
    firstItems.reserve(sectionCount);
    // Each section adds rows + 2 items. Example: sections of 3 and 2 rows give items 0 header, 1
    // to 3 rows, 4 footer, then 5 header, 6 and 7 rows, 8 footer.
    TableViewHeightIndex heights;
    QList<quint8> flags; // stays empty while no row has an automatic height
    qint64 totalRows = 0;
    // The first row's answer tells whether the delegate gives row heights at all; if the
    // base gave it, every row has rowHeight and no other row is asked.
    bool askRows = dl != nullptr;
    bool probed = false;
    // Delegate views not yet in the viewport are reparented and hidden until placed; a view
    // already there keeps its visibility.
    const auto adopt = [this](QWidget *view) {
        if (view && view->parentWidget() != viewport()) {
            view->setParent(viewport());
            view->hide();
        }
        return view;
    };

    for (qint64 s = 0; s < sectionCount; ++s) {
        Section section;
        section.rows = qMax<qint64>(0, ds->numberOfRowsInSection(this, s));
        section.firstItem = heights.size();
        section.headerTitle = ds->titleForHeaderInSection(this, s);
        section.footerTitle = ds->titleForFooterInSection(this, s);
        // A delegate view takes precedence over the title. A title view is made anew on every
        // rebuild, so the previous one is deleted by the cleanup below.
        QWidget *headerView = adopt(dl ? dl->viewForHeaderInSection(this, s) : nullptr);
        if (!headerView && !section.headerTitle.isEmpty())
            headerView = makeTitleView(section.headerTitle, true);
        QWidget *footerView = adopt(dl ? dl->viewForFooterInSection(this, s) : nullptr);
        if (!footerView && !section.footerTitle.isEmpty())
            footerView = makeTitleView(section.footerTitle, false);
        section.headerView = headerView;
        section.footerView = footerView;

        const double askedHeader = dl ? dl->heightForHeaderInSection(this, s) : m_sectionHeaderHeight;
        heights.append(supplementaryHeight(askedHeader, headerView, section.headerTitle));
        for (qint64 r = 0; r < section.rows; ++r) {
            // Without a delegate, or once the probe found base heights, a non-negative rowHeight
            // fills the rest of the section in one append. Example: after row 0 of a 1000-row
            // section is probed, rows 1 to 999 become one append of 999 heights.
            if (!askRows && m_rowHeight >= 0) {
                heights.append(m_rowHeight, section.rows - r);
                break;
            }
            const IndexPath indexPath{s, r};
            double height = m_rowHeight;
            if (askRows) {
                // Cleared before each call, so finding it set afterwards can only mean the base
                // implementation answered.
                m_rowHeightFromBase = false;
                height = dl->heightForRowAtIndexPath(this, indexPath);
                // Only the first row asked in the whole table decides; a delegate that overrides
                // the height keeps being asked for every row.
                if (!probed) {
                    probed = true;
                    askRows = !m_rowHeightFromBase;
                }
            }
            // A negative height means automatic: the row starts at the estimate, or 44 when the
            // estimate is not positive, and is flagged to be measured during layout.
            if (height < 0) {
                height = dl ? dl->estimatedHeightForRowAtIndexPath(this, indexPath) : m_estimatedRowHeight;
                if (height <= 0)
                    height = 44;
                // heights.size() before the append is this row's item index, so flags grows only
                // up to it and earlier items read 0.
                flags.resize(heights.size() + 1, 0);
                flags.last() = Automatic;
            }
            heights.append(height);
        }
        const double askedFooter = dl ? dl->heightForFooterInSection(this, s) : m_sectionFooterHeight;
        heights.append(supplementaryHeight(askedFooter, footerView, section.footerTitle));
        totalRows += section.rows;
        firstItems.append(section.firstItem);
        sections.append(section);
    }

    // Views the delegate did not hand back this time were the table's: they go.
    for (const QPointer<QWidget> &old : std::as_const(previousViews)) {
        if (!old)
            continue;
        const bool kept = std::any_of(sections.cbegin(), sections.cend(), [&](const Section &section) {
            return section.headerView == old || section.footerView == old;
        });
        // Only views still parented to the viewport are deleted; one the delegate moved elsewhere
        // is left alone.
        if (!kept && old->parentWidget() == viewport()) {
            old->hide();
            old->deleteLater();
        }
    }

    m_sections = std::move(sections);
    m_sectionFirstItems = std::move(firstItems);
    // Padded to cover every item so later writes stay in range; left empty when no row is
    // automatic, in which case rowFlag answers 0.
    if (!flags.isEmpty())
        flags.resize(heights.size(), 0);
    m_rowFlags = std::move(flags);
    m_heights = std::move(heights);
    m_totalRows = totalRows;
    m_shownSupplementary.clear();
    updateIndexBar();
}

void TableView::reloadData()
{
    // Inside a cell request the helper takes the reload over and this call stops here.
    if (putOffReloadDuringCellRequest(this, m_inCellRequest))
        return;
    // Every visible cell returns to the pool, with its end-of-display callback, before the model
    // changes.
    recycleAllVisibleCells(m_visible, [this](const IndexPath &indexPath, TableViewCell *cell) { recycle(indexPath, cell); });
    // The selection is dropped without a deselect callback.
    if (m_selected) {
        m_selected.reset();
    }
    for (const QPointer<QWidget> &view : std::as_const(m_shownSupplementary)) {
        if (view)
            view->hide();
    }
    rebuildModel();
    contentChanged();
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    // Before any model exists there is nothing to patch, so a full reload runs.
    if (!m_loaded) {
        reloadData();
        return;
    }
    TableViewDelegate *dl = delegate();
    for (const IndexPath &indexPath : indexPaths) {
        if (!isValid(indexPath))
            continue;
        const qsizetype index = itemIndex(indexPath);
        // Each row is asked directly here; the base-height probe of rebuildModel plays no part.
        double height = dl ? dl->heightForRowAtIndexPath(this, indexPath) : m_rowHeight;
        quint8 flag = 0;
        if (height < 0) {
            flag = Automatic;
            // An automatic row that was already measured starts from its measured height,
            // otherwise from the estimate. Storing the flag without Measured makes layout measure
            // it again.
            height = rowFlag(index) & Measured
                         ? m_heights.height(index)
                         : (dl ? dl->estimatedHeightForRowAtIndexPath(this, indexPath) : m_estimatedRowHeight);
            if (height <= 0)
                height = 44;
        }
        setRowFlag(index, flag);
        m_heights.setHeight(index, height);
        // A visible cell is recycled so layout dequeues a fresh one for the row's new content.
        if (TableViewCell *cell = m_visible.value(indexPath))
            recycle(indexPath, cell);
    }
    contentChanged();
}

void TableView::reloadSections(const QList<qint64> &)
{
    // The section list is ignored; any section reload rebuilds the whole table.
    reloadData();
}

quint8 TableView::rowFlag(qsizetype index) const
{
    // Items past the end of m_rowFlags, which is every item while it is empty, read as 0.
    return index < m_rowFlags.size() ? m_rowFlags.at(index) : quint8(0);
}

void TableView::setRowFlag(qsizetype index, quint8 flag)
{
    // Clearing a flag that was never stored needs no storage; setting one grows the list to cover
    // every item.
    if (index >= m_rowFlags.size()) {
        if (flag == 0)
            return;
        m_rowFlags.resize(m_heights.size(), 0);
    }
    m_rowFlags[index] = flag;
}

bool TableView::isValid(const IndexPath &indexPath) const
{
    // Checked against the loaded model, so every index path is rejected before the first rebuild.
    return indexPath.section >= 0 && indexPath.section < m_sections.size() && indexPath.row >= 0
           && indexPath.row < m_sections.at(indexPath.section).rows;
}

qsizetype TableView::itemIndex(const IndexPath &indexPath) const
{
    // Plus one skips the section's header item. Example: a section whose firstItem is 5 puts row 1
    // at item 7.
    return m_sections.at(indexPath.section).firstItem + 1 + indexPath.row;
}

TableView::Item TableView::itemAt(qsizetype index) const
{
    // Finds the last section whose header index is at or below index. With first items [0, 5]:
    // index 7 gives section 1, local 2, so row 1; index 4 gives section 0, local 4, beyond its 3
    // rows, so the footer. index must be an item of the loaded model.
    const auto it = std::upper_bound(m_sectionFirstItems.cbegin(), m_sectionFirstItems.cend(), index);
    const qint64 section = qint64(it - m_sectionFirstItems.cbegin()) - 1;
    const qsizetype local = index - m_sectionFirstItems.at(section);
    if (local == 0)
        return {ItemKind::Header, section, -1};
    if (local <= m_sections.at(section).rows)
        return {ItemKind::Row, section, local - 1};
    return {ItemKind::Footer, section, -1};
}

qint64 TableView::numberOfRowsInSection(qint64 section) const
{
    return section >= 0 && section < m_sections.size() ? m_sections.at(section).rows : 0;
}

double TableView::sectionsTop() const
{
    // Sections start below the table header view's tracked height, counted only while a view is
    // set.
    return m_tableHeaderView ? m_tableHeaderHeight : 0;
}

double TableView::layoutContentHeight() const
{
    return sectionsTop() + m_heights.total() + (m_tableFooterView ? m_tableFooterHeight : 0);
}

double TableView::placeholderTop() const
{
    return sectionsTop();
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath &indexPath) const
{
    if (!isValid(indexPath))
        return {};
    const qsizetype index = itemIndex(indexPath);
    return QRectF(0, sectionsTop() + m_heights.offsetOf(index), viewport()->width(), m_heights.height(index));
}

QRectF TableView::rectForHeaderInSection(qint64 section) const
{
    if (section < 0 || section >= m_sections.size())
        return {};
    const qsizetype index = m_sections.at(section).firstItem;
    return QRectF(0, sectionsTop() + m_heights.offsetOf(index), viewport()->width(), m_heights.height(index));
}

QRectF TableView::rectForSection(qint64 section) const
{
    if (section < 0 || section >= m_sections.size())
        return {};
    const Section &s = m_sections.at(section);
    const double top = m_heights.offsetOf(s.firstItem);
    // The item after a section's footer is the next section's header, so the difference spans
    // header, rows and footer.
    const double bottom = m_heights.offsetOf(s.firstItem + s.rows + 2);
    return QRectF(0, sectionsTop() + top, viewport()->width(), bottom - top);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF &contentPoint) const
{
    // Points above the sections, on the table footer, or on a section header or footer yield no
    // index path.
    const double y = contentPoint.y() - sectionsTop();
    if (y < 0 || y >= m_heights.total() || m_heights.size() == 0)
        return std::nullopt;
    const Item item = itemAt(m_heights.indexAt(y));
    if (item.kind != ItemKind::Row)
        return std::nullopt;
    return IndexPath{item.section, item.row};
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell *cell) const
{
    return keyOfVisibleCell(m_visible, cell);
}

TableViewCell *TableView::cellForRowAtIndexPath(const IndexPath &indexPath) const
{
    return m_visible.value(indexPath);
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    return sortedVisibleKeys(m_visible);
}

QList<TableViewCell *> TableView::visibleCells() const
{
    return sortedVisibleCells(m_visible);
}

QWidget *TableView::headerViewForSection(qint64 section) const
{
    return section >= 0 && section < m_sections.size() ? m_sections.at(section).headerView.data() : nullptr;
}

// ---- cells ----

TableViewCell *TableView::makeCell(const IndexPath &indexPath)
{
    TableViewCell *cell = requestVisibleCell(m_visible, viewport(), m_inCellRequest, indexPath,
                                             "TableView: the data source gave no cell for row", [&] {
                                                 TableViewDataSource *ds = dataSource();
                                                 return ds ? ds->cellForRowAtIndexPath(this, indexPath) : nullptr;
                                             });
    configureSeparator(cell, indexPath);
    // Selection is reapplied without animation so a reused cell shows this row's state.
    cell->setSelected(m_selected && *m_selected == indexPath, false);
    // Entered in m_visible before willDisplayCell, so the delegate can already look the cell up by
    // index path.
    m_visible.insert(indexPath, cell);
    if (TableViewDelegate *dl = delegate())
        dl->willDisplayCell(this, cell, indexPath);
    return cell;
}

void TableView::recycle(const IndexPath &indexPath, TableViewCell *cell)
{
    recycleVisibleCell(m_visible, m_pool, indexPath, cell, [&](TableViewCell *shown) {
        if (TableViewDelegate *dl = delegate())
            dl->didEndDisplayingCell(this, shown, indexPath);
    });
}

void TableView::configureSeparator(TableViewCell *cell, const IndexPath &) const
{
    cell->setSeparator(m_separatorStyle == SeparatorStyle::SingleLine, m_separatorColor, m_separatorInset);
}

// ---- layout ----

void TableView::showEvent(QShowEvent *event)
{
    TableViewScrollArea::showEvent(event);
    // The first show builds the model if no reload has happened yet.
    if (!m_loaded)
        reloadData();
}

void TableView::resizeEvent(QResizeEvent *event)
{
    TableViewScrollArea::resizeEvent(event);
    if (m_indexBar) {
        const QRect area = viewport()->geometry();
        // The bar is a child of the table, not the viewport, and covers a strip at the viewport's
        // right edge over its full height.
        m_indexBar->setGeometry(area.right() + 1 - TableViewIndexBar::kWidth, area.top(), TableViewIndexBar::kWidth,
                                area.height());
    }
}

void TableView::viewportWidthChanged()
{
    // Measured heights depend on width, so every automatic row is measured again at the next
    // layout; the stored heights stay until then.
    for (quint8 &flag : m_rowFlags)
        flag &= quint8(~Measured);
}

void TableView::layoutTableViews()
{
    const int w = viewport()->width();
    // The header sits at content y 0 and the footer after all sections. Both get their tracked
    // heights, so these resizes leave eventFilter nothing to update.
    if (m_tableHeaderView)
        m_tableHeaderView->setGeometry(0, contentToViewportY(0), w, m_tableHeaderHeight);
    if (m_tableFooterView)
        m_tableFooterView->setGeometry(0, contentToViewportY(sectionsTop() + m_heights.total()), w,
                                       m_tableFooterHeight);
}

void TableView::layoutVisibleContent()
{
    // The helper may build the model through the lambda or decide that layout cannot run now.
    if (!readyToLayOutCells(this, m_loaded, m_inCellRequest, [this] { rebuildModel(); }))
        return;
    layoutTableViews();

    const int w = viewport()->width();
    const double offset = contentOffset().y();
    const double base = sectionsTop();
    qsizetype first = -1;
    qsizetype last = -1;
    // Each pass recomputes the visible range from current heights. A row measured to a new height
    // shifts everything below it, so range and positions are redone, at most kMaxMeasurePasses
    // times.
    for (int pass = 0; pass < kMaxMeasurePasses; ++pass) {
        const double top = offset - base;
        const double bottom = top + viewportHeight();
        const double total = m_heights.total();
        first = last = -1;
        // No items, content scrolled fully out of view, or zero width leave first and last at -1,
        // so every visible cell is recycled below.
        if (m_heights.size() > 0 && bottom > 0 && top < total && w > 0) {
            first = m_heights.indexAt(qMax(0.0, top));
            // The epsilon keeps an item whose top lies exactly at the visible bottom out of range.
            // Example: items of 44 from 0 and a visible span of 0 to 528: 528 is item 12's top,
            // 528 minus epsilon lands in item 11.
            last = m_heights.indexAt(qMin(bottom, total) - 1e-6);
        }
        // Iterates a copy because recycle removes entries from m_visible.
        const auto visible = m_visible;
        for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
            // A cell whose index path no longer exists in the model gets index -1 and is recycled.
            const qsizetype index = isValid(it.key()) ? itemIndex(it.key()) : -1;
            if (index < first || index > last || !it.value())
                recycle(it.key(), it.value());
        }
        bool heightsChanged = false;
        for (qsizetype i = first; i >= 0 && i <= last; ++i) {
            const Item item = itemAt(i);
            if (item.kind != ItemKind::Row)
                continue;
            const IndexPath indexPath{item.section, item.row};
            double height = m_heights.height(i);
            const quint8 flag = rowFlag(i);
            // A fixed row of zero height gets no cell, and one it had is recycled; an automatic
            // row gets a cell even at zero so it can be measured.
            if (height <= 0 && !(flag & Automatic)) {
                if (TableViewCell *cell = m_visible.value(indexPath))
                    recycle(indexPath, cell);
                continue;
            }
            TableViewCell *cell = m_visible.value(indexPath);
            if (!cell)
                cell = makeCell(indexPath);
            if ((flag & Automatic) && !(flag & Measured)) {
                // The cell is sized to its current height before asking for its layout height at
                // this width. The row is marked measured even when the answer is not positive, so
                // it is not asked again on every pass.
                cell->resize(w, qMax(1, int(std::lround(height))));
                const int measured = cell->systemLayoutHeightForWidth(w);
                setRowFlag(i, flag | Measured);
                if (measured > 0 && measured != height) {
                    m_heights.setHeight(i, measured);
                    height = measured;
                    heightsChanged = true;
                }
            }
            // Top and bottom are each converted to viewport pixels and the height taken as their
            // difference, so neighbouring rows share an edge after rounding.
            const double y = base + m_heights.offsetOf(i);
            const int y1 = contentToViewportY(y);
            const int y2 = contentToViewportY(y + height);
            cell->setGeometry(0, y1, w, y2 - y1);
            if (cell->isHidden())
                cell->show();
        }
        if (!heightsChanged)
            break;
        // The table footer follows the new total height before the next pass.
        layoutTableViews();
    }
    // Uses the visible range of the last pass.
    placeSupplementary(first, last, base);
    if (m_indexBar && !m_indexBar->isHidden())
        m_indexBar->raise();
}

void TableView::placeSupplementary(qint64 first, qint64 last, double base)
{
    QList<QPointer<QWidget>> shown;
    const int w = viewport()->width();
    if (first >= 0 && last >= first) {
        const qint64 firstSection = itemAt(first).section;
        const qint64 lastSection = itemAt(last).section;
        // Headers pin below the top inset, where the content starts to be seen.
        const double offset = contentOffset().y() + double(contentInset().top());
        for (qint64 s = firstSection; s <= lastSection; ++s) {
            const Section &section = m_sections.at(s);
            const qsizetype headerIndex = section.firstItem;
            const qsizetype footerIndex = section.firstItem + 1 + section.rows;
            // Placed only when its item has height; a view for a zero-height item stays hidden.
            if (QWidget *view = section.headerView.data(); view && m_heights.height(headerIndex) > 0) {
                const double height = m_heights.height(headerIndex);
                double y = base + m_heights.offsetOf(headerIndex);
                if (m_style == Style::Plain) {
                    // Pinned to the top while its section scrolls under it.
                    const double sectionEnd = base + m_heights.offsetOf(footerIndex + 1);
                    // Example: a header 28 high at content y 100 in a section ending at 400 sits
                    // at 250 when the offset is 250; at offset 390 it stops at 372, so the
                    // section's end pushes it up.
                    y = qMax(y, qMin(offset, sectionEnd - height));
                }
                const int y1 = contentToViewportY(y);
                view->setGeometry(0, y1, w, contentToViewportY(y + height) - y1);
                view->show();
                // Raised so rows scrolling under a pinned header pass beneath it; footers are not
                // raised.
                view->raise();
                shown.append(view);
            }
            if (QWidget *view = section.footerView.data(); view && m_heights.height(footerIndex) > 0) {
                const double y = base + m_heights.offsetOf(footerIndex);
                const int y1 = contentToViewportY(y);
                view->setGeometry(0, y1, w, contentToViewportY(y + m_heights.height(footerIndex)) - y1);
                view->show();
                shown.append(view);
            }
        }
    }
    // Views placed last time but not this time, such as those of sections scrolled away, are
    // hidden.
    for (const QPointer<QWidget> &view : std::as_const(m_shownSupplementary)) {
        if (view && !shown.contains(view))
            view->hide();
    }
    m_shownSupplementary = shown;
}

// ---- selection and index ----

void TableView::didTapAt(const QPoint &viewportPos)
{
    if (!m_allowsSelection)
        return;
    // Only a tap that lands on a cell (not on a pinned header, not through a cell that
    // refuses touches) selects.
    QWidget *hit = viewport()->childAt(viewportPos);
    // Climbs from the hit widget to the viewport's direct child, which is the cell itself for a
    // tap inside a cell.
    while (hit && hit->parentWidget() != viewport())
        hit = hit->parentWidget();
    auto *cell = qobject_cast<TableViewCell *>(hit);
    if (!cell || !cell->isUserInteractionEnabled())
        return;
    const std::optional<IndexPath> indexPath = indexPathForCell(cell);
    if (indexPath)
        selectFromTap(*indexPath);
}

void TableView::selectFromTap(const IndexPath &indexPath)
{
    TableViewDelegate *dl = delegate();
    // The old selection is cleared before didDeselectRowAtIndexPath runs, so the delegate sees no
    // selected row during that call.
    if (m_selected && *m_selected != indexPath) {
        const IndexPath previous = *m_selected;
        m_selected.reset();
        if (TableViewCell *old = m_visible.value(previous))
            old->setSelected(false, false);
        if (dl)
            dl->didDeselectRowAtIndexPath(this, previous);
    }
    m_selected = indexPath;
    if (TableViewCell *cell = m_visible.value(indexPath))
        cell->setSelected(true, false);
    // The delegate is read again in case the deselect callback replaced it.
    if ((dl = delegate()))
        dl->didSelectRowAtIndexPath(this, indexPath);
}

void TableView::selectRowAtIndexPath(const IndexPath &indexPath, bool animated, ScrollPosition position)
{
    // Programmatic selection calls no delegate methods, unlike selectFromTap.
    if (!isValid(indexPath))
        return;
    if (m_selected && *m_selected != indexPath) {
        if (TableViewCell *old = m_visible.value(*m_selected))
            old->setSelected(false, animated);
    }
    m_selected = indexPath;
    if (TableViewCell *cell = m_visible.value(indexPath))
        cell->setSelected(true, animated);
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath &indexPath, bool animated)
{
    // Only the selected row can be deselected; any other index path is ignored.
    if (!m_selected || *m_selected != indexPath)
        return;
    m_selected.reset();
    if (TableViewCell *cell = m_visible.value(indexPath))
        cell->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    if (!isValid(indexPath))
        return;
    // Twice: rows of automatic height measured on the way can move the target.
    for (int attempt = 0; attempt < 2; ++attempt)
        scrollRectToPosition(rectForRowAtIndexPath(indexPath), position, animated);
}

void TableView::updateIndexBar()
{
    TableViewDataSource *ds = dataSource();
    // Titles are read at every rebuild; an empty list hides the bar.
    m_indexTitles = ds ? ds->sectionIndexTitlesForTableView(this) : QStringList();
    if (m_indexTitles.isEmpty()) {
        if (m_indexBar)
            m_indexBar->hide();
        return;
    }
    indexBar()->setTitles(m_indexTitles);
    const QRect area = viewport()->geometry();
    m_indexBar->setGeometry(area.right() + 1 - TableViewIndexBar::kWidth, area.top(), TableViewIndexBar::kWidth,
                            area.height());
    m_indexBar->show();
    m_indexBar->raise();
}

void TableView::indexTitleTouched(int index)
{
    TableViewDataSource *ds = dataSource();
    if (!ds || index < 0 || index >= m_indexTitles.size())
        return;
    const qint64 section = ds->sectionForSectionIndexTitle(this, m_indexTitles.at(index), index);
    if (section < 0 || section >= m_sections.size())
        return;
    // Scrolls so the section's header top meets the content offset; that top already includes the
    // table header's height.
    setContentOffset(QPointF(0, rectForSection(section).top()));
}

bool TableView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        // Heights follow the header and footer views' resizes. layoutTableViews sets the tracked
        // height, so its own resizes change nothing and cannot loop.
        if (watched == m_tableHeaderView && m_tableHeaderView->height() != m_tableHeaderHeight) {
            m_tableHeaderHeight = m_tableHeaderView->height();
            contentChanged();
        } else if (watched == m_tableFooterView && m_tableFooterView->height() != m_tableFooterHeight) {
            m_tableFooterHeight = m_tableFooterView->height();
            contentChanged();
        }
    }
    return TableViewScrollArea::eventFilter(watched, event);
}
