#include "network/AppConfig.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("member-client"));
    QApplication::setOrganizationName(QStringLiteral("member-client"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Member client of the payment-order platform"));
    parser.addHelpOption();
    const QCommandLineOption baseUrl(QStringLiteral("base-url"), QStringLiteral("Service base address."),
                                     QStringLiteral("url"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Data folder (Documents, Caches, settings.ini)."),
                                     QStringLiteral("dir"));
    const QCommandLineOption keychainDir(QStringLiteral("keychain-dir"),
                                         QStringLiteral("Folder of the keychain file."), QStringLiteral("dir"));
    const QCommandLineOption pushSocket(QStringLiteral("push-socket"),
                                       QStringLiteral("Local socket name on which push payloads arrive."),
                                       QStringLiteral("name"));
    parser.addOptions({baseUrl, dataDir, keychainDir, pushSocket});
    parser.process(app);

    if (parser.isSet(dataDir))
        Paths::setDataDir(parser.value(dataDir));
    if (parser.isSet(keychainDir))
        Paths::setKeychainDir(parser.value(keychainDir));
    AppConfig::registerDefaults();
    Settings::load();
    if (parser.isSet(baseUrl))
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), parser.value(baseUrl));
    if (parser.isSet(pushSocket))
        Settings::setOverride(QLatin1String(AppConfig::kPushSocket), parser.value(pushSocket));

    QWidget window;
    window.setFixedSize(375, 667);
    window.setWindowTitle(QStringLiteral("member-client"));
    window.show();
    return app.exec();
}
