#pragma once

#include "store/StoreCallWatch.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <sqlite3.h>

// While it lives, what the main thread spends inside each call into the notification store,
// counted as what the client does there rather than as what a clock shows: the thread's own
// processor time, plus the time SQLite asked to sleep while it waited for a lock (every wait of
// SQLite's on a lock sleeps through its file layer, whatever busy handler the client gives it).
// Time that other programs kept the thread off a busy core is in neither, so the figures are
// the same however busy the machine is. Beside them, each call's wall time less that time (the
// kernel's count of the thread's waits for a processor): what is left once the processor time
// and SQLite's sleeps are taken off is time the call slept or blocked of its own, which a busy
// core does not make either. One at a time; the store runs on the main thread.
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
    // Whether the kernel tells the thread's waits for a processor (it keeps no such count
    // without its scheduler statistics); without them the figures below stay 0.
    bool seesProcessorWaits() const { return m_processorWaits; }
    // The longest that one of them slept or blocked outside SQLite's waits on a lock, in
    // milliseconds: its wall time less its processor time, those waits and its waits for a
    // processor.
    double longestOtherWaitMs() const { return double(m_longestOtherWaitNs) / 1e6; }
    // The wall time of that call, in milliseconds, its waits for a processor included.
    double otherWaitCallWallMs() const { return double(m_otherWaitCallWallNs) / 1e6; }

private:
    static qint64 threadProcessorNs()
    {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    static qint64 wallNs()
    {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    // How long the calling thread has waited for a processor while it could run, in
    // nanoseconds (the second figure of its schedstat), if the kernel says.
    static std::optional<qint64> processorWaitNs()
    {
        std::FILE *stats = std::fopen("/proc/thread-self/schedstat", "re");
        if (!stats)
            return std::nullopt;
        unsigned long long running = 0;
        unsigned long long waiting = 0;
        const bool read = std::fscanf(stats, "%llu %llu", &running, &waiting) == 2;
        std::fclose(stats);
        return read ? std::optional<qint64>(qint64(waiting)) : std::nullopt;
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
            self->m_enteredProcessorWaitNs = processorWaitNs();
            self->m_enteredWallNs = wallNs();
            self->m_enteredProcessorNs = threadProcessorNs();
            self->m_enteredSleptNs = self->m_sleptNs;
            return;
        }
        const qint64 processorNs = threadProcessorNs() - self->m_enteredProcessorNs;
        const qint64 wall = wallNs() - self->m_enteredWallNs;
        const std::optional<qint64> processorWait = processorWaitNs();
        const qint64 waited = self->m_sleptNs - self->m_enteredSleptNs;
        const qint64 spent = processorNs + waited;
        self->m_processorWaits = processorWait && self->m_enteredProcessorWaitNs;
        if (self->m_processorWaits) {
            const qint64 otherWait = wall - *processorWait + *self->m_enteredProcessorWaitNs - spent;
            if (otherWait > self->m_longestOtherWaitNs) {
                self->m_longestOtherWaitNs = otherWait;
                self->m_otherWaitCallWallNs = wall;
            }
        }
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
    qint64 m_enteredWallNs = 0;
    std::optional<qint64> m_enteredProcessorWaitNs;
    bool m_processorWaits = false;
    qint64 m_longestOtherWaitNs = 0;
    qint64 m_otherWaitCallWallNs = 0;
    qint64 m_calls = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestLockWaitNs = 0;
    qint64 m_lockWaitNs = 0;
};
