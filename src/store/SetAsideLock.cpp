#include "SetAsideLock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// The folders this process holds locked: their descriptor and how many holders share it.
struct HeldFolder
{
    int fd = -1;
    int holders = 0;
};

QHash<QString, HeldFolder> &heldFolders()
{
    static QHash<QString, HeldFolder> held;
    return held;
}
} // namespace

SetAsideLock::SetAsideLock(const QString &storePath)
    : m_folder(QFileInfo(storePath).absolutePath())
{
    HeldFolder &folder = heldFolders()[m_folder];
    if (folder.holders > 0) {
        ++folder.holders;
        m_held = true;
        return;
    }
    const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened cannot take a set-aside either: its renames fail alike.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        heldFolders().remove(m_folder);
        return;
    }
    folder = {fd, 1};
    m_held = true;
}

SetAsideLock::~SetAsideLock()
{
    if (!m_held)
        return;
    auto found = heldFolders().find(m_folder);
    if (found == heldFolders().end() || --found->holders > 0)
        return;
    if (found->fd >= 0)
        ::close(found->fd);
    heldFolders().erase(found);
}
