#include "RouteListFlowDoubles.h"

#include "IRoute.h"
#include "MapServiceLinks.h"
#include "RouteManagerHelpers.h"
#include "cvnRecordingScreenFlows.h"

#include <QString>

namespace routelistflowtest {

namespace {

// A stored route as the route manager makes it: only its identifier matters here.
class SavedRoute final : public RouteManager::IPointListRoute {
public:
    explicit SavedRoute(uint32_t id) : m_id(id) {}
    int GetPointCount() const override { return 2; }
    int GetRouteType() const override { return RouteManager::kSavedRoute; }
    bool SaveState(int) const override { return false; }
    bool RestoreState(int) override { return false; }
    bool GetPoint(int, PointInfo&) const override { return false; }
    int GetCurrentPointIndex() const override { return 0; }
    UgdsManager::UgdsID_t GetRouteId() const override { return m_id; }
    bool SetCurrentPoint(int) override { return false; }
    bool NeedsConversion() const override { return false; }
    RouteManager::IRoutePtr Convert() override { return {}; }

private:
    uint32_t m_id;
};

class RecordingRouteManager final : public IRouteManagerLink {
public:
    RecordingRouteManager(Log* log, const OtherAreas* areas) : m_log(log), m_areas(areas) {}
    int StopActiveRoute() override
    {
        m_log->push_back("route stop");
        return 1;
    }
    bool HasActiveRoute() override { return m_areas->routeActive; }
    RouteManager::IPointListRoute* CreateSavedRoute(uint32_t routeId) override { return new SavedRoute(routeId); }
    bool StartRoute(const QSharedPointer<RouteManager::IRoute>& route, bool addToRecent) override
    {
        auto* ours = dynamic_cast<const SavedRoute*>(route.data());
        m_log->push_back("route start " + std::to_string(ours != nullptr ? ours->GetRouteId() : 0u) +
                         (addToRecent ? " recent" : ""));
        return true;
    }

private:
    Log* m_log;
    const OtherAreas* m_areas;
};

}  // namespace

struct OtherAreas::Parts {
    Parts(Log* log, const OtherAreas* areas) : map(log), routes(log, areas) {}
    cvnScreensTesting::RecordingMapEntries map;
    cvnScreensTesting::ImportExportEntries importExport;
    RecordingRouteManager routes;
};

OtherAreas::OtherAreas(Log* log) : m_parts(std::make_unique<Parts>(log, this))
{
    cvnScreensTesting::RegisterScriptedMessageBoxFlow(log);
    cvnScreensTesting::RegisterRecordingFlows(log, {"ImportFlow", "ExportFlow"});
    SetRouteManager(true);
    RouteManager::SetModalQuestion([log, this](const QString& text, const QString& title, unsigned flags, int ms) {
        log->push_back("question '" + text.toStdString() + "' '" + title.toStdString() + "' " +
                       QString::number(flags, 16).toStdString() + " " + std::to_string(ms));
        return cancelAccepted;
    });
}

OtherAreas::~OtherAreas()
{
    RouteManager::SetModalQuestion(nullptr);
    SetRouteManagerLink(nullptr);
    for (const char* type : {"MessageBoxFlow", "ImportFlow", "ExportFlow"})
        RegisterFlowFactory(QLatin1String(type), nullptr);
}

void OtherAreas::SetRouteManager(bool present) { SetRouteManagerLink(present ? &m_parts->routes : nullptr); }

bool OtherAreas::Answer(int result)
{
    cvnScreensTesting::ScriptedMessageBoxFlow* boxes = cvnScreensTesting::MessageBoxes();
    return boxes != nullptr && boxes->Answer(result);
}

}  // namespace routelistflowtest
