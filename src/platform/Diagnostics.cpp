/*
 * Defines the diagnostics category; its debug lines are off by default.
 */
#include "Diagnostics.h"

Q_LOGGING_CATEGORY(lcDiagnostics, "client.diagnostics", QtInfoMsg)
