#pragma once

#include "RecoveryFixture.h"

#include <QMetaType>

// The steps of a set-aside at which the kill tests stop a launch.
namespace Recovery {
inline const QString kStoreLog = QStringLiteral("^RemotePushMessageV13\\.db-wal$");
inline const QString kStore = QStringLiteral("^RemotePushMessageV13\\.db$");
inline const QString kUncarriedLog = QStringLiteral("^RemotePushMessageV13\\.db\\.uncarried-[0-9-]+-wal$");
inline const QString kUncarried = QStringLiteral("^RemotePushMessageV13\\.db\\.uncarried-[0-9-]+$");

// The rows of a damaged store are this many per table (and a fifteenth more in its log).
inline constexpr int kRows = 600;

// A step of a launch at which it is killed: the point and what it names (see store-launch).
struct Kill
{
    Kill() = default;
    Kill(const QString &point, const QString &renamed = {}, int occurrence = 0)
        : point(point)
        , renamed(renamed)
        , occurrence(occurrence)
    {
    }
    QString point;
    QString renamed;
    int occurrence = 0;
};

// The steps of a launch that finds the store damaged, from its first rename to its last.
inline QList<std::pair<QString, Kill>> setAsideSteps()
{
    return {{QStringLiteral("after the store goes aside"), {QStringLiteral("after rename"), kStore}},
            {QStringLiteral("inside the carry"), {QStringLiteral("inside the carry"), {}, 300}},
            {QStringLiteral("after the carry's commit"), {QStringLiteral("after the carry's commit")}},
            {QStringLiteral("before the set-aside log takes its last name"), {QStringLiteral("before rename"), kUncarriedLog}},
            {QStringLiteral("after the set-aside log takes its last name"), {QStringLiteral("after rename"), kUncarriedLog}}};
}

inline bool killAt(const QString &dataDir, const Kill &kill)
{
    return killLaunchAt(dataDir, kill.point, kill.renamed, kill.occurrence);
}

// Copies a folder's files (no links or folders in it) into a new folder.
inline bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QString &name : QDir(from).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    }
    for (const QString &name : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!copyFolder(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

} // namespace Recovery

Q_DECLARE_METATYPE(Recovery::Kill)

