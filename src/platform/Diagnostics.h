#pragma once

#include <QLoggingCategory>

// Developer diagnostics (object lifetimes, taps, list cursors): debug lines, off unless
// QT_LOGGING_RULES="client.diagnostics.debug=true", so the log holds what a reader needs.
Q_DECLARE_LOGGING_CATEGORY(lcDiagnostics)
