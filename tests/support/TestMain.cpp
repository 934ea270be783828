#include "TestRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace TestRegistry {
std::vector<std::pair<const char *, Factory>> &entries()
{
    static std::vector<std::pair<const char *, Factory>> list;
    return list;
}
} // namespace TestRegistry

// Runs every registered test class, or only those named with -class Name (repeatable);
// the remaining arguments go to QTest as usual (e.g. a test function name).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#if defined(CLIENT_TEST_FONTCONFIG) && defined(CLIENT_TEST_CACHE_HOME)
    // The suite's cache folder, also when a test program is run by hand (over the user's own
    // XDG_CACHE_HOME too); under ctest, or as a test's child, the program keeps the one it got.
    if (qgetenv("FONTCONFIG_FILE") != CLIENT_TEST_FONTCONFIG || qEnvironmentVariableIsEmpty("XDG_CACHE_HOME"))
        qputenv("XDG_CACHE_HOME", CLIENT_TEST_CACHE_HOME);
#endif
#ifdef CLIENT_TEST_FONTCONFIG
    // The suite's fonts, also when a test program is run by hand.
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", CLIENT_TEST_FONTCONFIG);
#endif
    // A sound server nobody listens on, for the tests and the clients they start: the sound
    // library then finds no server of the machine's, and makes no folder of its own in the
    // temporary folder nor a link to it in the home folder.
    qputenv("PULSE_SERVER", "unix:/nonexistent/member-client-tests-sound");
    // The default data and keychain folders (those a test reaches outside its TestEnvironment)
    // lie in a folder of the program's own, removed as it ends, never in the user's home; a
    // program that a test runs as its child keeps its parent's. Static, so that a program that
    // ends through exit() (Qt's --help-all) removes it too.
    const QString dataHomeName = QStringLiteral("member-client-tests-data-");
    static std::optional<QTemporaryDir> dataHome;
    if (!QFileInfo(qEnvironmentVariable("XDG_DATA_HOME")).fileName().startsWith(dataHomeName)) {
        dataHome.emplace(QDir::tempPath() + QLatin1Char('/') + dataHomeName + QStringLiteral("XXXXXX"));
        if (dataHome->isValid())
            qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome->path()));
    }
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("member-client-tests"));

    QStringList only;
    QStringList args{QString::fromLocal8Bit(argv[0])};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("-class") && i + 1 < argc)
            only << QString::fromLocal8Bit(argv[++i]);
        else
            args << a;
    }

    int failures = 0;
    for (auto &[name, factory] : TestRegistry::entries()) {
        if (!only.isEmpty() && !only.contains(QLatin1String(name)))
            continue;
        std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), args);
    }
    return failures == 0 ? 0 : 1;
}
