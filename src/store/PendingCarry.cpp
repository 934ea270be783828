#include "PendingCarry.h"

#include "PrivateCopy.h"
#include "StoreFile.h"
#include "StoreLog.h"
#include "StoreSalvage.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {
// Steps one statement with the set-aside file's name bound to it once; SQLite's result code.
int stepWithName(sqlite3 *db, const char *sql, const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return rc;
}

// Runs one statement with the name bound to it; SQLITE_OK once it has run.
int runWithName(sqlite3 *db, const char *sql, const QString &name)
{
    const int rc = stepWithName(db, sql, name);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// The names the store's marks hold; none when it never had its table.
QStringList markedNames(sqlite3 *db)
{
    QStringList names;
    sqlite3_stmt *marks = nullptr;
    if (sqlite3_prepare_v2(db, "select setAside from PendingCarry order by setAside", -1, &marks, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(marks) == SQLITE_ROW) {
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(marks, 0)),
                                       sqlite3_column_bytes(marks, 0));
        }
    }
    sqlite3_finalize(marks);
    return names;
}

enum class SetAside { There, Gone, Refused, Unknown };

// Only a file of the name a set-aside store gets, beside the store, and no link: a mark that
// names anything else (a path, the store itself) is not followed, nor is a name that would
// break the log's line.
SetAside findSetAside(const QFileInfo &store, const QString &name)
{
    const bool control =
        std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (!name.startsWith(store.fileName() + QStringLiteral(".damaged-")) || name.contains(QLatin1Char('/')) || control)
        return SetAside::Refused;
    struct stat info = {};
    if (::lstat(QFile::encodeName(store.absolutePath() + QLatin1Char('/') + name).constData(), &info) != 0)
        return errno == ENOENT ? SetAside::Gone : SetAside::Unknown;
    return S_ISREG(info.st_mode) ? SetAside::There : SetAside::Refused;
}

// A name read from the file, quoted, with any control character escaped.
QString shownName(const QString &name)
{
    QString shown;
    QDebug(&shown) << name;
    return shown;
}
} // namespace

int PendingCarry::mark(sqlite3 *db, const QString &setAsideName)
{
    const int rc = sqlite3_exec(db, "create table if not exists PendingCarry (setAside text primary key not null)",
                                nullptr, nullptr, nullptr);
    return rc != SQLITE_OK ? rc
                           : runWithName(db, "insert or ignore into PendingCarry (setAside) values (?)", setAsideName);
}

int PendingCarry::clear(sqlite3 *db, const QString &setAsideName)
{
    return runWithName(db, "delete from PendingCarry where setAside = ?", setAsideName);
}

std::optional<bool> PendingCarry::isMarked(sqlite3 *db, const QString &setAsideName)
{
    const int rc = stepWithName(db, "select 1 from PendingCarry where setAside = ?", setAsideName);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return std::nullopt;
    return rc == SQLITE_ROW;
}

void PendingCarry::resume(StoreFile &file)
{
    const QFileInfo store(file.path);
    const QString storeName = store.fileName();
    for (const QString &name : markedNames(file.db)) {
        const QString aside = store.absolutePath() + QLatin1Char('/') + name;
        const auto later = [&] {
            qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 cannot take the notifications of "
                                                           "%2 that an earlier run did not carry yet; the next launch "
                                                           "tries again")
                                                .arg(storeName, aside);
        };
        switch (findSetAside(store, name)) {
        case SetAside::Gone:
            clear(file.db, name);
            qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 was still to take the "
                                                           "notifications of %2, which is gone; they are lost")
                                                .arg(storeName, aside);
            continue;
        case SetAside::Refused:
            clear(file.db, name);
            qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 was still to take the "
                                                           "notifications of %2, which names no file set aside beside "
                                                           "it; nothing is read from it")
                                                .arg(storeName, shownName(name));
            continue;
        case SetAside::Unknown:
            later();
            continue;
        case SetAside::There:
            break;
        }
        PrivateCopy copy(aside);
        bool lost = false;
        const int carried =
            copy.db() ? StoreSalvage::carryReadableRows(copy.db(), file.db, file.tables, &lost, name) : 0;
        // The mark goes only with the carry's commit; one that cannot be read is taken as still
        // there (the next launch finds out, and carries no row twice).
        if (!copy.db() || isMarked(file.db, name) != false) {
            later();
            continue;
        }
        QString holding;
        if (carried > 0)
            holding = QStringLiteral("it now holds the %1 notifications that could still be read from it").arg(carried);
        else if (lost)
            holding = QStringLiteral("its notifications could not be read and are lost");
        else
            holding = QStringLiteral("it held no notifications");
        qCWarning(lcStore).noquote() << QStringLiteral("the notification store %1 finishes the carry from %2 that an "
                                                       "earlier run did not end: %3")
                                            .arg(storeName, aside, holding);
    }
}
