/*
 * Shows one image full screen over everything, in three layers made on demand: the image view sits
 * inside a tap-catching control, which sits inside a status-bar-level window.
 * showContentViewAnnimated fades the control in and darkens its background, and a tap calls
 * hideContentViewAnnimated. That fades the control out, and then removeContent deletes the control
 * and the window but keeps the image view, so its last picture stays as the placeholder for the
 * next show. m_showGeneration ties each hide's completion to the show it followed, so a show
 * started during a fade-out is not torn down when that fade ends.
 */
#include "DetailImageShowManager.h"

#include "ScaledImageView.h"
#include "extensions/ImageViewCache.h"
#include "platform/Animation.h"
#include "platform/Images.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The full-screen control: a press and release inside it is a tap.
class ImageContentControl final : public QWidget
{
public:
    // The parent may be null, since theContentControl makes it parentless and
    // showContentViewAnnimated later moves it into the window.
    ImageContentControl(QWidget *parent, std::function<void()> onTap) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("theContentControl"));
    }
    // Painted over the whole control; the show animation moves it from transparent to half-opaque
    // black.
    QColor background = Qt::transparent;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), background); }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only a left-button press arms a tap; a press with any other button disarms it.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // A release outside the control after a press, such as a drag off its edge, is not a tap.
        const bool tap = m_pressed && rect().contains(event->position().toPoint());
        // Cleared before the callback runs, so each press yields at most one tap.
        m_pressed = false;
        if (tap && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace

DetailImageShowManager::DetailImageShowManager(QObject *parent) : QObject(parent) {}

DetailImageShowManager::~DetailImageShowManager()
{
    // Removes the control and the window, but not the image view, which only the destructor
    // deletes.
    removeContent();
    delete m_theImageView.data();
}

Window *DetailImageShowManager::theKeyWindow()
{
    if (!m_theKeyWindow) {
        // Made again on the first show after each removeContent, which deletes it.
        m_theKeyWindow = new Window(Screen::mainScreen()->bounds());
        m_theKeyWindow->setObjectName(QStringLiteral("theKeyWindow"));
        m_theKeyWindow->setWindowLevel(Window::LevelStatusBar);
    }
    return m_theKeyWindow;
}

QWidget *DetailImageShowManager::theContentControl()
{
    if (!m_theContentControl) {
        // Made parentless; showContentViewAnnimated moves it into the window.
        auto *control = new ImageContentControl(nullptr, [this] { theContentControlDidOnclick(); });
        control->resize(Screen::mainScreen()->size());
        // The one cached image view is moved into each new control and fills it.
        ScaledImageView *image = theImageView();
        image->setParent(control);
        image->setGeometry(control->rect());
        image->show();
        m_theContentControl = control;
    }
    return m_theContentControl;
}

ScaledImageView *DetailImageShowManager::theImageView()
{
    if (!m_theImageView) {
        m_theImageView = new ScaledImageView;
        m_theImageView->setObjectName(QStringLiteral("theImageView"));
        m_theImageView->resize(Screen::mainScreen()->size());
        m_theImageView->setContentMode(ScaledImageView::ContentMode::AspectFit);
        m_theImageView->setBackgroundColor(Qt::black);
        // Mouse events pass through the picture to the control, so tapping the picture itself
        // closes the viewer.
        m_theImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The placeholder is set only when the view is first made; later shows start from the last
        // picture loaded.
        m_theImageView->setImage(Images::named(QStringLiteral("conversation_default")));
    }
    return m_theImageView;
}

void DetailImageShowManager::showDetailImageWithUrl(const QString &path)
{
    ScaledImageView *view = theImageView();
    // The picture now shown stays as the placeholder while the new path loads.
    ImageViewCache::imageCache(view, path, view->image());
    showContentViewAnnimated(true);
}

void DetailImageShowManager::showContentViewAnnimated(bool)
{
    // A show during the hide's fade keeps the viewer: the fade's end must not remove it.
    ++m_showGeneration;
    // Bumping the generation makes any pending hide completion do nothing, and stopping the hide
    // animation keeps it from fading the new show out.
    m_shown = true;
    if (m_hideAnimation)
        m_hideAnimation->stop();
    Window *window = theKeyWindow();
    auto *control = static_cast<ImageContentControl *>(theContentControl());
    control->setParent(window);
    control->setGeometry(window->rect());
    // A fresh effect each show restarts the control at opacity 0 and replaces any effect left by
    // an earlier show.
    auto *fade = new QGraphicsOpacityEffect(control);
    fade->setOpacity(0);
    control->setGraphicsEffect(fade);
    control->show();
    control->raise();
    window->makeKeyAndVisible();

    // The control can be deleted by removeContent before the 0.4 s animation ends, so each step
    // checks the guard.
    QPointer<ImageContentControl> guard(control);
    Animation::animate(0.4)
        ->setOpacity(control, 1)
        ->animateValue(control, control->background, QColor(0, 0, 0, 128),
                       [guard](const QVariant &value) {
                           if (!guard)
                               return;
                           guard->background = value.value<QColor>();
                           guard->update();
                       })
        ->start();
}

void DetailImageShowManager::hideContentViewAnnimated(bool animated)
{
    // Without a control there is nothing to fade; removeContent still clears the shown flag and
    // any window.
    if (!animated || !m_theContentControl) {
        removeContent();
        return;
    }
    // Example: a hide at generation 3 followed by a show raises it to 4, so when the fade ends it
    // sees 4 ≠ 3 and leaves the viewer up.
    const quint64 generation = m_showGeneration;
    QPointer<DetailImageShowManager> self(this);
    Animation *fade = Animation::animate(0.2);
    m_hideAnimation = fade;
    fade->setOpacity(m_theContentControl, 0)
        ->setCompletion([self, generation](bool) {
            if (self && self->m_showGeneration == generation)
                self->removeContent();
        })
        ->start();
}

void DetailImageShowManager::theContentControlDidOnclick()
{
    hideContentViewAnnimated(true);
}

void DetailImageShowManager::removeContent()
{
    m_shown = false;
    // The image view stays for the next showing; the window and the control go.
    if (m_theImageView) {
        // Unparented so deleting the control does not delete the image view with it.
        m_theImageView->hide();
        m_theImageView->setParent(nullptr);
    }
    if (m_theContentControl) {
        m_theContentControl->hide();
        m_theContentControl->deleteLater();
        m_theContentControl = nullptr;
    }
    if (m_theKeyWindow) {
        // The window gives up key status and is hidden at once, although its deletion is deferred.
        m_theKeyWindow->resignKeyWindow();
        m_theKeyWindow->setVisible(false);
        m_theKeyWindow->deleteLater();
        m_theKeyWindow = nullptr;
    }
}
