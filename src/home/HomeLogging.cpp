/*
 * Defines the home module's logging category, named client.home.
 */
#include "HomeLogging.h"

Q_LOGGING_CATEGORY(lcHome, "client.home")
