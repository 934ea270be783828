/*
 * Defines the lcExtensions logging category, named client.extensions.
 */
#include "ExtensionsLogging.h"

Q_LOGGING_CATEGORY(lcExtensions, "client.extensions")
