/*
 * Defines the wallet logging category, named "client.wallet".
 */
#include "WalletLogging.h"

Q_LOGGING_CATEGORY(lcWallet, "client.wallet")
