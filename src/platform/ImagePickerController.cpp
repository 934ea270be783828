/*
 * Runs a one-photo picker as a navigation stack: an album list is the root screen, choosing an
 * album pushes a grid of its photos, and choosing a photo calls pickPhoto on the picker found
 * through the screen's navigation controller. pickPhoto reads the photo at a bounded size, crops
 * it to its centred square when editing is on, and tells the delegate. m_reported is the shared
 * one-shot flag: after a pick or a cancel, later picks, cancels and unavailability alerts are
 * ignored. When the source is unavailable, the picker declines to be shown, shows an alert,
 * reports a cancel on the next event-loop turn and deletes itself if nobody presented it.
 */
#include "ImagePickerController.h"

#include "AlertView.h"
#include "CollectionView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "TableView.h"
#include "UiLogging.h"

#include <QLabel>
#include <QTimer>

// Empty defaults let a delegate override only the callback it needs.
void ImagePickerControllerDelegate::imagePickerController(ImagePickerController *, const QImage &, const QVariantMap &)
{
}
void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController *) {}

namespace {

const QString kAlbumCell = QStringLiteral("album");
const QString kPhotoCell = QStringLiteral("photo");

// Null when the screen's navigation controller is not a picker, so every caller checks the result.
ImagePickerController *pickerOf(ViewController *screen)
{
    return qobject_cast<ImagePickerController *>(screen->navigationController());
}

void addCancelItem(ViewController *screen)
{
    // The bar button can outlive its screen; the QPointer reads null once the screen is deleted,
    // so a late tap touches nothing freed.
    QPointer<ViewController> guard(screen);
    screen->navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("取消"), [guard] {
        if (guard)
            if (ImagePickerController *picker = pickerOf(guard))
                picker->cancel();
    }));
}

class PhotoCell final : public CollectionViewCell
{
public:
    explicit PhotoCell(const QString &identifier) : CollectionViewCell(identifier)
    {
        m_image = new Label(contentView());
        m_image->setScaledContents(true);
        // Taps pass through the label to the cell, so the collection view still gets the
        // selection.
        m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void fill(const QImage &image)
    {
        // A null thumbnail clears the pixmap, so a reused cell shows no earlier photo.
        m_image->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
        m_image->setGeometry(contentView()->rect());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        CollectionViewCell::resizeEvent(event);
        m_image->setGeometry(contentView()->rect());
    }

private:
    QLabel *m_image;
};

// The photos of one album, four a row.
class PhotoGridScreen final : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    explicit PhotoGridScreen(const PhotoLibrary::Group &group) : m_group(group) { setTitle(group.name); }

    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        m_grid = new CollectionView(view());
        m_grid->setObjectName(QStringLiteral("photoGrid"));
        // A collection view is black unless told otherwise; the grid reads as the album list does.
        m_grid->setBackgroundColor(Qt::white);
        // The 20 is the two 4-point insets plus three 4-point gaps between four items; a screen
        // 320 wide gives (320 - 20) / 4 = 75 per side.
        const double side = (Screen::mainScreen()->width() - 20) / 4.0;
        m_grid->setItemSize(QSizeF(side, side));
        m_grid->setMinimumInteritemSpacing(4);
        m_grid->setMinimumLineSpacing(4);
        m_grid->setSectionInset(QMarginsF(4, 4, 4, 4));
        m_grid->registerFactory(kPhotoCell, [](const QString &id) -> CollectionViewCell * { return new PhotoCell(id); });
        m_grid->setDataSource(this);
        m_grid->setDelegate(this);
        m_grid->setGeometry(view()->rect());
        addCancelItem(this);
    }
    qint64 numberOfItemsInSection(CollectionView *, qint64) override { return m_group.assetPaths.size(); }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *grid, const IndexPath &indexPath) override
    {
        auto *cell = static_cast<PhotoCell *>(grid->dequeueReusableCellWithReuseIdentifier(kPhotoCell, indexPath));
        // value() gives an empty path for an index out of range instead of failing.
        if (cell)
            cell->fill(PhotoLibrary::thumbnail(m_group.assetPaths.value(indexPath.item())));
        return cell;
    }
    void didSelectItemAtIndexPath(CollectionView *grid, const IndexPath &indexPath) override
    {
        grid->deselectItemAtIndexPath(indexPath);
        // Outside a picker the selection is cleared and nothing is picked.
        if (ImagePickerController *picker = pickerOf(this))
            picker->pickPhoto(m_group.assetPaths.value(indexPath.item()));
    }

protected:
    void viewDidLayoutSubviews() override
    {
        ViewController::viewDidLayoutSubviews();
        // The grid is created in viewDidLoad, so a layout pass before that has nothing to resize.
        if (m_grid)
            m_grid->setGeometry(view()->rect());
    }

private:
    PhotoLibrary::Group m_group;
    CollectionView *m_grid = nullptr;
};

// The albums that hold photos.
class AlbumListScreen final : public ViewController, public TableViewDataSource, public TableViewDelegate
{
public:
    AlbumListScreen() { setTitle(QStringLiteral("照片")); }

    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        m_table = new TableView(TableView::Style::Plain, view());
        m_table->setObjectName(QStringLiteral("albumList"));
        m_table->setRowHeight(60);
        m_table->registerClass<TableViewCell>(kAlbumCell);
        m_table->setDataSource(this);
        m_table->setDelegate(this);
        m_table->setGeometry(view()->rect());
        addCancelItem(this);
    }
    void viewWillAppear(bool animated) override
    {
        ViewController::viewWillAppear(animated);
        // Rebuilt on each appearance, so a return from a grid shows the library as it is now;
        // empty albums are dropped, which keeps row n equal to m_groups[n].
        m_groups.clear();
        for (const PhotoLibrary::Group &group : PhotoLibrary::groups()) {
            if (!group.assetPaths.isEmpty())
                m_groups.append(group);
        }
        m_table->reloadData();
    }
    qint64 numberOfRowsInSection(TableView *, qint64) override { return m_groups.size(); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override
    {
        TableViewCell *cell = table->dequeueReusableCellWithIdentifier(kAlbumCell, indexPath);
        // at() holds because the row count is m_groups.size().
        const PhotoLibrary::Group &group = m_groups.at(indexPath.row);
        cell->textLabel()->setText(QStringLiteral("%1 (%2)").arg(group.name).arg(group.numberOfAssets()));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override
    {
        table->deselectRowAtIndexPath(indexPath);
        if (NavigationController *nav = navigationController())
            nav->pushViewController(new PhotoGridScreen(m_groups.value(indexPath.row)), true);
    }

protected:
    void viewDidLayoutSubviews() override
    {
        ViewController::viewDidLayoutSubviews();
        if (m_table)
            m_table->setGeometry(view()->rect());
    }

private:
    QList<PhotoLibrary::Group> m_groups;
    TableView *m_table = nullptr;
};

} // namespace

// The album list is the root, and because the picker itself is the navigation controller, pickerOf
// finds it from every pushed screen.
ImagePickerController::ImagePickerController(QObject *parent) : NavigationController(new AlbumListScreen, parent)
{
    setObjectName(QStringLiteral("imagePicker"));
}

ImagePickerController::~ImagePickerController() = default;

void ImagePickerController::setPickerSourceType(PhotoLibrary::SourceType sourceType)
{
    m_sourceType = sourceType;
}

bool ImagePickerController::shouldBePresented()
{
    // An available source is shown as usual; otherwise the alert and the queued cancel are set off
    // and presentation is refused.
    if (PhotoLibrary::isSourceTypeAvailable(m_sourceType))
        return true;
    reportSourceUnavailable();
    // Never shown, so nobody dismisses it: it goes once it has told its delegate.
    QPointer<ImagePickerController> self(this);
    QTimer::singleShot(0, this, [self] {
        // If it was presented after all, its lifetime belongs to whoever dismisses it, so it is
        // deleted only when not presented.
        if (self && !self->presentingViewController())
            self->deleteLater();
    });
    return false;
}

void ImagePickerController::viewDidAppear(bool animated)
{
    NavigationController::viewDidAppear(animated);
    // Checked again once shown, for a picker that reached the screen while its source is
    // unavailable.
    if (!PhotoLibrary::isSourceTypeAvailable(m_sourceType))
        reportSourceUnavailable();
}

void ImagePickerController::reportSourceUnavailable()
{
    // Once the delegate has heard a pick or a cancel, no alert is shown.
    if (m_reported)
        return;
    qCInfo(lcPlatformUi) << "image picker: the source" << int(m_sourceType) << "is not available";
    (new AlertView(QString::fromUtf8(kCameraUnavailableTitle), QString::fromUtf8(kCameraUnavailableMessage),
                   {QString::fromUtf8(kDismissTitle)}))
        ->show();
    // The delegate hears of the cancel after the caller's present call has returned.
    QPointer<ImagePickerController> self(this);
    // The cancel runs through cancel(), so a pick made before the timer fires wins and the cancel
    // is dropped.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->cancel();
    });
}

void ImagePickerController::pickPhoto(const QString &assetPath)
{
    // A second tap after a reported pick does nothing.
    if (m_reported)
        return;
    const QImage original = PhotoLibrary::imageWithMaxPixelSize(assetPath, kMaxPixelSize);
    // An unreadable photo leaves the picker open and m_reported false, so the member can pick
    // another or cancel.
    if (original.isNull()) {
        qCInfo(lcPlatformUi) << "image picker: the photo cannot be read";
        return;
    }
    QVariantMap info{{QStringLiteral("originalImage"), original}};
    QImage picked = original;
    if (m_allowsEditing) {
        // For 3000×2000 the side is 2000; centring on (1499, 999) puts the crop at x 500, y 0,
        // 2000×2000, and that rect goes to the delegate as cropRect.
        const int side = qMin(original.width(), original.height());
        QRect crop(0, 0, side, side);
        crop.moveCenter(original.rect().center());
        picked = original.copy(crop);
        info.insert(QStringLiteral("cropRect"), crop);
    }
    // Set before the delegate runs, so a delegate that calls cancel or triggers another pick from
    // inside the callback causes no second report.
    m_reported = true;
    if (ImagePickerControllerDelegate *d = delegate())
        d->imagePickerController(this, picked, info);
}

void ImagePickerController::cancel()
{
    // Each path to the delegate passes this flag, so it hears exactly one of a pick or a cancel.
    if (m_reported)
        return;
    m_reported = true;
    if (ImagePickerControllerDelegate *d = delegate())
        d->imagePickerControllerDidCancel(this);
}
