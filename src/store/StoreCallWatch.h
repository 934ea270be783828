#pragma once

// Marks the calls into the notification store (reads, writes, batches, the lock's retries), so
// that a test can measure what the main thread spends inside them. Nobody watches in the
// client: a call then costs one test of a pointer.
class StoreCallWatch final
{
public:
    // Told when the outermost call into the store begins (true) and when it ends (false).
    using Watcher = void (*)(bool entering);

    StoreCallWatch() = delete;

    static void setWatcher(Watcher watcher) { s_watcher = watcher; }

    // Around one call into the store; the calls it makes inside are part of it.
    class Scope final
    {
    public:
        Scope()
            : m_outermost(s_watcher && !s_inside)
        {
            if (m_outermost) {
                s_inside = true;
                s_watcher(true);
            }
        }
        ~Scope()
        {
            if (!m_outermost)
                return;
            s_inside = false;
            if (s_watcher)
                s_watcher(false);
        }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        bool m_outermost;
    };

private:
    inline static Watcher s_watcher = nullptr;
    inline static bool s_inside = false;
};
