/*
 * Lists the photo library's non-empty albums in a table and hands picking inside one album to
 * PyxoAssetTablePicker. viewDidLoad builds the table and queues enumerateGroups after the current
 * event; enumeration fills m_assetGroups, moving a saved-photos group named "camera roll" to the
 * front, and reloads the table, and the library's change notification repeats it while the view is
 * on screen. The media types choose the asset filter used for row counts and for the pushed
 * picker. Cancel and selection callbacks go to the parent image picker when one is set.
 */
#include "PyxoAlbumPickerController.h"

#include "ComponentsLogging.h"
#include "CustomAlertView.h"
#include "PyxoAssetTablePicker.h"
#include "PyxoImagePickerController.h"
#include "extensions/ImageHelpers.h"
#include "extensions/NavigationCategories.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"

#include <QLabel>
#include <QPixmap>

namespace {
// Used both to register the cell factory and to dequeue cells, so the two must match.
const QString kCellIdentifier = QStringLiteral("Cell");
// Media-type strings looked up in m_mediaTypes to choose the asset filter.
const QString kImageType = QStringLiteral("public.image");
const QString kMovieType = QStringLiteral("public.movie");

// The plain cell of one album: its poster at the left, "name (count)" beside it.
class AlbumCell final : public TableViewCell
{
public:
    explicit AlbumCell(const QString &identifier) : TableViewCell(identifier)
    {
        m_poster = new Label(contentView());
        m_poster->setObjectName(QStringLiteral("imageView"));
        m_poster->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_text = new Label(contentView());
        m_text->setObjectName(QStringLiteral("textLabel"));
        m_text->setTextFormat(Qt::PlainText);
        m_text->setWordWrap(true);
        m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessoryType(AccessoryType::DisclosureIndicator);
    }
    void fill(const QString &text, const QImage &poster)
    {
        m_text->setText(text);
        // A null image sets an empty pixmap, clearing a reused cell's previous poster.
        m_poster->setPixmap(poster.isNull() ? QPixmap() : QPixmap::fromImage(poster));
        layoutCell();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        TableViewCell::resizeEvent(event);
        layoutCell();
    }

private:
    void layoutCell()
    {
        const int h = contentView()->height();
        m_poster->setGeometry(15, (h - 78) / 2, 78, 78);
        // Text starts after a 15 margin, the 78 poster and a 15 gap, with 8 spare at the right: at
        // width 320 it is 204 wide, never negative.
        m_text->setGeometry(15 + 78 + 15, 0, qMax(0, contentView()->width() - 15 - 78 - 15 - 8), h);
    }
    QLabel *m_poster;
    QLabel *m_text;
};
} // namespace

PyxoAlbumPickerController::PyxoAlbumPickerController(QObject *parent)
    : ViewController(parent), m_library(&PhotoLibrary::sharedLibrary())
{
}

PyxoAlbumPickerController::~PyxoAlbumPickerController()
{
    // Removes every observation by this controller, including one left if viewWillDisappear never
    // ran.
    NotificationCenter::defaultCenter().removeObserver(this);
}

PyxoImagePickerController *PyxoAlbumPickerController::parent() const
{
    return m_parent;
}

void PyxoAlbumPickerController::setParent(PyxoImagePickerController *parent)
{
    m_parent = parent;
}

PhotoLibrary::Filter PyxoAlbumPickerController::assetsFilter() const
{
    // Both types give all assets, movies alone give videos, and anything else, including no types,
    // gives photos.
    const bool images = m_mediaTypes.contains(kImageType);
    const bool movies = m_mediaTypes.contains(kMovieType);
    if (images && movies)
        return PhotoLibrary::Filter::AllAssets;
    if (movies)
        return PhotoLibrary::Filter::AllVideos;
    return PhotoLibrary::Filter::AllPhotos;
}

void PyxoAlbumPickerController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();
    root->setAutoFillBackground(true);
    m_tableView = new TableView(TableView::Style::Plain, root);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->registerFactory(kCellIdentifier, [](const QString &id) -> TableViewCell * { return new AlbumCell(id); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(root->rect());
    if (NavigationController *nav = navigationController())
        configureNavigationBarBackgroundColor(nav->navigationBar(), Qt::white);

    QPointer<PyxoAlbumPickerController> self(this);
    // Queued so the loading title is set after viewDidLoad returns.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                setCustomTitle(self, QStringLiteral("加载中..."), Qt::white);
        },
        Qt::QueuedConnection);
    setRightBackButtontile(this, QStringLiteral("取消"), Qt::black);

    // Empty until enumeration runs, so the first table pass shows no rows.
    m_assetGroups.clear();
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->enumerateGroups();
        },
        Qt::QueuedConnection);
}

void PyxoAlbumPickerController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void PyxoAlbumPickerController::enumerateGroups()
{
    PhotoLibrary::Error error;
    const QList<PhotoLibrary::Group> groups = PhotoLibrary::groups(&error);
    if (error.isError()) {
        // On error m_assetGroups keeps its previous contents and the table is not reloaded.
        enumerationFailed(error);
        return;
    }
    m_assetGroups.clear();
    for (const PhotoLibrary::Group &group : groups) {
        // Emptiness is judged on the unfiltered count, so an album with no matching assets still
        // appears with a count of 0; selecting it does nothing.
        if (group.numberOfAssets() < 1)
            continue;
        // Matched case-insensitively; if several groups match, the last one ends up first.
        const bool cameraRoll = group.type == PhotoLibrary::GroupSavedPhotos
                                && group.name.toLower() == QLatin1String("camera roll");
        if (cameraRoll)
            m_assetGroups.prepend(group);
        else
            m_assetGroups.append(group);
    }
    reloadTableView();
}

void PyxoAlbumPickerController::enumerationFailed(const PhotoLibrary::Error &error)
{
    QString message;
    // A denied authorization gets the permission message; any other failure gets a generic one and
    // logs the error's description and suggestion.
    if (PhotoLibrary::authorizationStatus() == PhotoLibrary::AuthorizationStatus::Denied) {
        message = QStringLiteral("请为晨帆广场开放相册权限，前往：设置-隐私-照片-晨帆广场（开启）");
    } else {
        message = QStringLiteral("打开相机出错，请重试或前往设置-隐私-照片-晨帆广场检查相机权限");
        qCInfo(lcComponents).noquote() << QStringLiteral("----%1").arg(
            QStringLiteral("相册错误: %1 - %2").arg(error.localizedDescription, error.localizedRecoverySuggestion));
    }
    (new CustomAlertView(QStringLiteral("无法启动相册"), message, nullptr, QStringLiteral("知道了"), {}))->show();
    // Clears the loading title.
    setCustomTitle(this, QString());
    qCInfo(lcComponents).noquote() << QStringLiteral("A problem occured %1").arg(error.localizedDescription);
}

void PyxoAlbumPickerController::reloadTableView()
{
    if (m_tableView)
        m_tableView->reloadData();
    QPointer<PyxoAlbumPickerController> self(this);
    // Queued so the album title replaces the loading one after the reload.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                setCustomTitle(self, QStringLiteral("照片流"), Qt::black);
        },
        Qt::QueuedConnection);
}

void PyxoAlbumPickerController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    NotificationCenter::defaultCenter().addObserver(this, QLatin1String(PhotoLibrary::ChangedNotification),
                                                    [this](const Notification &) { enumerateGroups(); });
    PhotoLibrary::sharedLibrary().startWatching();
    if (m_tableView)
        m_tableView->reloadData();
}

void PyxoAlbumPickerController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter().removeObserver(this, QLatin1String(PhotoLibrary::ChangedNotification));
}

void PyxoAlbumPickerController::rightbarButtonItemOnclick(QObject *)
{
    if (m_parent)
        m_parent->cancelImagePicker();
}

qint64 PyxoAlbumPickerController::numberOfRowsInSection(TableView *, qint64)
{
    return m_assetGroups.size();
}

TableViewCell *PyxoAlbumPickerController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<AlbumCell *>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    const PhotoLibrary::Group &group = m_assetGroups.at(indexPath.row);
    const QString text = QStringLiteral("%1 (%2)").arg(group.name).arg(group.numberOfAssets(assetsFilter()));
    cell->fill(text, ImageCircle::scaleToSize(PhotoLibrary::posterImage(group), QSizeF(78, 78)));
    return cell;
}

double PyxoAlbumPickerController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void PyxoAlbumPickerController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath);
    // Rows may change under a re-enumeration, so an index past the list is ignored.
    if (indexPath.row >= m_assetGroups.size())
        return;
    // Copied so the group handed to the picker outlives later changes to m_assetGroups.
    const PhotoLibrary::Group group = m_assetGroups.at(indexPath.row);
    if (group.numberOfAssets(assetsFilter()) < 1)
        return;
    if (NavigationController *nav = navigationController())
        nav->pushViewController(new PyxoAssetTablePicker(this, group, assetsFilter()), true);
}

void PyxoAlbumPickerController::selectedAssets(const QList<QImage> &images)
{
    if (m_parent)
        m_parent->selectedAssets(images);
}

bool PyxoAlbumPickerController::shouldSelectAsset(PyxoAsset *asset, quint64 previousCount)
{
    // Without a parent every selection and deselection is allowed.
    return m_parent ? m_parent->shouldSelectAsset(asset, previousCount) : true;
}

bool PyxoAlbumPickerController::shouldDeselectAsset(PyxoAsset *asset, quint64 previousCount)
{
    return m_parent ? m_parent->shouldDeselectAsset(asset, previousCount) : true;
}
