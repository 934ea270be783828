/*
 * Shows a list of image paths one per page in a paging view, with a page counter over it. The
 * controller is the pager's data source and each cell's delegate. Cells are dequeued and given
 * their path, the pager's tap signals go to the cell on the tapped page, and a confirmed single
 * tap on a cell calls dismissPreviewVC. Scrolling updates m_currentPage and the counter;
 * setImagePaths changes nothing unless the list is non-empty.
 */
#include "PBPhotoBrowserVC.h"

#include "extensions/KXString.h"
#include "platform/Label.h"
#include "platform/Screen.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>

PBPhotoBrowserVC::PBPhotoBrowserVC(QObject *parent) : ViewController(parent) {}

PBPhotoBrowserVC::~PBPhotoBrowserVC() = default;

double PBPhotoBrowserVC::pageWidth() const
{
    // Screen width plus a 20-point gap, used both as the pager's width and as its page width, so
    // the pager reaches 20 points past the right edge.
    return Screen::mainScreen()->width() + 20;
}

void PBPhotoBrowserVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();
    root->setAutoFillBackground(true);
    QPalette p = root->palette();
    p.setColor(QPalette::Window, Qt::white);
    root->setPalette(p);
    photoBrowserCollectionView()->setParent(root);
    photoBrowserCollectionView()->show();
    pageNumberLabel()->setParent(root);
    pageNumberLabel()->setGeometry(0, 20, Screen::mainScreen()->width(), 30);
    pageNumberLabel()->show();
    // Raised so the counter stays above the pager.
    pageNumberLabel()->raise();
}

PagingView *PBPhotoBrowserVC::photoBrowserCollectionView()
{
    if (!m_photoBrowserCollectionView) {
        auto *pager = new PagingView;
        pager->setObjectName(QStringLiteral("photoBrowserCollectionView"));
        const QSize screen = Screen::mainScreen()->size();
        pager->setGeometry(0, 0, int(pageWidth()), screen.height());
        pager->setPageWidth(pageWidth());
        pager->setAutoFillBackground(true);
        QPalette p = pager->palette();
        p.setColor(QPalette::Window, Qt::black);
        pager->setPalette(p);
        pager->registerClass<PBPhotoCollectionViewCell>(QLatin1String(PBPhotoCollectionViewCell::kReuseIdentifier));
        pager->setDataSource(this);
        connect(pager, &PagingView::didScroll, this, &PBPhotoBrowserVC::scrollViewDidScroll);
        connect(pager, &PagingView::didTapPage, this, [this](qint64 page) {
            // A page with no cell, or with a cell that is not a photo cell, ignores the tap.
            if (auto *cell = qobject_cast<PBPhotoCollectionViewCell *>(m_photoBrowserCollectionView->cellForPage(page)))
                cell->singleTapRecognized();
        });
        connect(pager, &PagingView::didDoubleTapPage, this, [this](qint64 page) {
            if (auto *cell = qobject_cast<PBPhotoCollectionViewCell *>(m_photoBrowserCollectionView->cellForPage(page)))
                cell->doubleTapRecognized();
        });
        // Lets eventFilter see releases on the pager, so it can close the browser when the list is
        // empty.
        pager->installEventFilter(this);
        m_photoBrowserCollectionView = pager;
    }
    return m_photoBrowserCollectionView;
}

QLabel *PBPhotoBrowserVC::pageNumberLabel()
{
    if (!m_pageNumberLabel) {
        auto *label = new Label;
        label->setObjectName(QStringLiteral("pageNumberLabel"));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        QFont font = KXString::systemFontOfSize(18);
        font.setBold(true);
        label->setFont(font);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pageNumberLabel = label;
    }
    return m_pageNumberLabel;
}

void PBPhotoBrowserVC::setImagePaths(const QStringList &imagePaths, int currentPage)
{
    // An empty list keeps the earlier paths, page and counter.
    if (imagePaths.isEmpty())
        return;
    m_imagePathsArray = imagePaths;
    const bool inList = currentPage >= 0 && currentPage < imagePaths.size();
    // Example: with 3 paths, page 5 or page -1 becomes page 0.
    m_currentPage = inList ? currentPage : 0;
    updatePageNumber();
    PagingView *pager = photoBrowserCollectionView();
    pager->reloadData();
    // Page 0 only resets the offset; any other page is jumped to without animation.
    if (m_currentPage > 0)
        pager->scrollToPage(m_currentPage, false);
    else
        pager->setContentOffset(0);
}

void PBPhotoBrowserVC::updatePageNumber()
{
    pageNumberLabel()->setText(QStringLiteral("%1/%2").arg(m_currentPage + 1).arg(m_imagePathsArray.size()));
}

void PBPhotoBrowserVC::scrollViewDidScroll()
{
    if (m_imagePathsArray.isEmpty())
        return;
    const double offset = m_photoBrowserCollectionView->contentOffset();
    // Rounds to the nearest page: with a 395-point page, offset 600 gives 1.52 + 0.5 = 2.02, which
    // floors to page 2.
    const int page = int(std::floor(offset / pageWidth() + 0.5));
    // Clamped for overscroll past either end of the list.
    m_currentPage = qBound(0, page, int(m_imagePathsArray.size()) - 1);
    updatePageNumber();
}

qint64 PBPhotoBrowserVC::numberOfPagesInPagingView(PagingView *)
{
    return m_imagePathsArray.size();
}

CollectionViewCell *PBPhotoBrowserVC::cellForPageAtIndex(PagingView *pagingView, qint64 page)
{
    auto *cell = qobject_cast<PBPhotoCollectionViewCell *>(pagingView->dequeueReusableCellWithReuseIdentifier(
        QLatin1String(PBPhotoCollectionViewCell::kReuseIdentifier), page));
    // The dequeued cell may not be a photo cell; the pager then gets null.
    if (!cell)
        return nullptr;
    // value gives an empty path for a page outside the list.
    cell->setImagePath(m_imagePathsArray.value(page));
    // Set as delegate so that a confirmed single tap on this cell reaches dismissPreviewVC.
    cell->setDelegate(this);
    return cell;
}

void PBPhotoBrowserVC::dismissPreviewVC()
{
    // The flag is never cleared, so each controller asks to be dismissed at most once, however
    // many taps come in.
    if (m_dismissing)
        return;
    m_dismissing = true;
    dismissViewControllerAnimated(true);
}

bool PBPhotoBrowserVC::eventFilter(QObject *watched, QEvent *event)
{
    // With no page there is nothing to tap: a tap anywhere closes the browser.
    if (watched == m_photoBrowserCollectionView && event->type() == QEvent::MouseButtonRelease
        && m_photoBrowserCollectionView->numberOfPages() == 0)
        dismissPreviewVC();
    // The event always goes on to the base filter, even after a dismissal.
    return ViewController::eventFilter(watched, event);
}
