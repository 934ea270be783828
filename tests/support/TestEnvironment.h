#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

// Gives one test its own world: temporary data (Documents, Caches, settings, user
// defaults) and keychain folders, instant animations, and a fixed clock in a fixed
// time zone (Asia/Shanghai) that only moves when the test moves it.
// Create one per test function (or in init()) and let it go at the end.
class TestEnvironment final
{
public:
    // Where the folders lie. Tests that time the main thread keep them in memory (/dev/shm where
    // it can be written), so that the disk's flushes, slow while other programs write, are not
    // counted as the client's own waits.
    enum class Folders { OnDisk, InMemory };

    explicit TestEnvironment(Folders folders = Folders::OnDisk);
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    QString root() const;
    QString dataDir() const;
    QString keychainDir() const;

    // A "reinstall": a new, empty data folder; the keychain folder stays.
    void replaceDataDir();

    static QDateTime defaultNow(); // 2026-12-14 10:00:00 +08:00
    // Waits (at most 3 s) until the push client listens; a launch starts it with its first frame.
    static bool waitForPushClient();
    void setNow(const QDateTime &now);
    void advanceSeconds(qint64 seconds);
    void advanceMSecs(qint64 msecs);

private:
    static QString folderTemplate(Folders folders);

    QTemporaryDir m_dir;
    int m_dataGeneration = 0;
};
