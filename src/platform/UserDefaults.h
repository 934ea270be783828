#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

class QSettings;
class QTimer;

// Small persistent key-value store of the app (an INI file in the data folder).
// Values survive new instances over the same folder; nothing secret belongs here.
// Where the file's place holds a folder or a link, at launch or at any later write, nothing
// is written there: the values are kept for this run only (said once in the log). So they are in
// a run kept in memory (Paths::inMemoryReason()), which reads the file and writes nothing.
// Changes are read back at once and reach the file together, at most kSyncDelayMs after the
// first of them (and when the application quits); synchronize() writes them now.
class UserDefaults final
{
public:
    // The store of the current data folder (reopened when the folder changes).
    static UserDefaults &standardUserDefaults();
    // Writes the standard store's pending changes, if it is open; opens nothing.
    static void synchronizeStandardUserDefaults();

    QVariant objectForKey(const QString &key) const;
    QString stringForKey(const QString &key) const; // null when absent
    qint64 integerForKey(const QString &key) const; // 0 when absent
    double doubleForKey(const QString &key) const;  // 0 when absent
    bool boolForKey(const QString &key) const;      // false when absent
    bool hasKey(const QString &key) const;

    void setObject(const QVariant &value, const QString &key); // an invalid value removes the key
    void removeObjectForKey(const QString &key);
    void synchronize();

    static constexpr int kSyncDelayMs = 500;

    QString fileName() const;

    explicit UserDefaults(const QString &fileName);
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

private:
    void scheduleSync();
    void reportUnkept(const QString &reason); // once per store
    QVariantMap &unwritten() const;

    QString m_fileName;
    std::unique_ptr<QSettings> m_settings; // null when the values are kept for this run only
    QVariantMap m_runOnlyValues;           // the values then, in memory
    std::unique_ptr<QTimer> m_syncTimer;
    bool m_reportedUnkept = false;
};
