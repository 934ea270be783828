/*
 * Starts the sample service from the command line. It reads a port and three folders, with
 * defaults, refuses a port outside 0 to 65535 or a missing replies folder with exit code 2, then
 * builds the service and listens. A failed listen exits with 1. Otherwise it prints the bound
 * address and runs the event loop, which serves the requests.
 */
#include "SampleService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sample-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local stand-in for the platform's HTTP service: serves <replies>/<endpoint>.json "
                       "for POST /<endpoint>, stores POST /upload and serves GET /files/<key>."));
    parser.addHelpOption();
    // The client's default address points at this port.
    const QString defaultPort = QStringLiteral("8765");
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port on 127.0.0.1 (0: a free one; default %1).").arg(defaultPort),
                                  QStringLiteral("N"), defaultPort);
    // The defaults are absolute (the source tree it was built from), so it runs from any folder.
    const QString defaultReplies = QStringLiteral(SAMPLE_REPLIES_DIR);
    // The uploads default sits in the system temp folder.
    const QString defaultUploads = QDir::temp().filePath(QStringLiteral("member-client-sample-uploads"));
    const QString defaultFiles = QStringLiteral(SAMPLE_FILES_DIR);
    const QString withDefault = QStringLiteral("%1 (default %2).");
    const QCommandLineOption replies(
        QStringLiteral("replies"),
        withDefault.arg(QStringLiteral("Folder of the sample replies"), defaultReplies),
        QStringLiteral("dir"), defaultReplies);
    const QCommandLineOption uploads(
        QStringLiteral("uploads"),
        withDefault.arg(QStringLiteral("Folder where uploaded files are kept"), defaultUploads),
        QStringLiteral("dir"), defaultUploads);
    const QCommandLineOption files(
        QStringLiteral("files"),
        withDefault.arg(QStringLiteral("Folder of the sample files served under files/"), defaultFiles),
        QStringLiteral("dir"), defaultFiles);
    parser.addOptions({port, replies, uploads, files});
    // QCommandLineParser::process handles --help itself and exits on unknown options, so the
    // values read below are only reached on a valid command line.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool ok = false;
    const uint requested = parser.value(port).toUInt(&ok);
    // toUInt accepts values up to 4294967295, so the range check must come before the quint16
    // cast: "70000" parses with ok true but is refused here instead of wrapping to 4464.
    if (!ok || requested > 65535) {
        err << "sample-service: --port takes a number from 0 to 65535" << Qt::endl;
        return 2;
    }
    // Only the replies folder is checked here; the uploads and files folders go to the service
    // unchecked.
    if (!QDir(parser.value(replies)).exists()) {
        err << "sample-service: no replies folder " << parser.value(replies) << Qt::endl;
        return 2;
    }

    SampleService service(parser.value(replies), parser.value(uploads), parser.value(files));
    // listen returns the bound port, so with 0 requested this is the free port that was picked,
    // and 0 itself means failure.
    const quint16 actual = service.listen(quint16(requested));
    if (actual == 0) {
        err << "sample-service: cannot listen on 127.0.0.1:" << requested << Qt::endl;
        return 1;
    }
    out << "listening on http://127.0.0.1:" << actual << "/" << Qt::endl; // endl flushes: scripts read this line
    // The service lives on main's stack, so it stays alive for as long as the event loop runs.
    return app.exec();
}
