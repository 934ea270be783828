#pragma once

#include <QString>
#include <QStringList>

// Writes a short report file when the process dies of a fatal signal (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGABRT): the signal, the process id, the start time and a raw
// backtrace. Then the signal takes its default course, so the process still ends as it
// would have. The report is written with async-signal-safe calls only, into a file
// whose name is fixed when the reporter starts.
class CrashReporter final
{
public:
    // Installs the handlers; reports go into `directory` (made when missing).
    // False when the folder cannot be made. Starting again moves the reports.
    static bool startWithDirectory(const QString &directory);
    // Removes the handlers (the signals take their defaults again).
    static void stop();
    static bool isStarted();

    static QString reportsDirectory();
    // The file the next report goes to.
    static QString reportFilePath();
    // Reports left by earlier runs, oldest first.
    static QStringList pendingReports();
};
