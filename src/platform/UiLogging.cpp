/*
 * Defines the lcPlatformUi logging category, named "client.platform".
 */
#include "UiLogging.h"

Q_LOGGING_CATEGORY(lcPlatformUi, "client.platform")
