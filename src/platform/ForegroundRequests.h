#pragma once

#include <QObject>
#include <QString>

class DataFolderLock;
class QLocalServer;
class QLocalSocket;

// A second launch on a data folder in use asks the client that holds it to come to the front,
// as a phone brings an app forward when it is opened again. The holder listens on a local
// socket named after the lock file it holds (its device and inode) and this user, in
// $XDG_RUNTIME_DIR where that is this user's own folder (mode 0700), else in the temporary
// folder with access for this user only; never in the data folder. Only the holder makes the
// socket or replaces one left there (by a client that was killed). Each side trusts the other
// only as a process of this user (SO_PEERCRED). The request is the line "front"; the holder
// shows its Screen (not minimised), raises and activates it, and answers "front" once it is the
// active window, or "not-front" where the window system has not made it so within kActivationMs.
// It comes forward only for a second launch that still waits: a request read after its asker
// closed its end (it gave up while this one was stopped or busy) is dropped.
class ForegroundRequests final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ForegroundRequests)
public:
    static constexpr int kAnswerMs = 3000;     // how long a second launch waits for the answer
    static constexpr int kActivationMs = 1000; // how long the holder waits for its window to be active

    // The holder's side: listens for the folder `lock` holds, or says in the log why it cannot.
    explicit ForegroundRequests(const DataFolderLock &lock, QObject *parent = nullptr);
    ~ForegroundRequests() override;
    bool isListening() const;

    struct Answer
    {
        bool front = false;
        QString said; // for the log line of the folder in use, after the holder's name
    };
    // The second launch's side: asks the holder of `lock` (in use) to come to the front and waits
    // up to timeoutMs for its answer.
    static Answer askHolder(const DataFolderLock &lock, int timeoutMs = kAnswerMs);

    // The socket's path for a lock file, in this process's environment; empty where no folder has
    // room for it (Qt binds a local socket to a path of at most 106 bytes).
    static QString socketPath(quint64 device, quint64 inode);

private:
    void acceptRequests();
    void readRequest(QLocalSocket *socket);
    void comeForward(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
};
