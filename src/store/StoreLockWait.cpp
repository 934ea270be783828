/*
 * Keeps the files that another program's lock holds back in one list and retries them. hold lists
 * a file and starts a single-shot main-thread timer; retry, finishAtQuit and leave drive
 * StoreBatch::writeHeldBack; settle drops a file once nothing waits and schedules its tables'
 * re-reads. A shared flag set during retries makes mayTry let every attempt through, and
 * sayUnwritten logs and drops what still waits.
 */
#include "StoreLockWait.h"

#include "DatabaseQueue.h"
#include "StoreBatch.h"
#include "StoreCallWatch.h"
#include "StoreFile.h"
#include "StoreLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {
// At quit, a lock still held is tried again this often.
constexpr int kQuitRetryMs = 50;

// Trying on the timer or at quit, whenever the lock last turned the file away.
bool g_lockRetrying = false;

// Never destroyed, as the files: what waits holds for the run.
QList<StoreFile *> &heldFiles()
{
    // Allocated once and never freed, so the list outlives static destruction at exit.
    static auto *const files = new QList<StoreFile *>;
    return *files;
}

QTimer *lockRetryTimer()
{
    // Made on first use and single-shot: it fires again only when hold restarts it. The quit hook
    // is connected only if an application object exists at that first call.
    static QTimer *const timer = [] {
        auto *made = new QTimer;
        made->setSingleShot(true);
        made->setInterval(StoreLockWait::kRetryMs);
        QObject::connect(made, &QTimer::timeout, &StoreLockWait::retry);
        if (QCoreApplication *application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, made, &StoreLockWait::finishAtQuit);
        return made;
    }();
    return timer;
}
} // namespace

bool StoreLockWait::mayTry(const StoreFile &file)
{
    // Example: refused at 0 ms, a write at 40 ms is not tried (40 < 100) and is kept instead; one
    // at 150 ms is tried. A file never refused, or any call during a retry, is always tried.
    return g_lockRetrying || !file.refused.isValid() || file.refused.hasExpired(kRetryMs);
}

void StoreLockWait::refused(StoreFile &file)
{
    file.refused.start();
    hold(file);
}

void StoreLockWait::keep(StoreFile &file, BatchWrite write)
{
    file.keptWrites.append(std::move(write));
    hold(file);
}

void StoreLockWait::readMissed(StoreFile &file)
{
    file.readMissed = true;
    hold(file);
}

void StoreLockWait::committed(StoreFile &file)
{
    // Only listed files settle here; a commit on a file that still holds something back leaves it
    // listed for the timer.
    if (heldFiles().contains(&file) && !holdsBack(file))
        settle(file);
}

bool StoreLockWait::holdsBack(const StoreFile &file)
{
    if (file.openWaiting || !file.keptWrites.isEmpty())
        return true;
    const QList<DatabaseQueue *> queues = DatabaseQueue::queuesOf(file);
    return std::any_of(queues.cbegin(), queues.cend(),
                       [](const DatabaseQueue *queue) { return queue->m_tableWaiting; });
}

void StoreLockWait::hold(StoreFile &file)
{
    // Listed once however often it is held; a timer already running keeps its deadline.
    if (!heldFiles().contains(&file))
        heldFiles().append(&file);
    QTimer *timer = lockRetryTimer();
    if (!timer->isActive())
        timer->start();
}

// Nothing waits any more: the readers that read without it read again, from the event loop
// (never inside the statement or batch that stored it).
void StoreLockWait::settle(StoreFile &file)
{
    heldFiles().removeOne(&file);
    file.refused.invalidate();
    if (!std::exchange(file.readMissed, false))
        return;
    // Posted with the timer as context, so the re-reads run from the event loop, after the current
    // statement or batch has returned.
    QTimer::singleShot(0, lockRetryTimer(), [&file] {
        for (DatabaseQueue *queue : DatabaseQueue::queuesOf(file)) {
            if (queue->m_readAgain)
                queue->m_readAgain();
        }
    });
}

void StoreLockWait::retry()
{
    const StoreCallWatch::Scope call;
    g_lockRetrying = true;
    // The list is emptied first: files that still hold something back are added again by hold, so
    // none is visited twice in one pass.
    for (StoreFile *file : std::exchange(heldFiles(), {})) {
        StoreBatch::writeHeldBack(*file);
        if (holdsBack(*file))
            hold(*file);
        else
            settle(*file);
    }
    g_lockRetrying = false;
}

void StoreLockWait::finishAtQuit()
{
    const StoreCallWatch::Scope call;
    const QDeadlineTimer deadline(kQuitWaitMs);
    const auto waiting = [] {
        qsizetype count = 0;
        for (const StoreFile *file : std::as_const(heldFiles()))
            count += file->keptWrites.size();
        return count;
    };
    g_lockRetrying = true;
    // Progress is counted in waiting writes. Example: one file with 1200 kept writes, at most 500
    // per transaction, goes 1200, 700, 200, 0 over three passes; a pass that stores none sleeps 50
    // ms before asking again, until 3000 ms have passed.
    for (qsizetype before = waiting(); before > 0;) {
        const QList<StoreFile *> files = heldFiles(); // a file that settles leaves the list
        for (StoreFile *file : files)
            StoreBatch::writeHeldBack(*file);
        const qsizetype after = waiting();
        if (after == 0 || deadline.hasExpired())
            break;
        if (after == before) // the lock holds: it is asked again in a moment
            QThread::msleep(kQuitRetryMs);
        before = after;
    }
    g_lockRetrying = false;
    // Whatever still waits after the deadline is logged per file and dropped.
    for (StoreFile *file : std::as_const(heldFiles()))
        sayUnwritten(*file, std::exchange(file->keptWrites, {}));
}

void StoreLockWait::leave(StoreFile &file, DatabaseQueue &queue)
{
    const auto ofQueue = [&queue](const BatchWrite &kept) { return kept.queue == &queue; };
    if (std::none_of(file.keptWrites.cbegin(), file.keptWrites.cend(), ofQueue))
        return;
    g_lockRetrying = true;
    // Unlike at quit there is no sleeping: one pass without progress ends the attempt.
    for (qsizetype before = file.keptWrites.size(); before > 0;) {
        StoreBatch::writeHeldBack(file);
        const qsizetype after = file.keptWrites.size();
        if (after == before) // still locked
            break;
        before = after;
    }
    g_lockRetrying = false;
    QList<BatchWrite> unwritten;
    for (const BatchWrite &kept : std::as_const(file.keptWrites)) {
        if (ofQueue(kept))
            unwritten.append(kept);
    }
    file.keptWrites.removeIf(ofQueue);
    sayUnwritten(file, unwritten);
}

// One line: the notifications that were not stored, and apart from them the other changes.
void StoreLockWait::sayUnwritten(StoreFile &file, const QList<BatchWrite> &unwritten)
{
    if (unwritten.isEmpty())
        return;
    // Example: three unwritten writes, two of them notifications, give "2 notifications and 1
    // other change".
    const qsizetype notifications = std::count_if(unwritten.cbegin(), unwritten.cend(), [](const BatchWrite &write) {
        return write.change == StoreChange::Notification;
    });
    const qsizetype others = unwritten.size() - notifications;
    QString what = QStringLiteral("%1 %2").arg(notifications).arg(notifications == 1 ? QStringLiteral("notification")
                                                                                      : QStringLiteral("notifications"));
    if (others > 0)
        what += QStringLiteral(" and %1 other %2").arg(others).arg(others == 1 ? QStringLiteral("change")
                                                                                : QStringLiteral("changes"));
    qCWarning(lcStore).noquote()
        << QStringLiteral("the notification store %1 stayed locked by another program: %2 could not be written")
               .arg(QFileInfo(file.path).fileName(), what);
}
