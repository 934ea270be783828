#pragma once

#include <QString>

// A folder path below `start` exactly `bytes` long (in ASCII), made of names of at most 200
// characters, as near as paths come to the system's limit of 4,095 bytes.
inline QString pathOfLength(const QString &start, qsizetype bytes)
{
    QString path = start;
    while (path.size() < bytes)
        path += QLatin1Char('/') + QString(qMin<qsizetype>(200, bytes - path.size() - 1), QLatin1Char('d'));
    return path;
}
