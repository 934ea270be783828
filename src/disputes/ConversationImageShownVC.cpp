/*
 * Shows one chat photo full screen on black. The photo is either the image passed in or one loaded
 * from its address through the image cache, with the chat photo placeholder shown until it
 * arrives. The image view is built lazily and held weakly. viewDidLoad parents the image view to
 * the root view and makes this controller the event filter of both, so a press and then a release
 * on either one dismisses the screen.
 */
#include "ConversationImageShownVC.h"

#include "TirnWebPhotoMediaItem.h"

#include "extensions/ImageViewCache.h"
#include "platform/Screen.h"
#include "ui/ScaledImageView.h"

#include <QEvent>
#include <QMouseEvent>

ConversationImageShownVC::ConversationImageShownVC(const QImage &image, QObject *parent)
    : ViewController(parent)
    , m_theImage(image)
{
}

ConversationImageShownVC::ConversationImageShownVC(const QString &imageUrl, QObject *parent)
    : ViewController(parent)
    , m_theImageUrl(imageUrl)
{
}

ConversationImageShownVC::~ConversationImageShownVC() = default;

ScaledImageView *ConversationImageShownVC::theImageView()
{
    // The view is built on the first call only. The QPointer turns null if the view is destroyed,
    // and the next call then builds a new one.
    if (!m_theImageView) {
        auto *imageView = new ScaledImageView;
        imageView->setObjectName(QStringLiteral("theImageView"));
        const QSize screen = Screen::mainScreen()->size();
        imageView->setGeometry(0, 0, screen.width(), screen.height());
        imageView->setBackgroundColor(Qt::black);
        imageView->setContentMode(ScaledImageView::ContentMode::AspectFit);
        m_theImageView = imageView;
    }
    return m_theImageView;
}

void ConversationImageShownVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget *root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Qt::black);
    root->setPalette(palette);
    ScaledImageView *imageView = theImageView();
    imageView->setParent(root);
    imageView->show();
    // An image in memory takes priority; the address is used only when the image is null.
    if (!m_theImage.isNull())
        imageView->setImage(m_theImage);
    else
        ImageViewCache::imageCache(imageView, m_theImageUrl, QLatin1String(TirnWebPhotoMediaItem::kPlaceholderName));
    // Both views are watched because the image view spans the whole screen, so most presses land
    // on it rather than on the root.
    root->installEventFilter(this);
    imageView->installEventFilter(this);
}

bool ConversationImageShownVC::eventFilter(QObject *watched, QEvent *event)
{
    const bool own = watched == viewIfLoaded() || watched == m_theImageView;
    if (own && event->type() == QEvent::MouseButtonPress)
        return true; // taken here, so the release comes back here too
    if (own && event->type() == QEvent::MouseButtonRelease) {
        // m_closing stops a second release, such as one from a quick double tap, from asking for a
        // second dismissal.
        if (!m_closing) {
            m_closing = true;
            dismissViewControllerAnimated(true);
        }
        return true;
    }
    return ViewController::eventFilter(watched, event);
}
