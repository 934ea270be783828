#pragma once

#include <QLoggingCategory>

// Log category of the shared interface components.
Q_DECLARE_LOGGING_CATEGORY(lcComponents)
