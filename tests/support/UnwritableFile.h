#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <unistd.h>

// Makes a file or a folder read-only to this process while it lives, also for root, who
// writes anything whatever its mode: there it is made immutable. `isReadOnly()` says
// whether that worked, so a test can skip on a machine that allows neither.
class UnwritableFile final
{
public:
    explicit UnwritableFile(const QString &path)
        : m_path(path)
        , m_folder(QFileInfo(path).isDir())
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther |
                                        (m_folder ? QFile::ExeOwner : QFile::Permissions()));
        if (!isReadOnly())
            m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    ~UnwritableFile()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner |
                                          (m_folder ? QFile::ExeOwner : QFile::Permissions()));
    }
    UnwritableFile(const UnwritableFile &) = delete;
    UnwritableFile &operator=(const UnwritableFile &) = delete;

    bool isReadOnly() const
    {
        if (m_folder) {
            QFile probe(m_path + QStringLiteral("/.write-probe"));
            if (!probe.open(QIODevice::WriteOnly))
                return true;
            probe.remove();
            return false;
        }
        // Asked without opening it: closing a descriptor of an open database drops its locks.
        return ::access(QFile::encodeName(m_path).constData(), W_OK) != 0;
    }

private:
    QString m_path;
    bool m_folder;
    bool m_immutable = false;
};
