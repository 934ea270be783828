/*
 * Defines the lcDisputes logging category, named client.disputes.
 */
#include "DisputesLogging.h"

Q_LOGGING_CATEGORY(lcDisputes, "client.disputes")
