// The waypoint area's launch functions and the creator of the waypoint details and creation
// flows, installed into the links the other areas call.
#include "ScreenLinks.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "WaypointInterfaces.h"
#include "WptFlowCreator.h"
#include "WptFlowMngr.h"

#include <QMetaType>
#include <QObject>

// The track and route lists' launchers (TrackListFlowMngr.h, RouteListFlowMngr.h, whose
// record types clash with the links' own).
UIFlowMngr* TrackListFlowAttachMedia(QString path);
UIFlowMngr* RouteListFlowAttachMedia(const QString& path);

namespace {

// Carries the waypoint to the new flow's OnSetWaypointData(Waypoints::IWaypointPtr&) before it
// starts; one per call.
class WaypointDataSender : public QObject {
    Q_OBJECT
signals:
    void sigSetWaypointData(Waypoints::IWaypointPtr& waypoint);
};

UIFlowMngr* FlowOf(const char* type, const char* instance)
{
    return GetOrCreateFlow(QLatin1String(type), QLatin1String(instance), false);
}

UIFlowMngr* SelectOn(const char* type, const char* instance, const char* signal, const char* invokable,
                     QObject* receiver, const char* slot)
{
    UIFlowMngr* flow = FlowOf(type, instance);
    if (flow == nullptr || receiver == nullptr || slot == nullptr)
        return nullptr;
    if (!QObject::connect(flow, signal, receiver, slot))
        return nullptr;
    if (!InvokeBySignature(flow, invokable))
        return nullptr;
    flow->show();
    return flow;
}

UIFlowMngr* AttachOn(const char* type, const char* instance, const char* invokable, const QString& path)
{
    UIFlowMngr* flow = FlowOf(type, instance);
    if (flow == nullptr)
        return nullptr;
    QString file = path;
    if (!InvokeBySignature(flow, invokable, Q_ARG(QString&, file)))
        return nullptr;
    flow->show();
    return flow;
}

class WaypointAreaEntries final : public IWaypointAreaEntries {
public:
    UIFlowMngr* StartWaypointSelection(QObject* receiver, const char* slot) override
    {
        return SelectOn("WptFlow", "MainWptFlow", SIGNAL(ListMode_WaypointSelected(UserDataObjects::UdoID_t)),
                        "1ShowWptList()", receiver, slot);
    }
    UIFlowMngr* StartGeocacheSelection(QObject* receiver, const char* slot) override
    {
        return SelectOn("GcFlow", "MainGcFlow", SIGNAL(GeocacheSelected(UserDataObjects::UdoID_t)),
                        "1ShowGeocacheList()", receiver, slot);
    }
    UIFlowMngr* WptFlowAttachMedia(const QString& path) override
    {
        return AttachOn("WptFlow", "MainWptFlow", "1AttachMediaToWaypoint(QString&)", path);
    }
    UIFlowMngr* GcFlowAttachMedia(const QString& path) override
    {
        return AttachOn("GcFlow", "MainGcFlow", "1AttachMediaToGeocache(QString&)", path);
    }
    UIFlowMngr* TrackListFlowAttachMedia(const QString& path) override { return ::TrackListFlowAttachMedia(path); }
    UIFlowMngr* RouteListFlowAttachMedia(const QString& path) override { return ::RouteListFlowAttachMedia(path); }
    UIFlowMngr* ShowGeocacheDetailsFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot) override
    {
        UIFlowMngr* flow = FlowOf("GcFlow", "SearchNearbyDetails");
        if (flow == nullptr)
            return nullptr;
        if (receiver != nullptr && slot != nullptr &&
            !QObject::connect(flow, SIGNAL(DetailsClosed()), receiver, slot, Qt::QueuedConnection))
            return nullptr;
        if (!InvokeBySignature(flow, "1ShowGeocacheDetails(UserDataObjects::UdoID_t)",
                               Q_ARG(UserDataObjects::UdoID_t, id)))
            return nullptr;
        flow->show();
        return flow;
    }
    UIFlowMngr* ShowGeocacheDescriptionFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot) override
    {
        return DetailsThen(id, receiver, slot, "1ShowGeocacheDescription()");
    }
    UIFlowMngr* ShowGeocacheLogsFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot) override
    {
        return DetailsThen(id, receiver, slot, "1ShowGeocacheLogs()");
    }
    UIFlowMngr* ShowGeocacheHintsFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot) override
    {
        return DetailsThen(id, receiver, slot, "1ShowGeocacheHints()");
    }

private:
    UIFlowMngr* DetailsThen(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot, const char* page)
    {
        UIFlowMngr* flow = ShowGeocacheDetailsFlow(id, receiver, slot);
        if (flow == nullptr || !InvokeBySignature(flow, page))
            return nullptr;
        return flow;
    }
};

// CWptFlowCreator's steps: the flow of the type and instance made, handed the waypoint and
// started; its results tied to the receiver's slots that were given.
bool CreateWaypointFlow(const QString& type, const QString& instance, const CWptFlowCreator::WaypointPtr& waypoint,
                        QObject* receiver, const char* exitSlot, const char* saveSlot, const char* viewParentSlot)
{
    UIFlowMngr* flow = GetOrCreateFlow(type, instance, false);
    if (flow == nullptr)
        return false;
    WaypointDataSender sender;
    if (QObject::connect(&sender, SIGNAL(sigSetWaypointData(Waypoints::IWaypointPtr&)), flow,
                         SLOT(OnSetWaypointData(Waypoints::IWaypointPtr&)), Qt::DirectConnection)) {
        Waypoints::IWaypointPtr handed = waypoint;
        emit sender.sigSetWaypointData(handed);
        QObject::disconnect(&sender, nullptr, flow, nullptr);
    }
    flow->Start();
    if (receiver != nullptr) {
        // Only the creation flow announces a save.
        if (saveSlot != nullptr && flow->metaObject()->indexOfSignal("save()") >= 0)
            QObject::connect(flow, SIGNAL(save()), receiver, saveSlot, Qt::DirectConnection);
        if (exitSlot != nullptr)
            QObject::connect(flow, SIGNAL(exit(bool)), receiver, exitSlot, Qt::DirectConnection);
        if (viewParentSlot != nullptr)
            QObject::connect(flow, SIGNAL(sigViewParentGeocache()), receiver, viewParentSlot, Qt::DirectConnection);
    }
    return true;
}

}  // namespace

void InstallWaypointFlowLinks()
{
    static WaypointAreaEntries entries;
    qRegisterMetaType<UserDataObjects::UdoID_t>("UserDataObjects::UdoID_t");
    qRegisterMetaType<Waypoints::IWaypointsSSProviderPtr*>("Waypoints::IWaypointsSSProviderPtr*");
    qRegisterMetaType<UGDS_Object_e>("UGDS_Object_e");
    qRegisterMetaType<QVector<uint>>("QVector<uint>");
    SetWaypointAreaEntries(&entries);
    CWptFlowCreator::SetCreator(CreateWaypointFlow);
}

// In the program the links are there before any area calls them: this file comes in with the
// flow's factory.
namespace {
const bool g_linksInstalled = (InstallWaypointFlowLinks(), true);
}  // namespace

#include "WptFlowLinks.moc"
