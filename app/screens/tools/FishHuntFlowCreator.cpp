#include "FishHuntFlowCreator.h"

#include "SunMoonFlowCreator.h"
#include "UIFlowMngr.h"

FishHuntFlowCreator::FishHuntFlowCreator(QObject* parent) : QObject(parent) {}

FishHuntFlowCreator::~FishHuntFlowCreator() = default;

UIFlowMngr* FishHuntFlowCreator::CreateFlow(cvnDGeodeticPos3D_t* position, SYSTEMTIME* dateTime)
{
    m_flow = LaunchPosDateFlow(QStringLiteral("FishHuntFlow"), QStringLiteral("MainFishHuntFlow"), position, dateTime);
    return m_flow;
}
