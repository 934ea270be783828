#pragma once

#include <QTemporaryDir>
#include <optional>

class QString;
struct sqlite3;

// The store and its journals copied into a private folder and opened there, where SQLite may
// play a journal back or rebuild the log's index without touching the files themselves. The
// copy reads the files outside SQLite: only while no connection of ours has them open.
class PrivateCopy final
{
public:
    explicit PrivateCopy(const QString &path);
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy &) = delete;
    PrivateCopy &operator=(const PrivateCopy &) = delete;

    sqlite3 *db() const { return m_db; }
    bool isWhole();

private:
    QTemporaryDir m_dir;
    sqlite3 *m_db = nullptr;
    std::optional<bool> m_whole;
};
