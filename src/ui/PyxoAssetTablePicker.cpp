/*
 * Loads an album's photo paths off the main thread and wraps each in a PyxoAsset whose delegate is
 * this grid. The paths are shown four to a row through PyxoAssetCell. A tap is located by an event
 * filter on the table's viewport and resolved by the cell. Selection order numbers live in the
 * shared PyxoConsole and are renumbered here on deselection. The done button turns the chosen
 * paths into images on the thread pool and passes them to the album controller. Generation
 * counters and QPointer checks drop results that arrive too late.
 */
#include "PyxoAssetTablePicker.h"

#include "ActivityIndicatorView.h"
#include "ComponentsLogging.h"
#include "CustomAlertView.h"
#include "PyxoAlbumPickerController.h"
#include "PyxoAsset.h"
#include "PyxoAssetCell.h"
#include "PyxoConsole.h"
#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "platform/BarButtonItem.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

namespace {
const QColor kPyxoAssetTablePickerBackground(240, 240, 240);
const QString kPyxoAssetTablePickerCellIdentifier = QStringLiteral("Cell");

// Runs work on the thread pool and hands its result to the main thread.
template <class Result>
void runInBackground(std::function<Result()> work, std::function<void(const Result &)> done)
{
    // done is queued on the application object, so it runs on the main thread even though work ran
    // on a pool thread.
    QThreadPool::globalInstance()->start([work = std::move(work), done = std::move(done)]() mutable {
        Result result = work();
        QMetaObject::invokeMethod(
            qApp, [done = std::move(done), result = std::move(result)] { done(result); }, Qt::QueuedConnection);
    });
}
} // namespace

PyxoAssetTablePicker::PyxoAssetTablePicker(PyxoAlbumPickerController *parent, const PhotoLibrary::Group &assetGroup,
                                           PhotoLibrary::Filter filter)
    : ViewController(nullptr), m_parent(parent), m_assetGroup(assetGroup), m_filter(filter)
{
}

PyxoAssetTablePicker::~PyxoAssetTablePicker()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    qDeleteAll(m_pyxoAssets);
}

PyxoAlbumPickerController *PyxoAssetTablePicker::parent() const
{
    return m_parent;
}

double PyxoAssetTablePicker::rowHeight()
{
    // The tile side plus 5 points of spacing. At screen width 380 that is 90 + 5 = 95.
    return (Screen::mainScreen()->width() - 20) * 0.25 + 5;
}

void PyxoAssetTablePicker::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_columns = 4;
    QWidget *root = view();
    root->setAutoFillBackground(true);
    QPalette p = root->palette();
    p.setColor(QPalette::Window, kPyxoAssetTablePickerBackground);
    root->setPalette(p);

    m_tableView = new TableView(TableView::Style::Plain, root);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(kPyxoAssetTablePickerBackground);
    m_tableView->registerClass<PyxoAssetCell>(kPyxoAssetTablePickerCellIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(root->rect());
    m_viewport = m_tableView->viewport();
    // The viewport is watched, not the cells, because the cell's tap handler needs the point where
    // the tap landed.
    m_viewport->installEventFilter(this);

    // Title view: the label and a spinner 15 points left of the right edge.
    auto *titleView = new QWidget;
    titleView->setFixedSize(140, 30);
    m_titleLabel = new Label(QStringLiteral("选择照片"), titleView);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setGeometry(25, 0, 90, 30);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(KXString::systemFontOfSize(17));
    m_spinner = new ActivityIndicatorView(titleView);
    m_spinner->setObjectName(QStringLiteral("spinner"));
    m_spinner->setColor(Qt::lightGray);
    // The spinner is centred 15 points in from the right edge of the 140-wide title view and
    // vertically within its 30 points.
    m_spinner->move(140 - 15 - m_spinner->width() / 2, 15 - m_spinner->height() / 2);
    m_spinner->startAnimating();
    navigationItem()->setTitleView(titleView);

    QPointer<PyxoAssetTablePicker> self(this);
    // The bar buttons are set on a later event-loop turn, so self is checked first. If processing
    // has started by then, the new buttons are created disabled.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            setLeftBackButtonImage(self, Images::named(QStringLiteral("ico_nav_back.png")));
            setRightBackButtontile(self, QStringLiteral("确定"), Qt::black);
            if (self->m_processing)
                self->setBarButtonsEnabled(false);
        },
        Qt::QueuedConnection);

    // A change of the library rebuilds the grid, from its load until it disappears.
    NotificationCenter::defaultCenter().addObserver(this, QLatin1String(PhotoLibrary::ChangedNotification),
                                                    [this](const Notification &) { preparePhotos(); });
    // The watch starts before the first load, so a change during that load triggers another load.
    PhotoLibrary::sharedLibrary().startWatching();
    preparePhotos();
}

void PyxoAssetTablePicker::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void PyxoAssetTablePicker::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    m_columns = 4;
}

void PyxoAssetTablePicker::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    PyxoConsole::mainConsole().removeAllIndex();
    NotificationCenter::defaultCenter().removeObserver(this);
}

void PyxoAssetTablePicker::leftbarButtonItemOnclick(QObject *)
{
    if (m_processing)
        return;
    if (NavigationController *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void PyxoAssetTablePicker::rightbarButtonItemOnclick(QObject *)
{
    if (m_processing)
        return;
    doneAction();
}

void PyxoAssetTablePicker::preparePhotos()
{
    // Each load gets a new number. A result whose number is no longer current is dropped, so only
    // the latest load fills the grid.
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    if (m_spinner && !m_processing)
        m_spinner->startAnimating();
    const QString folder = m_assetGroup.path;
    const PhotoLibrary::Filter filter = m_filter;
    QPointer<PyxoAssetTablePicker> self(this);
    runInBackground<QStringList>(
        [folder, filter] {
            // A video-only filter yields no photos, so the grid comes up empty without reading the
            // folder.
            return filter == PhotoLibrary::Filter::AllVideos ? QStringList() : PhotoLibrary::assetPaths(folder);
        },
        [self, generation](const QStringList &paths) {
            if (self && self->m_loadGeneration == generation)
                self->photosLoaded(paths);
        });
}

void PyxoAssetTablePicker::photosLoaded(const QStringList &paths)
{
    m_loading = false;
    // The old PyxoAsset objects are deleted before reloadData, which refills every cell with the
    // new ones.
    qDeleteAll(m_pyxoAssets);
    m_pyxoAssets.clear();
    // The rebuilt grid has nothing selected, so no order number is in use either.
    PyxoConsole::mainConsole().removeAllIndex();
    m_pyxoAssets.reserve(paths.size());
    for (const QString &path : paths) {
        auto *asset = new PyxoAsset(path);
        asset->setParent(this);
        m_pyxoAssets.append(asset);
    }
    if (!m_tableView)
        return;
    m_tableView->reloadData();
    const qint64 rows = rowCount();
    // The grid opens on its last row. With 10 photos that is row 2.
    if (rows > 0)
        m_tableView->scrollToRowAtIndexPath(IndexPath::indexPathForRow(rows - 1, 0), TableView::ScrollPosition::Bottom);
    // While images are being made, the spinner belongs to that work and keeps running.
    if (!m_processing)
        m_spinner->stopAnimating();
}

qint64 PyxoAssetTablePicker::rowCount() const
{
    const int columns = m_columns < 1 ? 4 : m_columns;
    // Ceiling division. 10 photos at 4 columns gives (10 + 3) / 4 = 3 rows, and 0 photos gives 0.
    return (m_pyxoAssets.size() + columns - 1) / columns;
}

qint64 PyxoAssetTablePicker::numberOfRowsInSection(TableView *, qint64)
{
    // A column count below 1 is reset here, before cellForRowAtIndexPath divides the list by it.
    if (m_columns < 1)
        m_columns = 4;
    return rowCount();
}

TableViewCell *PyxoAssetTablePicker::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<PyxoAssetCell>(kPyxoAssetTablePickerCellIdentifier, indexPath);
    const qsizetype first = indexPath.row * m_columns;
    // The last row may be short. With 10 photos, row 2 starts at 8 and takes min(4, 2) = 2.
    const qsizetype count = qMin<qsizetype>(m_columns, m_pyxoAssets.size() - first);
    cell->setAssets(count > 0 ? m_pyxoAssets.mid(first, count) : QList<PyxoAsset *>());
    return cell;
}

double PyxoAssetTablePicker::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return rowHeight();
}

bool PyxoAssetTablePicker::eventFilter(QObject *watched, QEvent *event)
{
    // The row cells' tap recogniser needs where the tap landed.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        && watched == m_viewport.data())
        m_lastTapPoint = static_cast<QMouseEvent *>(event)->position();
    return ViewController::eventFilter(watched, event);
}

void PyxoAssetTablePicker::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The row highlight is cleared at once; selection is shown only by the tile marks.
    tableView->deselectRowAtIndexPath(indexPath);
    if (m_processing)
        return;
    auto *cell = qobject_cast<PyxoAssetCell *>(tableView->cellForRowAtIndexPath(indexPath));
    if (!cell)
        return;
    // The viewport point recorded by eventFilter is mapped into the cell, where tileRect picks the
    // tile.
    cell->cellTapped(cell->mapFrom(tableView->viewport(), m_lastTapPoint));
}

void PyxoAssetTablePicker::assetSelected(PyxoAsset *) {}

bool PyxoAssetTablePicker::shouldSelectAsset(PyxoAsset *asset)
{
    // Counted before the photo's own state changes, so this is the number already selected.
    const auto selected = quint64(std::count_if(m_pyxoAssets.cbegin(), m_pyxoAssets.cend(),
                                                [](const PyxoAsset *a) { return a->selected(); }));
    if (!m_parent)
        return true;
    return m_parent->shouldSelectAsset(asset, selected);
}

void PyxoAssetTablePicker::assetDeselected(PyxoAsset *asset)
{
    PyxoConsole &console = PyxoConsole::mainConsole();
    const int count = console.numOfSelectedElements();
    // Only a number below the highest leaves a gap. With 0, 1 and 2 in use, deselecting 1 moves 2
    // down to 1 and reloads that photo's row, then 2 is removed, leaving 0 and 1.
    if (asset->index() < count - 1) {
        QList<IndexPath> rows;
        for (qsizetype i = 0; i < m_pyxoAssets.size(); ++i) {
            PyxoAsset *other = m_pyxoAssets.at(i);
            if (!other->selected() || other->index() <= asset->index())
                continue;
            other->setIndex(other->index() - 1);
            // A photo's row is its list position divided by the column count; position 6 at 4
            // columns is row 1.
            const IndexPath row = IndexPath::indexPathForRow(i / m_columns, 0);
            if (!rows.contains(row))
                rows.append(row);
        }
        if (m_tableView && !rows.isEmpty())
            m_tableView->reloadRowsAtIndexPaths(rows);
    }
    // The highest number is always the one released, because the later numbers have moved down.
    console.removeIndex(count - 1);
}

bool PyxoAssetTablePicker::shouldDeselectAsset(PyxoAsset *)
{
    return true;
}

void PyxoAssetTablePicker::setBarButtonsEnabled(bool enabled)
{
    // Either button may be absent or have no widget yet, for example before the queued setup in
    // viewDidLoad has run.
    for (BarButtonItem *item : {navigationItem()->leftBarButtonItem(), navigationItem()->rightBarButtonItem()}) {
        if (item && item->widget())
            item->widget()->setEnabled(enabled);
    }
}

void PyxoAssetTablePicker::doneAction()
{
    QList<PyxoAsset *> chosen;
    for (PyxoAsset *asset : m_pyxoAssets) {
        if (asset->selected())
            chosen.append(asset);
    }
    if (chosen.isEmpty()) {
        (new CustomAlertView(QString(), QStringLiteral("您还没有选择图片"), nullptr, QStringLiteral("知道了"), {}))
            ->showWithBlock([](qint64) {});
        return;
    }
    if (PyxoConsole::mainConsole().onOrder()) {
        // With tap order on, the photos are stably sorted by order number. Otherwise they stay in
        // album order.
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const PyxoAsset *a, const PyxoAsset *b) { return a->compareWithIndex(b) < 0; });
    }
    // From here on, the back and done buttons and taps are ignored, and loads leave the spinner
    // running.
    m_processing = true;
    m_titleLabel->setText(QStringLiteral("处理图片..."));
    m_spinner->startAnimating();
    setBarButtonsEnabled(false);
    m_tableView->setEnabled(false);

    QStringList paths;
    for (const PyxoAsset *asset : chosen)
        paths.append(asset->asset());
    QPointer<PyxoAssetTablePicker> self(this);
    // A picker dismissed while the images are made drops them.
    QPointer<NavigationController> picker = navigationController();
    // Whether the picker was presented is captured now, so the result can be checked against it
    // later.
    const bool presented = picker && picker->presentingViewController();
    runInBackground<QList<QImage>>(
        [paths] {
            QList<QImage> images;
            for (const QString &path : paths) {
                // A photo whose file has gone has no representation: skipped.
                if (!QFileInfo(path).isFile())
                    continue;
                const QImage image = PhotoLibrary::imageWithMaxPixelSize(path, kMaxPixelSize);
                if (image.isNull()) {
                    qCInfo(lcComponents) << "picker: skipped a photo that cannot be read";
                    continue;
                }
                images.append(image);
            }
            return images;
        },
        [self, picker, presented](const QList<QImage> &images) {
            // The images are dropped if this grid is gone, or if a picker that was presented has
            // been dismissed or destroyed in the meantime.
            if (!self || (presented && (!picker || !picker->presentingViewController())))
                return;
            self->imagesMade(images);
        });
}

void PyxoAssetTablePicker::imagesMade(const QList<QImage> &images)
{
    m_titleLabel->setText(QStringLiteral("处理完成"));
    m_spinner->stopAnimating();
    // The album controller passes the images on; without one they are discarded.
    if (m_parent)
        m_parent->selectedAssets(images);
}
