#include "DataFolderLock.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

Q_LOGGING_CATEGORY(lcDataFolder, "client.platform.datafolder")

namespace {
// Tries at the file the name leads to: one more after the name is taken from a file of other
// names, and a few where other clients replace it meanwhile.
constexpr int kLockTries = 8;

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

struct flock wholeFile(short type)
{
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // to the end, however far the file grows
    lock.l_pid = 0; // an open file description's lock names no process
    return lock;
}

// The process id a holder wrote, while that process runs; 0 for anything else (an empty file, a
// holder that wrote none, one left by a client that was killed and whose number nothing holds).
qint64 writtenPid(int fd)
{
    char text[24] = {};
    const ssize_t length = ::pread(fd, text, sizeof(text) - 1, 0);
    if (length <= 0)
        return 0;
    qint64 pid = 0;
    ssize_t at = 0;
    for (; at < length && text[at] >= '0' && text[at] <= '9' && pid < (qint64(1) << 32); ++at)
        pid = pid * 10 + (text[at] - '0');
    if (at == 0 || (at < length && text[at] != '\n') || pid <= 0 || pid > INT_MAX || pid == ::getpid())
        return 0;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM ? pid : 0;
}

// Whether a path could name a file at all: no longer than PATH_MAX, no name in it longer than NAME_MAX.
bool canBeNamed(const QByteArray &path)
{
    if (path.size() >= PATH_MAX)
        return false;
    for (qsizetype start = 0, end = 0; start < path.size(); start = end + 1) {
        end = path.indexOf('/', start);
        if (end < 0)
            end = path.size();
        if (end - start > NAME_MAX)
            return false;
    }
    return true;
}
} // namespace

DataFolderLock::DataFolderLock(const QString &folder) : DataFolderLock(QFile::encodeName(folder)) {}

DataFolderLock::DataFolderLock(const QByteArray &folder)
    : m_folder(QDir::cleanPath(QFile::decodeName(folder)))
{
    const QByteArray name = Paths::cleanName(folder);
    const QByteArray path = name + '/' + kFileName;
    // A file no path can name is not tried, and nothing is made for it, the folders above included.
    if (!canBeNamed(path)) {
        m_reason = QStringLiteral("%1 cannot be opened: %2")
                       .arg(QLatin1String(kFileName), systemMessage(ENAMETOOLONG));
        return;
    }
    Paths::makeFolder(name);
    for (int tries = 0; tries < kLockTries; ++tries) {
        if (tryLock(path))
            return;
    }
    m_reason = QStringLiteral("%1 was given to another file each time it was locked (%2 tries)")
                   .arg(QLatin1String(kFileName))
                   .arg(kLockTries);
}

bool DataFolderLock::tryLock(const QByteArray &path)
{
    // Never truncated on opening: the file may be another client's, holding its process id.
    // Never followed either, so a link there cannot lock or write a file elsewhere.
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  S_IRUSR | S_IWUSR);
    if (m_fd < 0) {
        m_reason = QStringLiteral("%1 cannot be opened: %2").arg(QLatin1String(kFileName), systemMessage(errno));
        return true;
    }
    struct stat status;
    if (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        m_reason = QStringLiteral("%1 is not a regular file").arg(QLatin1String(kFileName));
        ::close(std::exchange(m_fd, -1));
        return true;
    }
    struct flock lock = wholeFile(F_WRLCK);
    // Looked at before it is written: a second name of another file (a hard link), or another
    // user's file, would be written into and emptied by whoever holds the folder. A lock, which
    // changes nothing in a file, tells first whether a client holds the folder.
    const bool locked = ::fcntl(m_fd, F_OFD_SETLK, &lock) == 0;
    const int error = locked ? 0 : errno;
    if (locked || error == EAGAIN || error == EACCES) {
        // A lock counts only for the file the name leads to once it is held: between this open
        // and this lock, the client holding the folder may have given the name to a fresh file.
        struct stat named;
        if (::fstat(m_fd, &status) != 0 || ::lstat(path.constData(), &named) != 0 || named.st_dev != status.st_dev
            || named.st_ino != status.st_ino) {
            ::close(std::exchange(m_fd, -1));
            return false;
        }
    }
    m_fileDevice = quint64(status.st_dev);
    m_fileInode = quint64(status.st_ino);
    if (locked && status.st_uid != ::geteuid()) {
        m_reason = QStringLiteral("%1 is another user's file").arg(QLatin1String(kFileName));
    } else if (locked && status.st_nlink != 1) {
        // Held, so no client runs on the folder: the name is taken from the file of other names,
        // which stays as it is, and the next try makes a fresh file of one name under it. Killed
        // in between, a client leaves no file behind, only the name free for the next launch.
        const int unlinked = ::unlink(path.constData()) == 0 ? 0 : errno;
        if (unlinked == 0) {
            ::close(std::exchange(m_fd, -1));
            return false;
        }
        m_reason = QStringLiteral("%1 has other names (%2 links) and cannot be given to a fresh file: %3")
                       .arg(QLatin1String(kFileName))
                       .arg(status.st_nlink)
                       .arg(systemMessage(unlinked));
    }
    if (!m_reason.isEmpty()) {
        ::close(std::exchange(m_fd, -1));
        return true;
    }
    if (!locked) {
        if (error == EAGAIN || error == EACCES) {
            m_state = State::InUse;
            m_holderPid = writtenPid(m_fd);
        } else {
            // ENOLCK, EOPNOTSUPP, EINVAL: a file system (or kernel) that keeps no such locks.
            m_reason = QStringLiteral("%1 cannot be locked: %2").arg(QLatin1String(kFileName), systemMessage(error));
        }
        ::close(std::exchange(m_fd, -1));
        return true;
    }
    m_state = State::Held;
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    // A holder whose number cannot be written (a full disk) still holds the folder; others then
    // cannot name it.
    if (::pwrite(m_fd, pid.constData(), size_t(pid.size()), 0) == pid.size())
        static_cast<void>(::ftruncate(m_fd, pid.size()));
    return true;
}

DataFolderLock::~DataFolderLock()
{
    if (m_fd < 0)
        return;
    // Emptied while still held, so no later reader takes the number for a running holder.
    static_cast<void>(::ftruncate(m_fd, 0));
    ::close(m_fd);
}

void DataFolderLock::sayInUse(const QString &holder) const
{
    const QString process = m_holderPid > 0 ? QStringLiteral(" (process %1)").arg(m_holderPid) : QString();
    qCWarning(lcDataFolder).noquote() << QStringLiteral("the data folder %1 is in use by another client%2%3; this one ends")
                                             .arg(QDir::toNativeSeparators(m_folder), process, holder);
}

bool DataFolderLock::beginRun() const
{
    switch (m_state) {
    case State::Held:
        return true;
    case State::InUse:
        sayInUse(QString());
        return false;
    case State::Unavailable:
        break;
    }
    const QString reason = QStringLiteral("the data folder cannot be locked (%1)").arg(m_reason);
    Paths::keepRunInMemory(reason);
    qCWarning(lcDataFolder).noquote()
        << QStringLiteral("the data folder %1 cannot be locked (%2): nothing in it is written, renamed or removed, "
                          "and what this run keeps stays in memory until it ends")
               .arg(QDir::toNativeSeparators(m_folder), m_reason);
    return true;
}
