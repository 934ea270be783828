/*
 * Shows and hides the password sheet. The constructor subscribes to keyboard notifications, which
 * move the bar to sit on the keyboard. showPassToolView stores the block, puts the lazily built
 * bar into a fresh dimmed cover and fades the cover in. Confirm passes the typed text to the block
 * and then hides. Cancel only hides, and hiding empties the field, unparents the bar for reuse and
 * deletes the cover. The destructor also hides a sheet still showing.
 */
#include "BottomPassManager.h"

#include "ComponentsStyle.h"
#include "PassToolBar.h"
#include "platform/Animation.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardManager.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// The dimmed cover: takes every touch and does nothing with it.
class ContentControl final : public QWidget
{
public:
    // No propagation plus accepting press and release keeps every touch on the cover away from the
    // widgets under it.
    explicit ContentControl(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("theContentControl"));
        setAttribute(Qt::WA_NoMousePropagation);
    }
    QColor background = Qt::transparent;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), background); }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

int screenHeight()
{
    return Screen::mainScreen()->height();
}

} // namespace

BottomPassManager::BottomPassManager(QObject *parent) : QObject(parent)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const auto change = [this](const Notification &n) { keyboardWillChange(n.userInfo); };
    center.addObserver(this, QLatin1String(Keyboard::WillShowNotification), change);
    center.addObserver(this, QLatin1String(Keyboard::WillChangeFrameNotification), change);
    center.addObserver(this, QLatin1String(Keyboard::WillHideNotification), [this](const Notification &) {
        keyboardWillHide();
    });
    // An empty observer; nothing is done when the keyboard has finished hiding.
    center.addObserver(this, QLatin1String(Keyboard::DidHideNotification), [](const Notification &) {});
}

BottomPassManager::~BottomPassManager()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // Hiding here also restores the keyboard manager's resign-on-touch-outside, which a shown
    // sheet turned off.
    if (m_shown)
        hideContentViewAnnimated(false);
    // The bar may be delivering the very tap that dropped this manager: let it finish.
    if (m_theToolBar) {
        m_theToolBar->hide();
        m_theToolBar->setParent(nullptr);
        m_theToolBar->deleteLater();
    }
}

PassToolBar *BottomPassManager::theToolBar()
{
    if (!m_theToolBar) {
        const int width = Screen::mainScreen()->width();
        // Starts with its top at the screen's height, just below the visible area, until a
        // keyboard notification slides it up.
        m_theToolBar = new PassToolBar(QRect(0, screenHeight(), width, ComponentsStyle::kPassBarHeight));
        connect(m_theToolBar->theCancelButton(), &QPushButton::clicked, this,
                &BottomPassManager::cancelButtonDidOnclick);
        connect(m_theToolBar->theConfirmButton(), &QPushButton::clicked, this,
                &BottomPassManager::theConfirmButtonDidOncliK);
    }
    return m_theToolBar;
}

QWidget *BottomPassManager::contentControl()
{
    if (!m_theContentControl) {
        Window *key = Screen::mainScreen()->keyWindow();
        // Falls back to the screen itself when there is no key window; the cover spans the
        // screen's bounds either way.
        QWidget *host = key ? static_cast<QWidget *>(key) : Screen::mainScreen();
        auto *control = new ContentControl(host);
        control->setGeometry(Screen::mainScreen()->bounds());
        m_theContentControl = control;
    }
    return m_theContentControl;
}

void BottomPassManager::showPassToolView(PasswordComplete block)
{
    // Kept after the sheet closes; the overload without a block shows the sheet again with the one
    // stored last.
    m_thePassManagerPasswordComplete = std::move(block);
    showPassToolView();
}

void BottomPassManager::showPassToolView()
{
    // A second call while shown does nothing, so the cover and animation are never doubled.
    if (m_shown)
        return;
    m_shown = true;
    PassToolBar *bar = theToolBar();
    auto *control = static_cast<ContentControl *>(contentControl());
    bar->setParent(control);
    bar->move(0, screenHeight());
    bar->show();

    auto *fade = new QGraphicsOpacityEffect(control);
    fade->setOpacity(0);
    control->setGraphicsEffect(fade);
    control->show();
    control->raise();
    bar->theInputTextField()->setFocus(Qt::OtherFocusReason);

    // The cover can be deleted by a hide before the 0.4 s animation ends; the guard turns the
    // later steps into no-ops.
    QPointer<ContentControl> guard(control);
    Animation::animate(0.4, Animation::Curve::EaseInOut)
        ->setOpacity(control, 1)
        ->animateValue(control, QColor(0, 0, 0, 0), QColor(0, 0, 0, 128),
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

    // Touches outside no longer drop the keyboard while the sheet is up; hideContentViewAnnimated
    // turns this back on.
    KeyboardManager::sharedManager().setShouldResignOnTouchOutside(false);
}

void BottomPassManager::keyboardWillChange(const QVariantMap &userInfo)
{
    if (!m_theToolBar)
        return;
    const QRect end = userInfo.value(QLatin1String(Keyboard::FrameEndUserInfoKey)).toRect();
    // Puts the bar's bottom on the keyboard's top: on an 800-high screen with a 300-high keyboard,
    // the bar's top is 500 minus kPassBarHeight.
    const int top = screenHeight() - end.height() - ComponentsStyle::kPassBarHeight;
    Animation::animate(0.2)->moveTo(m_theToolBar, QPoint(m_theToolBar->x(), top))->start();
}

void BottomPassManager::keyboardWillHide()
{
    if (!m_theToolBar)
        return;
    Animation::animate(0.1)->moveTo(m_theToolBar, QPoint(m_theToolBar->x(), screenHeight()))->start();
}

void BottomPassManager::theConfirmButtonDidOncliK()
{
    const QString text = m_theToolBar ? m_theToolBar->theInputTextField()->text() : QString();
    // The block may drop this manager; the hide after it must then find nothing to do.
    const PasswordComplete block = m_thePassManagerPasswordComplete;
    QPointer<BottomPassManager> self(this);
    if (block)
        block(text);
    if (!self)
        return;
    hideContentViewAnnimated(true);
    // Cleared only on confirm; a cancel leaves the block stored.
    m_thePassManagerPasswordComplete = nullptr;
}

void BottomPassManager::cancelButtonDidOnclick()
{
    if (m_theToolBar)
        m_theToolBar->theInputTextField()->clearFocus();
    Keyboard::resignFirstResponder();
    hideContentViewAnnimated(true);
}

// The animated flag is ignored; everything here happens at once.
void BottomPassManager::hideContentViewAnnimated(bool)
{
    if (m_theToolBar) {
        QLineEdit *field = m_theToolBar->theInputTextField();
        if (field->hasFocus())
            field->clearFocus();
        field->clear();
        m_theToolBar->hide();
        // The bar is unparented but kept, so the next show reuses it, while the cover goes away
        // and is rebuilt on the next show.
        m_theToolBar->setParent(nullptr);
    }
    m_shown = false;
    if (m_theContentControl) {
        m_theContentControl->hide();
        m_theContentControl->setParent(nullptr);
        // deleteLater, not delete, because this can run inside a click on a button that sits on
        // the cover.
        m_theContentControl->deleteLater();
        m_theContentControl = nullptr;
    }
    if (Keyboard::instance().isVisible() && !Keyboard::firstResponder())
        Keyboard::resignFirstResponder();
    KeyboardManager::sharedManager().setShouldResignOnTouchOutside(true);
}
