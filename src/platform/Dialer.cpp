/*
 * Turns a free text into a dialable number, asks the member to confirm it in an alert, and on
 * confirmation hands a "tel:" address on. Without a test opener, the call first runs a handler
 * query (xdg-mime unless a test set another program) without waiting; its output, a failure to
 * start or a two-second deadline settles the call, once, through a shared flag. The opener and the
 * query live in function-local statics that stay as set until replaced.
 */
#include "Dialer.h"

#include "AlertView.h"
#include "UiLogging.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

Dialer::Opener &currentOpener()
{
    static Dialer::Opener opener;
    return opener;
}

struct HandlerQuery
{
    QString program; // empty: xdg-mime from the path
    QStringList arguments;
};

HandlerQuery &currentHandlerQuery()
{
    static HandlerQuery query;
    return query;
}

constexpr int kHandlerQueryMs = 2000;

void sayCannotCall()
{
    qCInfo(lcPlatformUi) << "dialer: no handler places calls on this machine";
    (new AlertView(QString::fromUtf8(Dialer::kCannotCallTitle), QString::fromUtf8(Dialer::kCannotCallMessage),
                   {QString::fromUtf8(Dialer::kDismissTitle)}))
        ->show();
}

// The desktop hands any address to xdg-open, which starts without a handler for "tel:"
// and then fails unseen: a call is placed only where a handler is registered. The question
// goes to xdg-mime without waiting on it, so the screen never stalls while it answers.
void placeCallWhereAHandlerIs(const QUrl &url)
{
    // A copy, so filling in the xdg-mime defaults leaves the stored setting empty and it is looked
    // up again on each call.
    HandlerQuery query = currentHandlerQuery();
    if (query.program.isEmpty()) {
        query.program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        query.arguments = {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/tel")};
    }
    // findExecutable gives an empty path when xdg-mime is not found, so the alert shows at once.
    if (query.program.isEmpty()) {
        sayCannotCall();
        return;
    }
    // The timer is the process's child and is deleted with it.
    auto *process = new QProcess(qApp);
    auto *deadline = new QTimer(process);
    deadline->setSingleShot(true);
    // Each of the three connections holds its own copy of the lambda; the shared flag lets the
    // first one to fire settle the call for all.
    auto answered = std::make_shared<bool>(false);
    // Called once, with whether a handler was named; a late or second signal changes nothing.
    auto answer = [process, url, answered](bool hasHandler) {
        if (*answered)
            return;
        *answered = true;
        if (!hasHandler || !QDesktopServices::openUrl(url))
            sayCannotCall();
        if (process->state() != QProcess::NotRunning)
            process->kill(); // its end then deletes it
    };
    QObject::connect(process, &QProcess::finished, process, [process, answer](int exitCode, QProcess::ExitStatus status) {
        // A handler counts only on exit code 0 with non-blank output; printing just a newline
        // counts as none.
        answer(status == QProcess::NormalExit && exitCode == 0 && !process->readAllStandardOutput().trimmed().isEmpty());
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        // Only a failed start needs an answer here, since it is not followed by finished.
        if (error != QProcess::FailedToStart)
            return;
        answer(false);
        process->deleteLater();
    });
    // After 2000 ms the answer is no handler; killing the process then leads to finished, which
    // deletes it.
    QObject::connect(deadline, &QTimer::timeout, process, [answer] { answer(false); });
    deadline->start(kHandlerQueryMs);
    process->start(query.program, query.arguments);
}

} // namespace

// For example, " +86 (10) 1234" gives "+86101234", while "12+34" gives "1234" because only a
// leading plus is kept.
QString Dialer::dialableNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    QString number;
    for (const QChar c : trimmed) {
        if (c >= u'0' && c <= u'9')
            number.append(c);
    }
    // Checked before the plus is added, so "+" alone gives "".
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
    // Index 1 is the second button, the call title; cancelling does nothing.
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
    // The system path returns true before the query answers; failure shows only as the alert.
    if (!opener) {
        placeCallWhereAHandlerIs(url);
        return true;
    }
    if (opener(url))
        return true;
    sayCannotCall();
    return false;
}

void Dialer::setOpener(Opener opener)
{
    currentOpener() = std::move(opener);
}

void Dialer::setHandlerQuery(const QString &program, const QStringList &arguments)
{
    currentHandlerQuery() = HandlerQuery{program, arguments};
}
