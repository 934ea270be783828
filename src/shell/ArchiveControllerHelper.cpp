#include "ArchiveControllerHelper.h"

#include "platform/UserDefaults.h"

namespace {
const auto kArchiveTag = "RemoteNotification_Archive_Tag";
const auto kEvaluationTag = "RemoteNotification_Evaluation_Tag";

void save(const char *key)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(true, QLatin1String(key));
    defaults.synchronize();
}

void removeKey(const char *key)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(QLatin1String(key));
    defaults.synchronize();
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

bool ArchiveControllerHelper::isHaveTabbarMessageTag()
{
    return isHaveArchiveMessageTag() || isHaveEvaluationMessageTag();
}
