/*
 * Shows one image path, fitted, and turns the tap reports from the pager into a delayed single
 * tap. singleTapRecognized starts a timer lasting the double-click interval, doubleTapRecognized
 * stops it, and only a timer that runs out tells the delegate to dismiss.
 */
#include "PBPhotoCollectionViewCell.h"

#include "ScaledImageView.h"
#include "extensions/ImageViewCache.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QTimer>

PBPhotoCollectionViewCell::PBPhotoCollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : CollectionViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("PBPhotoCollectionViewCell"));
    m_previewImageView = new ScaledImageView(contentView());
    m_previewImageView->setObjectName(QStringLiteral("previewImageView"));
    m_previewImageView->setContentMode(ScaledImageView::ContentMode::AspectFit);
    // Sized to the screen, not the page, so the 20-point gap to its right stays empty.
    m_previewImageView->setGeometry(Screen::mainScreen()->bounds());
    // The pager takes the touches and reports them for this page.
    m_previewImageView->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_singleTapWait = new QTimer(this);
    m_singleTapWait->setSingleShot(true);
    connect(m_singleTapWait, &QTimer::timeout, this, &PBPhotoCollectionViewCell::singleTapConfirmed);
}

PBPhotoCollectionViewCell::~PBPhotoCollectionViewCell() = default;

void PBPhotoCollectionViewCell::setImagePath(const QString &imagePath)
{
    // The placeholder image shows while the path loads.
    ImageViewCache::imageCache(m_previewImageView, imagePath, QStringLiteral("conversation_default"));
    m_imagePath = imagePath;
}

void PBPhotoCollectionViewCell::singleTapRecognized()
{
    // A second single tap restarts the timer, which pushes the deadline back.
    m_singleTapWait->start(QApplication::doubleClickInterval());
}

void PBPhotoCollectionViewCell::doubleTapRecognized()
{
    m_singleTapWait->stop();
}

bool PBPhotoCollectionViewCell::isSingleTapPending() const
{
    return m_singleTapWait->isActive();
}

void PBPhotoCollectionViewCell::singleTapConfirmed()
{
    // The delegate is kept as a QObject; if it has been deleted or does not implement the delegate
    // interface, the tap is dropped.
    if (auto *d = dynamic_cast<PBPhotoCollectionViewCellDelegate *>(m_delegate.data()))
        d->dismissPreviewVC();
}

void PBPhotoCollectionViewCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    // Stops a pending tap, so a reused cell cannot dismiss the browser for a tap on its previous
    // page.
    m_singleTapWait->stop();
}
