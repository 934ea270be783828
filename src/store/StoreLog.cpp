/*
 * Defines the store's logging category, under which its warnings appear.
 */
#include "StoreLog.h"

Q_LOGGING_CATEGORY(lcStore, "client.store")
