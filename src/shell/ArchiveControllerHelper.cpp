/*
 * Keeps two boolean flags in the standard user defaults under fixed keys. Each public method is a
 * one-line wrapper over a shared save, remove or read helper, and the tab-bar query combines the
 * two reads.
 */
#include "ArchiveControllerHelper.h"

#include "platform/UserDefaults.h"

namespace {
// These key strings are the only link to the stored values; renaming them orphans flags already
// saved on a device.
const auto kArchiveTag = "RemoteNotification_Archive_Tag";
const auto kEvaluationTag = "RemoteNotification_Evaluation_Tag";

// A flag is written only when it changes: a push and the screens that show it all set it.
void save(const char *key)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (!defaults.boolForKey(QLatin1String(key)))
        defaults.setObject(true, QLatin1String(key));
}

// The removal is skipped when the key is absent, so clearing a flag that is already cleared writes
// nothing.
void removeKey(const char *key)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (defaults.hasKey(QLatin1String(key)))
        defaults.removeObjectForKey(QLatin1String(key));
}

bool read(const char *key)
{
    return UserDefaults::standardUserDefaults().boolForKey(QLatin1String(key));
}
} // namespace

void ArchiveControllerHelper::saveArchiveMessageTag()
{
    save(kArchiveTag);
}

void ArchiveControllerHelper::deleteArchiveMessageTag()
{
    removeKey(kArchiveTag);
}

bool ArchiveControllerHelper::isHaveArchiveMessageTag()
{
    return read(kArchiveTag);
}

void ArchiveControllerHelper::saveEvaluationMessageTag()
{
    save(kEvaluationTag);
}

void ArchiveControllerHelper::deleteEvaluationMessageTag()
{
    removeKey(kEvaluationTag);
}

bool ArchiveControllerHelper::isHaveEvaluationMessageTag()
{
    return read(kEvaluationTag);
}

// True when either flag reads true. The archive flag is read first, and when it is true the
// evaluation flag is not read.
bool ArchiveControllerHelper::isHaveTabbarMessageTag()
{
    return isHaveArchiveMessageTag() || isHaveEvaluationMessageTag();
}
