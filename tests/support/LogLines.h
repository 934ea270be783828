#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The log lines written while it lives, as "category: message"; they still reach the log.
// One at a time; lines of other threads are recorded too.
class LogLines final
{
    Q_DISABLE_COPY_MOVE(LogLines)
public:
    LogLines()
    {
        Q_ASSERT(!s_current);
        s_current = this;
        m_previous = qInstallMessageHandler(record);
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    QStringList lines() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    // The lines of one category, without it.
    QStringList linesOf(const char *category) const
    {
        const QString prefix = QLatin1String(category) + QStringLiteral(": ");
        QStringList found;
        for (const QString &line : lines()) {
            if (line.startsWith(prefix))
                found << line.mid(prefix.size());
        }
        return found;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        LogLines *self = s_current;
        if (!self)
            return;
        {
            const QMutexLocker lock(&self->m_mutex);
            self->m_lines << QLatin1String(context.category ? context.category : "default") +
                                 QStringLiteral(": ") + message;
        }
        if (self->m_previous)
            self->m_previous(type, context, message);
    }

    inline static LogLines *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// The developer diagnostics (client.diagnostics, off by default) written while it lives.
class DiagnosticsShown final
{
    Q_DISABLE_COPY_MOVE(DiagnosticsShown)
public:
    DiagnosticsShown() { QLoggingCategory::setFilterRules(QStringLiteral("client.diagnostics.debug=true")); }
    ~DiagnosticsShown() { QLoggingCategory::setFilterRules(QString()); }
};
