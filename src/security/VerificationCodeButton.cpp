/*
 * Runs a one-second countdown on a push button. startWithTime cancels any running timer, schedules
 * tick every second and calls it once at once. tick shows the count and decrements it until it
 * reaches zero, then stops the timer and restores the idle title. While counting, the button
 * ignores mouse events through WA_TransparentForMouseEvents instead of being disabled. The
 * application's notifications stop the timer on entering the background and, on becoming active,
 * restart it with the whole seconds spent away subtracted. paintEvent draws the optional rounded
 * border and the title, in the colour chosen by isEnabled.
 */
#include "VerificationCodeButton.h"

#include "InviteStyle.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QString kIdleTitle = QStringLiteral("获取验证码");
constexpr int kTickMs = 1000;
} // namespace

VerificationCodeButton::VerificationCodeButton(QWidget *parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // The observers stay for the button's whole life and are removed in the destructor.
    registerLocalOberver();
}

VerificationCodeButton::~VerificationCodeButton()
{
    // The timer's callback captures this, so the timer is invalidated and released before the
    // button goes.
    cancelTimer();
    NotificationCenter::defaultCenter().removeObserver(this);
}

void VerificationCodeButton::registerLocalOberver()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(Application::DidEnterBackgroundNotification),
                       [this](const Notification &) { theApplicationDidEnterBackground(); });
    center.addObserver(this, QString::fromLatin1(Application::DidBecomeActiveNotification),
                       [this](const Notification &) { theApplicationDidBecomeActive(); });
}

void VerificationCodeButton::startWithTime(qint64 seconds)
{
    // A second start replaces the running count rather than adding a second timer.
    cancelTimer();
    m_theTimeOut = seconds;
    m_theTimer = Timer::scheduledTimer(kTickMs, this, [this] { tick(); });
    // The first firing is at once.
    tick();
}

void VerificationCodeButton::tick()
{
    // Zero or less ends the count. With seconds 3, the title shows 03, 02 and 01 one second apart,
    // and the fourth tick restores the idle look; with seconds 0, the first tick restores it at
    // once.
    if (m_theTimeOut <= 0) {
        cancelTimer();
        showIdleLook();
        return;
    }
    showCountingLook(m_theTimeOut);
    --m_theTimeOut;
}

void VerificationCodeButton::cancelTimer()
{
    if (m_theTimer) {
        m_theTimer->invalidate();
        m_theTimer->deleteLater();
    }
    m_theTimer = nullptr;
}

void VerificationCodeButton::theApplicationDidEnterBackground()
{
    // The count does not run in the background. The entry time is kept in memory and also written
    // to the user defaults under kBackgroundDateKey.
    cancelTimer();
    m_backgroundEntry = Clock::now();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(m_backgroundEntry, QString::fromLatin1(kBackgroundDateKey));
    defaults.synchronize();
}

void VerificationCodeButton::theApplicationDidBecomeActive()
{
    // Only the time since this button saw the application leave counts, and only once.
    qint64 elapsed = 0;
    if (m_backgroundEntry.isValid()) {
        const qint64 ms = Clock::currentMSecsSinceEpoch() - m_backgroundEntry.toMSecsSinceEpoch();
        // Time away is counted in whole seconds, truncated, and a clock that went backwards counts
        // as zero. For example, 61 seconds left and 45.8 seconds away gives 45, so the count
        // resumes at 16.
        elapsed = ms > 0 ? ms / 1000 : 0;
        // Cleared so that a second activation without a new background entry subtracts nothing.
        m_backgroundEntry = QDateTime();
    }
    qint64 remaining = m_theTimeOut - elapsed;
    // When the time away reaches the count, startWithTime(0) only restores the idle look.
    if (remaining < 1)
        remaining = 0;
    m_theTimeOut = remaining;
    startWithTime(remaining);
}

void VerificationCodeButton::showIdleLook()
{
    setTitleColor(InviteStyle::kCodeActive);
    setBorderColor(InviteStyle::kCodeActive);
    setText(kIdleTitle);
    setUserInteractionEnabled(true);
}

void VerificationCodeButton::showCountingLook(qint64 seconds)
{
    setTitleColor(InviteStyle::kCodeInactive);
    setBorderColor(InviteStyle::kCodeInactive);
    // "%0.2d": at least two digits.
    setText(QStringLiteral("%1 s").arg(seconds, 2, 10, QLatin1Char('0')));
    setUserInteractionEnabled(false);
}

void VerificationCodeButton::setUserInteractionEnabled(bool enabled)
{
    // Only mouse events are blocked. isEnabled is untouched, so the owner's enabled state and the
    // disabled title colour stay independent of the countdown.
    m_userInteractionEnabled = enabled;
    // As on the phone: a button that takes no touches lets them through to what lies below.
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void VerificationCodeButton::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    update();
}

void VerificationCodeButton::setDisabledTitleColor(const QColor &color)
{
    m_disabledTitleColor = color;
    update();
}

void VerificationCodeButton::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void VerificationCodeButton::setBorderWidth(double width)
{
    m_borderWidth = width;
    update();
}

void VerificationCodeButton::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void VerificationCodeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_borderWidth > 0) {
        const double half = m_borderWidth / 2.0;
        // The pen is centred on the path, so the frame is inset by half the border width to keep
        // the stroke inside the widget.
        const QRectF frame = QRectF(rect()).adjusted(half, half, -half, -half);
        // The radius is capped at half the shorter side of the inset frame. For example, border
        // width 2 on a 100 by 30 widget gives a 98 by 28 frame and a cap of 14.
        const double radius = qMin(m_cornerRadius, qMin(frame.width(), frame.height()) / 2.0);
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, radius, radius);
    }
    // The title colour follows isEnabled, not the countdown's interaction flag.
    painter.setPen(isEnabled() ? m_titleColor : m_disabledTitleColor);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
