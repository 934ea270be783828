/*
 * Defines the lcComponents logging category, named client.ui.
 */
#include "ComponentsLogging.h"

Q_LOGGING_CATEGORY(lcComponents, "client.ui")
