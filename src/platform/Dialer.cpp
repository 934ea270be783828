#include "Dialer.h"

#include "AlertView.h"
#include "UiLogging.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {

Dialer::Opener &currentOpener()
{
    static Dialer::Opener opener;
    return opener;
}

// The desktop hands any address to xdg-open, which starts without a handler for "tel:"
// and then fails unseen: a call is placed only where a handler is registered.
bool systemHasCallHandler()
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return false;
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/tel")});
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(500);
        return false;
    }
    return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
}

bool systemOpener(const QUrl &url)
{
    return systemHasCallHandler() && QDesktopServices::openUrl(url);
}

} // namespace

QString Dialer::dialableNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    QString number;
    for (const QChar c : trimmed) {
        if (c >= u'0' && c <= u'9')
            number.append(c);
    }
    if (number.isEmpty())
        return QString(QLatin1String(""));
    if (trimmed.startsWith(u'+'))
        number.prepend(u'+');
    return number;
}

bool Dialer::dialTelephone(const QString &text)
{
    const QString number = dialableNumber(text);
    if (number.isEmpty())
        return false;
    auto *prompt = new AlertView(number, QString(),
                                 {QString::fromUtf8(kCancelTitle), QString::fromUtf8(kCallTitle)});
    prompt->setObjectName(QStringLiteral("dialPrompt"));
    prompt->show([number](qint64 index) {
        if (index == 1)
            placeCall(number);
    });
    return true;
}

bool Dialer::placeCall(const QString &text)
{
    const QString number = dialableNumber(text);
    if (number.isEmpty())
        return false;
    const QUrl url(QStringLiteral("tel:") + number);
    const Opener &opener = currentOpener();
    if (opener ? opener(url) : systemOpener(url))
        return true;
    qCInfo(lcPlatformUi) << "dialer: no handler places calls on this machine";
    (new AlertView(QString::fromUtf8(kCannotCallTitle), QString::fromUtf8(kCannotCallMessage),
                   {QString::fromUtf8(kDismissTitle)}))
        ->show();
    return false;
}

void Dialer::setOpener(Opener opener)
{
    currentOpener() = std::move(opener);
}
