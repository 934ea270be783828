/*
 * Defines the shell's logging category, named "client.shell".
 */
#include "ShellLogging.h"

Q_LOGGING_CATEGORY(lcShell, "client.shell")
