#pragma once

#include <QString>

// Makes a data folder one client's for its whole run, as a desktop program holds its profile:
// a write lock on the file kFileName in the folder, tried once and never waited for, held until
// the object goes (or the process ends). It is a lock of the open file description (fcntl
// F_OFD_SETLK): it holds on NFS, and closing another descriptor of the file does not drop it.
// The holder writes its process id into the file, so that a client finding the folder in use
// can name it, and empties it again as it lets go: only into a file of this user's that has no
// other name (a hard link there would carry another file's content away). A file of other names
// there is left as it is: once its lock is held, its name goes to a fresh file of one name, which
// the holder locks and keeps. A lock counts only for the file the name leads to once it is held.
// Taking the lock makes nothing in the folder but that file (and the folder, where it is
// missing); a client that does not get it changes nothing, the file included.
class DataFolderLock final
{
public:
    static constexpr char kFileName[] = "client.lock";

    enum class State {
        Held,        // this object holds the folder
        InUse,       // another client (or program) holds it
        Unavailable, // it cannot be had: a folder this user may not write, no descriptor left,
                     // a file system without locks, another user's file at kFileName (or one of
                     // other names whose name cannot be taken from it), a path too long to name it
    };

    explicit DataFolderLock(const QString &folder);
    // The folder by its name's bytes: a name that is not UTF-8 is the folder it names, not the
    // one Qt's reading of it names (with U+FFFD in place of its other bytes).
    explicit DataFolderLock(const QByteArray &folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    State state() const { return m_state; }
    QString folder() const { return m_folder; }
    // InUse: the running process whose id the holder wrote, 0 where none can be told.
    qint64 holderPid() const { return m_holderPid; }
    // Unavailable: why, in the system's words.
    QString reason() const { return m_reason; }
    // Held or in use: the lock file's device and inode, which name it to the holder and others.
    quint64 fileDevice() const { return m_fileDevice; }
    quint64 fileInode() const { return m_fileInode; }

    // What a client's run does with the outcome, said in one log line where there is one to say:
    // held, it goes on; in use, it must end (false); unavailable, it goes on with what it would
    // write in the folder kept in memory (Paths::keepRunInMemory).
    bool beginRun() const;
    // In use: the one log line that says so and that this client ends, with what became of the
    // holder (`holder`, put after its name: ", brought to the front").
    void sayInUse(const QString &holder) const;

private:
    // One try at the file kFileName leads to: true once the outcome is known, false where the
    // name went to another file meanwhile (or was taken from a file of other names), to try again.
    bool tryLock(const QByteArray &path);

    QString m_folder;
    int m_fd = -1;
    State m_state = State::Unavailable;
    qint64 m_holderPid = 0;
    QString m_reason;
    quint64 m_fileDevice = 0;
    quint64 m_fileInode = 0;
};
