/*
 * Writes and reads text in the system clipboard's Clipboard mode; it returns false or a null
 * string when the application has no clipboard.
 */
#include "Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

bool Pasteboard::setString(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (text.isEmpty() || !clipboard)
        return false;
    clipboard->setText(text, QClipboard::Clipboard);
    return true;
}

QString Pasteboard::string()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return QString();
    const QString text = clipboard->text(QClipboard::Clipboard);
    return text.isEmpty() ? QString() : text;
}
