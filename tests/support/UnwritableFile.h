#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Makes a file read-only to this process while it lives, also for root, who writes any file
// whatever its mode: there the file is made immutable. `isReadOnly()` says whether that
// worked, so a test can skip on a machine that allows neither.
class UnwritableFile final
{
public:
    explicit UnwritableFile(const QString &path)
        : m_path(path)
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (!isReadOnly())
            m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    ~UnwritableFile()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    UnwritableFile(const UnwritableFile &) = delete;
    UnwritableFile &operator=(const UnwritableFile &) = delete;

    bool isReadOnly() const
    {
        QFile file(m_path);
        return !file.open(QIODevice::ReadWrite); // opening for writing changes nothing yet
    }

private:
    QString m_path;
    bool m_immutable = false;
};
