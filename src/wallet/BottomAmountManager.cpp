/*
 * Keeps one dimmed cover over the main screen for an amount sheet and moves the subclass's bar
 * with the keyboard. The constructor subscribes to three keyboard notifications, and their
 * handlers act only while m_shown is set and the bar sits in the cover. A subclass places its bar
 * with placeToolBar, then calls presentContentControl, then beginEditing, so the keyboard's show
 * notification finds everything in place. Closing runs through hideContentViewAnnimated, which
 * clears m_shown first and drops the cover at once or after a fade. dropContentControl takes the
 * sheet's views out before the cover is deleted, so they outlive it.
 */
#include "BottomAmountManager.h"

#include "AmountToolBar.h"
#include "ApplicationSheetStyle.h"

#include "platform/Animation.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardManager.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>

using namespace ApplicationSheetStyle;

namespace {

// The dimmed cover: takes every touch; a touch that ends inside it is a tap.
class ContentControl final : public QWidget
{
public:
    ContentControl(QWidget *parent, std::function<void()> tapped)
        : QWidget(parent)
        , m_tapped(std::move(tapped))
    {
        setObjectName(QStringLiteral("theContentControl"));
        // Without this, mouse events the cover does not accept would travel on to the host window
        // behind it.
        setAttribute(Qt::WA_NoMousePropagation);
    }
    // Painted over the whole cover on every paint; presentContentControl animates it from
    // transparent to kCoverDim.
    QColor background = Qt::transparent;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), background); }
    // The press is accepted so that the matching release is delivered to the cover as well.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // Only a left-button release that stays inside the cover counts as a tap; dragging out
        // before releasing cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

// Hides the view and unparents it without deleting it, so it survives the cover; null is ignored.
void takeOut(QWidget *view)
{
    if (!view)
        return;
    view->hide();
    view->setParent(nullptr);
}

} // namespace

// Each notification uses its own duration from the subclass, so the bar moves at the keyboard's
// pace.
BottomAmountManager::BottomAmountManager(KeyboardDurations durations, QObject *parent)
    : QObject(parent)
    , m_durations(durations)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QLatin1String(Keyboard::WillShowNotification), [this](const Notification &n) {
        keyboardWillChange(n.userInfo, m_durations.show);
    });
    center.addObserver(this, QLatin1String(Keyboard::WillChangeFrameNotification), [this](const Notification &n) {
        keyboardWillChange(n.userInfo, m_durations.change);
    });
    center.addObserver(this, QLatin1String(Keyboard::WillHideNotification), [this](const Notification &) {
        keyboardWillHide(m_durations.hide);
    });
}

BottomAmountManager::~BottomAmountManager()
{
    // Stops the notifications first so no keyboard handler runs on an object being destroyed.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The subclass has taken its views out already (tearDown).
    if (m_theContentControl) {
        m_theContentControl->hide();
        m_theContentControl->deleteLater();
    }
}

void BottomAmountManager::tearDown()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // Unanimated, so a showing sheet drops its cover right away. The second drop also removes a
    // cover that is still fading out after m_shown was cleared.
    hideContentViewAnnimated(false);
    dropContentControl();
}

int BottomAmountManager::screenHeight()
{
    return Screen::mainScreen()->height();
}

int BottomAmountManager::screenWidth()
{
    return Screen::mainScreen()->width();
}

QWidget *BottomAmountManager::contentControl()
{
    if (!m_theContentControl) {
        Window *key = Screen::mainScreen()->keyWindow();
        // The cover's parent is the key window, or the main screen when there is no key window; it
        // spans the screen's bounds and stays hidden until presented.
        QWidget *host = key ? static_cast<QWidget *>(key) : Screen::mainScreen();
        auto *control = new ContentControl(host, [this] { theContentControlDidOnTap(); });
        control->setGeometry(Screen::mainScreen()->bounds());
        control->hide();
        m_theContentControl = control;
    }
    return m_theContentControl;
}

void BottomAmountManager::placeToolBar(AmountToolBar *bar)
{
    bar->setParent(contentControl());
    // y = screenHeight puts the bar just below the visible area, so the first keyboard
    // notification slides it up into view.
    bar->setGeometry(0, screenHeight(), screenWidth(), kBarHeight);
    bar->show();
}

void BottomAmountManager::presentContentControl()
{
    // Set first: both keyboard handlers return at once while it is false.
    m_shown = true;
    auto *control = static_cast<ContentControl *>(contentControl());
    // The effect starts at 0 and is animated to 1 over 0.2 s, while the background goes from
    // transparent to kCoverDim.
    auto *fade = new QGraphicsOpacityEffect(control);
    fade->setOpacity(0);
    control->setGraphicsEffect(fade);
    control->show();
    control->raise();

    // The cover can be dropped during the fade, so both callbacks check the guard before touching
    // it.
    QPointer<ContentControl> guard(control);
    Animation::animate(0.2, Animation::Curve::EaseInOut)
        ->setOpacity(control, 1)
        ->animateValue(control, QColor(0, 0, 0, 0), kCoverDim,
                       [guard](const QVariant &value) {
                           if (!guard)
                               return;
                           guard->background = value.value<QColor>();
                           guard->update();
                       })
        ->setCompletion([guard](bool finished) {
            // Text inputs draw best without an effect once the cover is opaque.
            if (guard && finished)
                guard->setGraphicsEffect(nullptr);
        })
        ->start();

    // A tap on the cover must reach the sheet instead of only ending the editing.
    KeyboardManager::sharedManager().setShouldResignOnTouchOutside(false);
}

void BottomAmountManager::beginEditing(AmountToolBar *bar)
{
    // Only the focus changes here; the resulting keyboard notification is what moves the bar.
    bar->theInputTextField()->becomeFirstResponder();
}

void BottomAmountManager::slideTo(QWidget *view, int top, double duration)
{
    Animation::animate(duration)->moveTo(view, QPoint(view->x(), top))->start();
}

void BottomAmountManager::keyboardWillChange(const QVariantMap &userInfo, double duration)
{
    AmountToolBar *bar = currentToolBar();
    // The bar must still be the one in the cover; while the gain sheet's chooser has replaced it,
    // currentToolBar is null and nothing moves.
    if (!m_shown || !bar || !m_theContentControl || bar->parentWidget() != m_theContentControl)
        return;
    // A hardware keyboard's frame lies on the bottom edge whether it is up or not.
    if (!Keyboard::instance().isVisible()) {
        keyboardWillHide(duration);
        return;
    }
    const QRect end = userInfo.value(QLatin1String(Keyboard::FrameEndUserInfoKey)).toRect();
    int keyboardHeight = end.height();
    // The field's strip rides directly on the keyboard, the bar on the strip.
    QWidget *accessory = bar->inputAccessoryView();
    // The strip is attached only when the bar's own field holds focus; otherwise it is taken out
    // and the bar rests directly on the keyboard.
    if (accessory && Keyboard::firstResponder() == bar->theInputTextField()) {
        accessory->setParent(m_theContentControl);
        accessory->setGeometry(0, end.top() - kAccessoryHeight, screenWidth(), kAccessoryHeight);
        accessory->show();
        accessory->raise();
        keyboardHeight += kAccessoryHeight;
    } else {
        hideAccessory();
    }
    // Example: with a screen 800 high, a keyboard frame 300 high whose top is at 500, a strip of
    // 40 and a bar of 50, the strip sits at 460 and the bar at 800 − 340 − 50 = 410.
    slideTo(bar, screenHeight() - keyboardHeight - kBarHeight, duration);
}

void BottomAmountManager::keyboardWillHide(double duration)
{
    // The strip goes even when the handler then returns early.
    hideAccessory();
    AmountToolBar *bar = currentToolBar();
    if (!m_shown || !bar || bar->parentWidget() != m_theContentControl)
        return;
    // Back to y = screenHeight, just below the bottom edge, where placeToolBar put it.
    slideTo(bar, screenHeight(), duration);
}

void BottomAmountManager::hideAccessory()
{
    if (AmountToolBar *bar = currentToolBar()) {
        if (QWidget *accessory = bar->inputAccessoryView())
            takeOut(accessory);
    }
}

void BottomAmountManager::theContentControlDidOnTap()
{
    if (AmountToolBar *bar = currentToolBar())
        bar->theInputTextField()->resignFirstResponder();
    // The field resigns first; hideContentViewAnnimated would resign it too, but only while the
    // sheet is showing.
    hideContentViewAnnimated(true);
}

void BottomAmountManager::hideContentViewAnnimated(bool animated)
{
    if (!m_shown)
        return;
    // Cleared before anything resigns focus, so the keyboard notifications those steps cause leave
    // the bar where it is.
    m_shown = false;
    if (AmountToolBar *bar = currentToolBar())
        bar->theInputTextField()->resignFirstResponder();
    hideAccessory();
    // If the keyboard is still up but no widget holds focus, it is dismissed globally.
    if (Keyboard::instance().isVisible() && !Keyboard::firstResponder())
        Keyboard::resignFirstResponder();
    // Restores the setting that presentContentControl switched off.
    KeyboardManager::sharedManager().setShouldResignOnTouchOutside(true);

    QPointer<QWidget> control = m_theContentControl;
    if (!control)
        return;
    if (!animated) {
        dropContentControl();
        return;
    }
    QPointer<BottomAmountManager> self(this);
    Animation::animate(0.2)
        ->setOpacity(control, 0)
        ->setCompletion([self, control](bool) {
            // A sheet shown again meanwhile keeps its new cover.
            if (self && !self->m_shown && self->m_theContentControl == control)
                self->dropContentControl();
        })
        ->start();
}

void BottomAmountManager::dropContentControl()
{
    QWidget *control = m_theContentControl;
    // Cleared before any view is touched, so a call made during these steps finds no cover.
    m_theContentControl = nullptr;
    if (!control)
        return;
    // Qt deletes children with their parent: the sheet's own views leave first.
    if (AmountToolBar *bar = currentToolBar()) {
        if (bar->parentWidget() == control)
            takeOut(bar);
        if (QWidget *accessory = bar->inputAccessoryView(); accessory && accessory->parentWidget() == control)
            takeOut(accessory);
    }
    // Each listed view is checked; null entries and views placed elsewhere are skipped.
    for (QWidget *view : otherSheetViews()) {
        if (view && view->parentWidget() == control)
            takeOut(view);
    }
    control->hide();
    control->setParent(nullptr);
    // Unparented at once but deleted only when control returns to the event loop.
    control->deleteLater();
}

QWidget *BottomAmountManager::theContentControl() const
{
    return m_theContentControl;
}
