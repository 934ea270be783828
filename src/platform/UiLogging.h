#pragma once

#include <QLoggingCategory>

// Log category of the screen, window and controller stand-ins.
Q_DECLARE_LOGGING_CATEGORY(lcPlatformUi)
