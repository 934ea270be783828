/*
 * Defines the request layer's log category under the name client.network.
 */
#include "NetworkLogging.h"

Q_LOGGING_CATEGORY(lcNetwork, "client.network")
