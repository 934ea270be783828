/*
 * Declares the grid screen for one album. It keeps the album, the media filter and the PyxoAsset
 * objects it owns, along with the loading and processing flags that gate the buttons, taps and
 * spinner. It also holds the last tap position and a load counter that lets only the newest
 * background load fill the grid.
 */
#pragma once

#include "PyxoAssetDelegate.h"
#include "platform/PhotoLibrary.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPointer>

class ActivityIndicatorView;
class PyxoAlbumPickerController;
class PyxoAsset;
class QLabel;

// The grid of one album: four photos a row, tapped in order up to the picker's limit;
// "确定" makes the chosen photos into images (longer side at most 1080 pixels, off the
// main thread) and hands them up to the picker. Leaving by the back button drops the
// selection.
class PyxoAssetTablePicker final : public ViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate,
                                   public PyxoAssetDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PyxoAssetTablePicker)
public:
    PyxoAssetTablePicker(PyxoAlbumPickerController *parent, const PhotoLibrary::Group &assetGroup,
                         PhotoLibrary::Filter filter);
    ~PyxoAssetTablePicker() override;

    // The longer-side limit passed to PhotoLibrary::imageWithMaxPixelSize for each chosen photo.
    static constexpr int kMaxPixelSize = 1080;

    PyxoAlbumPickerController *parent() const;
    PhotoLibrary::Group assetGroup() const { return m_assetGroup; }
    QList<PyxoAsset *> pyxoAssets() const { return m_pyxoAssets; }
    int columns() const { return m_columns; }
    // viewDidLoad and viewWillAppear both reset the column count to 4, and numberOfRowsInSection
    // replaces a value below 1 with 4.
    void setColumns(int columns) { m_columns = columns; }
    TableView *tableView() const { return m_tableView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    ActivityIndicatorView *spinner() const { return m_spinner; }
    bool isLoading() const { return m_loading; }
    bool isProcessing() const { return m_processing; }

    void preparePhotos();
    void doneAction();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftbarButtonItemOnclick(QObject *sender) override;
    void rightbarButtonItemOnclick(QObject *sender) override;

    // Table.
    qint64 numberOfRowsInSection(TableView *tableView, qint64 section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    // Photos.
    void assetSelected(PyxoAsset *asset) override;
    bool shouldSelectAsset(PyxoAsset *asset) override;
    void assetDeselected(PyxoAsset *asset) override;
    bool shouldDeselectAsset(PyxoAsset *asset) override;

    static double rowHeight();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void viewDidLayoutSubviews() override;

private:
    void photosLoaded(const QStringList &paths);
    void imagesMade(const QList<QImage> &images);
    void setBarButtonsEnabled(bool enabled);
    qint64 rowCount() const;

    // Becomes null if the album controller is destroyed. Done then hands nothing up, and
    // shouldSelectAsset allows every selection.
    QPointer<PyxoAlbumPickerController> m_parent;
    PhotoLibrary::Group m_assetGroup;
    PhotoLibrary::Filter m_filter;
    // Owned; deleted on each reload and in the destructor.
    QList<PyxoAsset *> m_pyxoAssets;
    int m_columns = 4;
    QPointer<TableView> m_tableView;
    QPointer<QWidget> m_viewport;
    QLabel *m_titleLabel = nullptr;
    ActivityIndicatorView *m_spinner = nullptr;
    // In viewport coordinates, from the last press or release on the table.
    QPointF m_lastTapPoint;
    // Incremented by preparePhotos; a background result carrying an older value is ignored.
    quint64 m_loadGeneration = 0;
    bool m_loading = false;
    // Set by doneAction. It blocks the back and done buttons and taps, and keeps the spinner
    // running through reloads.
    bool m_processing = false;
};
