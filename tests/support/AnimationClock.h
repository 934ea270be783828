#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QtGlobal>

// Drives every animation by hand: their time moves only when the test moves it, a frame at a time.
class AnimationClock final : public QAnimationDriver
{
public:
    AnimationClock() { install(); }
    ~AnimationClock() override { uninstall(); }
    qint64 elapsed() const override { return m_elapsed; }
    void advanceMs(int ms)
    {
        for (int done = 0; done < ms; done += kFrameMs) {
            QCoreApplication::processEvents(); // animations started since the last frame join in
            m_elapsed += qMin(kFrameMs, ms - done);
            advance();
        }
    }
    // Moves on frame by frame until `until` holds (at most `limitMs`); whether it came to hold.
    template <class Condition>
    bool advanceUntil(Condition until, int limitMs = 10000)
    {
        for (int done = 0; !until(); done += kFrameMs) {
            if (done >= limitMs)
                return false;
            advanceMs(kFrameMs);
        }
        return true;
    }

private:
    static constexpr int kFrameMs = 16;
    qint64 m_elapsed = 0;
};
