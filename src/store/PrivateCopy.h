#pragma once

#include <QTemporaryDir>
#include <optional>

class QString;
struct sqlite3;

// The store copied into a private folder and opened there, where SQLite may play a journal
// back or rebuild the log's index without touching the store's own files. The copy is read
// through SQLite: a read-only connection's backup, or, where that cannot be (a journal that
// SQLite would play back first, a log whose index cannot be made), the files' bytes read
// through SQLite's file layer under its shared lock, while no log index exists.
//
// A file that must stay untouched (one set aside, or a store in a data folder this run may not
// write) is only read: its bytes are copied, and nothing is made beside it (no connection opens
// it, so no log or log index appears beside it, whichever names it has).
class PrivateCopy final
{
public:
    enum class Source { Store, Untouched };

    explicit PrivateCopy(const QString &path, Source source = Source::Store);
    // An untouched file whose journals have names of their own (empty: none).
    PrivateCopy(const QString &path, const QString &wal, const QString &journal);
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy &) = delete;
    PrivateCopy &operator=(const PrivateCopy &) = delete;

    sqlite3 *db() const { return m_db; }
    bool isWhole();

    // Removes the copies that runs which ended without removing theirs (killed, say) left in
    // the temporary folder: folders named as this class names them, of this user, whose run
    // has ended and which hold nothing but a copy; never through a link. Once per run: later
    // calls do nothing.
    static void removeLeftovers();

private:
    QTemporaryDir m_dir;
    sqlite3 *m_db = nullptr;
    std::optional<bool> m_whole;
};
