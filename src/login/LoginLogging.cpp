/*
 * Defines the client.login logging category used by the login warnings.
 */
#include "LoginLogging.h"

Q_LOGGING_CATEGORY(lcLogin, "client.login")
