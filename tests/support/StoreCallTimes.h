#pragma once

#include "store/StoreCallWatch.h"

#include <QtGlobal>
#include <algorithm>
#include <ctime>
#include <sqlite3.h>

// While it lives, what the main thread spends inside each call into the notification store,
// counted as what the client does there rather than as what a clock shows: the thread's own
// processor time, plus the time SQLite asked to sleep while it waited for a lock (every wait of
// SQLite's on a lock sleeps through its file layer, whatever busy handler the client gives it).
// Time that other programs kept the thread off a busy core is in neither, so the figures are
// the same however busy the machine is. One at a time; the store runs on the main thread.
class StoreCallTimes final
{
    Q_DISABLE_COPY_MOVE(StoreCallTimes)
public:
    StoreCallTimes()
    {
        Q_ASSERT(!s_current);
        s_current = this;
        if ((m_vfs = sqlite3_vfs_find(nullptr))) {
            s_sleep = m_vfs->xSleep;
            m_vfs->xSleep = countedSleep;
        }
        StoreCallWatch::setWatcher(watch);
    }
    ~StoreCallTimes()
    {
        StoreCallWatch::setWatcher(nullptr);
        if (m_vfs)
            m_vfs->xSleep = s_sleep;
        s_current = nullptr;
    }

    // The calls that ended so far.
    qint64 calls() const { return m_calls; }
    // The longest of them, in milliseconds: its processor time and its waits on a lock.
    double longestMs() const { return double(m_longestNs) / 1e6; }
    // The longest that one of them waited on a lock, in milliseconds.
    double longestLockWaitMs() const { return double(m_longestLockWaitNs) / 1e6; }
    // What they waited on a lock altogether, in milliseconds.
    double lockWaitMs() const { return double(m_lockWaitNs) / 1e6; }

private:
    static qint64 threadProcessorNs()
    {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    static int countedSleep(sqlite3_vfs *vfs, int microseconds)
    {
        if (s_current)
            s_current->m_sleptNs += qint64(microseconds) * 1000;
        return s_sleep(vfs, microseconds);
    }

    static void watch(bool entering)
    {
        StoreCallTimes *self = s_current;
        if (!self)
            return;
        if (entering) {
            self->m_enteredProcessorNs = threadProcessorNs();
            self->m_enteredSleptNs = self->m_sleptNs;
            return;
        }
        const qint64 waited = self->m_sleptNs - self->m_enteredSleptNs;
        const qint64 spent = threadProcessorNs() - self->m_enteredProcessorNs + waited;
        self->m_longestNs = std::max(self->m_longestNs, spent);
        self->m_longestLockWaitNs = std::max(self->m_longestLockWaitNs, waited);
        self->m_lockWaitNs += waited;
        ++self->m_calls;
    }

    inline static StoreCallTimes *s_current = nullptr;
    inline static int (*s_sleep)(sqlite3_vfs *, int) = nullptr;
    sqlite3_vfs *m_vfs = nullptr;
    qint64 m_sleptNs = 0;
    qint64 m_enteredProcessorNs = 0;
    qint64 m_enteredSleptNs = 0;
    qint64 m_calls = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestLockWaitNs = 0;
    qint64 m_lockWaitNs = 0;
};
