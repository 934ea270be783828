#include "Dialer.h"

#include <QDesktopServices>

namespace {

Dialer::Opener &currentOpener()
{
    static Dialer::Opener opener;
    return opener;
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
    const QUrl url(QStringLiteral("tel:") + number);
    if (const Opener &opener = currentOpener())
        return opener(url);
    return QDesktopServices::openUrl(url);
}

void Dialer::setOpener(Opener opener)
{
    currentOpener() = std::move(opener);
}
