#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// A main-thread timer owned by a QObject (deleted with it). The countdowns of the app
// tick once a second on these; tests call fire() instead of waiting.
class Timer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Timer)
public:
    static Timer *scheduledTimer(int intervalMs, QObject *owner, std::function<void()> action,
                                 bool repeats = true);

    void invalidate();
    bool isValid() const { return m_valid; }
    void fire();
    int interval() const { return m_timer.interval(); }

private:
    Timer(int intervalMs, QObject *owner, std::function<void()> action, bool repeats);

    QTimer m_timer;
    std::function<void()> m_action;
    bool m_repeats;
    bool m_valid = true;
};
