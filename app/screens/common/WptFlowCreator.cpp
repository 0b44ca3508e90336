#include "WptFlowCreator.h"

#include <utility>

namespace {

CWptFlowCreator::Creator& Installed()
{
    static CWptFlowCreator::Creator creator;
    return creator;
}

}  // namespace

bool CWptFlowCreator::CreateFlow(const QString& type, const QString& instance, const WaypointPtr& waypoint,
                                 QObject* receiver, const char* exitSlot, const char* saveSlot,
                                 const char* viewParentSlot)
{
    const Creator& creator = Installed();
    return creator && !waypoint.isNull() && creator(type, instance, waypoint, receiver, exitSlot, saveSlot, viewParentSlot);
}

void CWptFlowCreator::SetCreator(Creator creator)
{
    Installed() = std::move(creator);
}
