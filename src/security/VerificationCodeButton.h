#pragma once

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QPushButton>

#include "platform/Timer.h"

// The button beside a phone field that asks for a texted code, then refuses taps while
// its title counts the seconds down. The count stops while the application is in the
// background and goes on, less the time away, when it comes back. Refusing taps during
// the count is separate from the owner's enabled flag.
class VerificationCodeButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VerificationCodeButton)
public:
    static constexpr const char *kBackgroundDateKey = "VerificationCodeButton";

    explicit VerificationCodeButton(QWidget *parent = nullptr);
    ~VerificationCodeButton() override;

    // Counts n seconds down from now; 0 only restores the idle look.
    void startWithTime(qint64 seconds);

    qint64 theTimeOut() const { return m_theTimeOut; }
    void setTheTimeOut(qint64 seconds) { m_theTimeOut = seconds; }
    Timer *theTimer() const { return m_theTimer; }

    // Whether taps reach the button (off while counting).
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }

    // The look the owner and the countdown set: title colour (normal and disabled) and border.
    void setTitleColor(const QColor &color);
    QColor titleColor() const { return m_titleColor; }
    void setDisabledTitleColor(const QColor &color);
    QColor disabledTitleColor() const { return m_disabledTitleColor; }
    void setBorderColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderWidth(double width);
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void registerLocalOberver();
    void theApplicationDidEnterBackground();
    void theApplicationDidBecomeActive();
    void tick();
    void cancelTimer();
    void setUserInteractionEnabled(bool enabled);
    void showIdleLook();
    void showCountingLook(qint64 seconds);

    qint64 m_theTimeOut = 0;
    QPointer<Timer> m_theTimer;
    // The moment this button last saw the application leave; forgotten once used.
    QDateTime m_backgroundEntry;
    bool m_userInteractionEnabled = true;
    QColor m_titleColor = Qt::black;
    QColor m_disabledTitleColor = Qt::gray;
    QColor m_borderColor = Qt::transparent;
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
};
