#pragma once

#include "PBPhotoCollectionViewCell.h"
#include "platform/PagingView.h"
#include "platform/ViewController.h"

#include <QPointer>
#include <QStringList>

class QLabel;

// Server images full screen, a page each, with a page counter; a single tap closes it.
// Each page is 20 points wider than the screen, so a gap passes between two pictures.
//
//     auto *browser = new PBPhotoBrowserVC;
//     browser->setImagePaths(paths, tappedIndex);
//     browser->setModalTransitionStyle(ViewController::ModalTransitionStyle::CrossDissolve);
//     presentViewController(browser, true);
class PBPhotoBrowserVC final : public ViewController,
                               public PagingViewDataSource,
                               public PBPhotoCollectionViewCellDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PBPhotoBrowserVC)
public:
    explicit PBPhotoBrowserVC(QObject *parent = nullptr);
    ~PBPhotoBrowserVC() override;

    // A page outside the list shows the first page.
    void setImagePaths(const QStringList &imagePaths, int currentPage);

    QStringList imagePathsArray() const { return m_imagePathsArray; }
    int currentPage() const { return m_currentPage; }
    PagingView *photoBrowserCollectionView();
    QLabel *pageNumberLabel();

    void viewDidLoad() override;

    qint64 numberOfPagesInPagingView(PagingView *pagingView) override;
    CollectionViewCell *cellForPageAtIndex(PagingView *pagingView, qint64 page) override;
    void dismissPreviewVC() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scrollViewDidScroll();
    void updatePageNumber();
    double pageWidth() const;

    QStringList m_imagePathsArray;
    int m_currentPage = 0;
    QPointer<PagingView> m_photoBrowserCollectionView;
    QPointer<QLabel> m_pageNumberLabel;
    bool m_dismissing = false;
};
