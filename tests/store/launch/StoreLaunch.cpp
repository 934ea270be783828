// One launch of the client's notification store over a data folder, as a program of its own, for
// the store tests that kill a launch at a step of its set-aside or carry and look at what the
// next launch makes of it: every table is opened (which sets a damaged store aside and carries
// what is left to carry), and the launch ends without closing the store, as a killed run does.
//
//   store-launch DATA_DIR [STOP [RENAMED [OCCURRENCE]]]
//   store-launch --copy STORE
//
// With STOP, the launch says "stopped" on its output at that step, then waits until it is
// killed, or, with STORE_LAUNCH_GOES_ON set, until it reads a line, and goes on; it says "not
// stopped" when it ended without coming there. The steps:
//   "before rename", "after rename"  the OCCURRENCE-th rename (1st by default) of a file whose
//                                    name matches the pattern RENAMED
//   "inside the carry"               once a carry has written OCCURRENCE rows (100 by default)
//   "after the carry's commit"       after the OCCURRENCE-th commit of a carry
//   "lock wait"                      another program holds the new store as soon as SQLite
//                                    makes it; three notifications come meanwhile
// With --copy, it makes a private copy of the store (as a set-aside does), says "copied", and
// waits until it is killed or its input ends. Its log goes to its error output, as the client's
// does.
#include "StoreFixture.h"
#include "StoreLockHolder.h"

#include "platform/Paths.h"
#include "store/DatabaseQueue.h"
#include "store/HomeMessageDBHelper.h"
#include "store/PrivateCopy.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace {
struct Stop
{
    QString point;
    QRegularExpression renamed;
    int occurrence = 1;
    int seen = 0;
    bool recording = false; // the transaction open writes the record of a carry
    int carriedRows = 0;
    bool locked = false;
    std::unique_ptr<StoreLockHolder> otherProgram;
};
Stop g_stop;

bool isStop(const char *point)
{
    return g_stop.point == QLatin1String(point);
}

// Says "stopped", then waits to be killed, or for a line to go on where it was asked to.
void stopHere()
{
    g_stop.point = QStringLiteral("stopped already");
    std::puts("stopped");
    std::fflush(stdout);
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        std::_Exit(1);
    if (qEnvironmentVariableIsSet("STORE_LAUNCH_GOES_ON")) {
        input.readLine();
        return;
    }
    input.readAll();
    std::_Exit(1);
}

void watchWrites(void *, int operation, const char *database, const char *table, sqlite3_int64)
{
    if (qstrcmp(database, "main") != 0 || operation != SQLITE_INSERT)
        return;
    if (qstrcmp(table, "CarriedSetAside") == 0)
        g_stop.recording = true;
    else if (qstrcmp(table, "PendingCarry") != 0 && isStop("inside the carry") &&
             ++g_stop.carriedRows == g_stop.occurrence)
        stopHere();
}

int watchCommitted(void *, sqlite3 *, const char *, int)
{
    if (std::exchange(g_stop.recording, false) && isStop("after the carry's commit") &&
        ++g_stop.seen == g_stop.occurrence)
        stopHere();
    return SQLITE_OK;
}

// Just before a commit; the hook after it is set here, since SQLite sets its own (the log's
// checkpoints) once the connection is made.
int watchCommit(void *db)
{
    sqlite3_wal_hook(static_cast<sqlite3 *>(db), watchCommitted, nullptr);
    return 0;
}

void watchRollback(void *)
{
    g_stop.recording = false;
}

// On every connection to the store: the hooks that stop the launch at its step. For the lock's
// wait, the other program holds the new store (the file SQLite has just made) before the
// launch's connection can use it.
int watchStore(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    const QByteArray file(sqlite3_db_filename(db, "main"));
    if (!file.endsWith("/RemotePushMessageV13.db"))
        return SQLITE_OK;
    sqlite3_update_hook(db, watchWrites, nullptr);
    sqlite3_commit_hook(db, watchCommit, db);
    sqlite3_rollback_hook(db, watchRollback, nullptr);
    if (isStop("lock wait") && !g_stop.locked && QFileInfo(QFile::decodeName(file)).size() == 0)
        g_stop.locked = g_stop.otherProgram->hold(QFile::decodeName(file), "BEGIN IMMEDIATE");
    return SQLITE_OK;
}
} // namespace

// Every rename of this program comes here: a launch that stops at a rename stops before or
// after the one whose file has the name it looks for.
extern "C" int rename(const char *from, const char *to) noexcept
{
    const bool watched = !g_stop.renamed.pattern().isEmpty() &&
                         (isStop("before rename") || isStop("after rename")) &&
                         g_stop.renamed.match(QFile::decodeName(from).section(QLatin1Char('/'), -1)).hasMatch() &&
                         ++g_stop.seen == g_stop.occurrence;
    if (watched && isStop("before rename"))
        stopHere();
    const int renamed = ::renameat(AT_FDCWD, from, AT_FDCWD, to);
    if (watched && renamed == 0 && isStop("after rename"))
        stopHere();
    return renamed;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: store-launch DATA_DIR [STOP [RENAMED [OCCURRENCE]]]\n", stderr);
        return 2;
    }
    if (qstrcmp(argv[1], "--copy") == 0 && argc > 2) {
        QCoreApplication app(argc, argv);
        const PrivateCopy copy(QString::fromLocal8Bit(argv[2]));
        std::puts(copy.db() ? "copied" : "not copied");
        std::fflush(stdout);
        QFile input;
        if (input.open(stdin, QIODevice::ReadOnly))
            input.readAll();
        return 0;
    }
    g_stop.point = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    g_stop.renamed.setPattern(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    g_stop.occurrence = argc > 4 ? QByteArray(argv[4]).toInt() : isStop("inside the carry") ? 100 : 1;
    // The other program is forked before this process opens any SQLite file.
    if (isStop("lock wait"))
        g_stop.otherProgram = std::make_unique<StoreLockHolder>();
    QCoreApplication app(argc, argv);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchStore));
    Paths::setDataDir(QString::fromLocal8Bit(argv[1]));
    for (const StoreFixture::StoreTable &t : StoreFixture::storeTables())
        t.table->theDataBaseQueue()->isUsable();
    if (g_stop.locked) {
        // Notifications that come while the lock holds the new store: kept in memory, lost with the run.
        for (int i = 1; i <= 3; ++i)
            HomeMessageDBHelper::shareInstance()->insertMessage(
                StoreFixture::notification(QStringLiteral("A"), 13, {}, QStringLiteral("pushed-%1").arg(i)));
        stopHere();
    }
    if (!g_stop.point.isEmpty() && g_stop.point != QLatin1String("stopped already"))
        std::puts("not stopped");
    std::fflush(nullptr);
    std::_Exit(0);
}
