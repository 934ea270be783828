/*
 * Declares the picker's first screen, the album list. It is the table's data source and delegate,
 * and the grid's PyxoAssetSelectionDelegate. The grid passes selection requests and finished
 * images up through it to the owning PyxoImagePickerController. The photo library, the media-type
 * filter and the album list are kept here. A grid is opened with a group from this list and the
 * filter from assetsFilter.
 */
#pragma once

#include "PyxoAssetSelectionDelegate.h"
#include "platform/PhotoLibrary.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QPointer>
#include <QStringList>

class PyxoImagePickerController;

// The picker's first screen: the albums that hold photos, the camera roll first; a
// tap opens the album's grid. "取消" reports a cancel to the picker.
class PyxoAlbumPickerController final : public ViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate,
                                        public PyxoAssetSelectionDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PyxoAlbumPickerController)
public:
    // A fixed row height for this table, which takes no account of screen width.
    static constexpr double kRowHeight = 95;

    explicit PyxoAlbumPickerController(QObject *parent = nullptr);
    ~PyxoAlbumPickerController() override;

    // The pointer is held as a QPointer, so this returns null once the picker has been destroyed.
    PyxoImagePickerController *parent() const;
    void setParent(PyxoImagePickerController *parent);
    QList<PhotoLibrary::Group> assetGroups() const { return m_assetGroups; }
    QStringList mediaTypes() const { return m_mediaTypes; }
    void setMediaTypes(const QStringList &mediaTypes) { m_mediaTypes = mediaTypes; }
    // Dereferences m_library without a check, so a library must be set before this is called.
    PhotoLibrary &library() const { return *m_library; }
    TableView *tableView() const { return m_tableView; }

    // The media types as an asset filter.
    PhotoLibrary::Filter assetsFilter() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void rightbarButtonItemOnclick(QObject *sender) override;

    void reloadTableView();

    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // The grid calls this with the images made from its chosen photos, after any ordering by tap.
    void selectedAssets(const QList<QImage> &images) override;
    // previousCount is the number of photos already selected in the grid, not counting this one.
    bool shouldSelectAsset(PyxoAsset *asset, quint64 previousCount) override;
    bool shouldDeselectAsset(PyxoAsset *asset, quint64 previousCount) override;

protected:
    void viewDidLayoutSubviews() override;

private:
    void enumerateGroups();
    void enumerationFailed(const PhotoLibrary::Error &error);

    QPointer<PyxoImagePickerController> m_parent;
    QList<PhotoLibrary::Group> m_assetGroups;
    QStringList m_mediaTypes;
    // Not owned here, as far as this class shows; it starts null.
    PhotoLibrary *m_library = nullptr;
    QPointer<TableView> m_tableView;
};
