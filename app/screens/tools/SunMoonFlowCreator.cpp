#include "SunMoonFlowCreator.h"

#include "UIFlowMngr.h"
#include "UiHelpers.h"

#include <QMetaType>

void RegisterPosDateArgumentTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<cvnDGeodeticPos3D_t*>("cvnDGeodeticPos3D_t*");
        qRegisterMetaType<SYSTEMTIME*>("SYSTEMTIME*");
        return true;
    }();
    (void)registered;
}

UIFlowMngr* LaunchPosDateFlow(const QString& type, const QString& instance, cvnDGeodeticPos3D_t* position,
                              SYSTEMTIME* dateTime)
{
    // The position is required: a flow that started without one would compute for 0 N 0 E.
    if (position == nullptr)
        return nullptr;
    RegisterPosDateArgumentTypes();
    UIFlowMngr* flow = GetOrCreateFlow(type, instance, false);
    if (flow == nullptr)
        return nullptr;
    InvokeBySignature(flow, "1OnSetPosDate(cvnDGeodeticPos3D_t*,SYSTEMTIME*)",
                      QGenericArgument("cvnDGeodeticPos3D_t *", &position),
                      QGenericArgument("SYSTEMTIME *", &dateTime));
    flow->Start();
    return flow;
}

SunMoonFlowCreator::SunMoonFlowCreator(QObject* parent) : QObject(parent) {}

SunMoonFlowCreator::~SunMoonFlowCreator() = default;

UIFlowMngr* SunMoonFlowCreator::CreateFlow(cvnDGeodeticPos3D_t* position, SYSTEMTIME* dateTime)
{
    m_flow = LaunchPosDateFlow(QStringLiteral("SunMoonFlow"), QStringLiteral("MainSunMoonFlow"), position, dateTime);
    return m_flow;
}
