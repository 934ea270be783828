#pragma once

#include <QLoggingCategory>

// Log category of the request layer. Never log form bodies, tokens or replies.
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)
