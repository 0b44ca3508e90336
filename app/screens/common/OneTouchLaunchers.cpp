#include "OneTouchLaunchers.h"

#include "UIFlowMngr.h"
#include "UiHelpers.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

const QString kFlowType = QStringLiteral("OneTouchFlow");
const QString kFlowInstance = QStringLiteral("MainOneTouchFlow");

// Where GetOrCreateFlow makes it: below the root frame.
UIFlowMngr* FindOneTouchFlow() { return FindFlow(kFlowType, kFlowInstance); }

UIFlowMngr* GetOrCreateOneTouchFlow() { return GetOrCreateFlow(kFlowType, kFlowInstance, false); }

// The flow when the method could be called on it.
UIFlowMngr* Call(UIFlowMngr* flow, const char* method)
{
    return flow != nullptr && QMetaObject::invokeMethod(flow, method) ? flow : nullptr;
}

// The entries of one context: the context is the only thing that differs.
template <const char* Context>
class ContextEntry final : public TranslatedCatalogueEntry {
public:
    using TranslatedCatalogueEntry::TranslatedCatalogueEntry;
    QString TranslatedText() const override { return QCoreApplication::translate(Context, m_text); }
};

constexpr char kFunctionName[] = "Function name";
constexpr char kFunctionType[] = "Function type";
constexpr char kLocationType[] = "Location type";
constexpr char kLocationsType[] = "Locations type";

using FunctionEntry = ContextEntry<kFunctionName>;
using KindEntry = ContextEntry<kFunctionType>;
using PlaceEntry = ContextEntry<kLocationType>;
using SearchEntry = ContextEntry<kLocationsType>;

const FunctionEntry kFunctions[] = {
    {QT_TRANSLATE_NOOP("Function name", "Zoom In"), ":/Icons/i_function_ZoomIn.mif", "1OnZoomIn()"},
    {QT_TRANSLATE_NOOP("Function name", "Zoom Out"), ":/Icons/i_function_ZoomOut.mif", "1OnZoomOut()"},
    {QT_TRANSLATE_NOOP("Function name", "Toggle Brightness"), ":/Icons/i_Brightness.mif", "1OnBrightness()"},
    {QT_TRANSLATE_NOOP("Function name", "Dashboard"), ":/Icons/i_function_dashboard.mif", "1OnDashboard()"},
    {QT_TRANSLATE_NOOP("Function name", "Dashboard Menu"), ":/Icons/i_function_dashboard.mif", "1OnCarousel()"},
    {QT_TRANSLATE_NOOP("Function name", "Geocache Details"), ":/Icons/i_Geocaching.mif", "1OnGeocacheDetails()"},
    {QT_TRANSLATE_NOOP("Function name", "Satellite Stats"), ":/Icons/i_Satellite.mif", "1OnSatelliteStats()"},
    {QT_TRANSLATE_NOOP("Function name", "Profile Selection"), ":/Icons/i_Profiles.mif", "1OnSelectProfile()"},
    {QT_TRANSLATE_NOOP("Function name", "Video Camera"), ":/Icons/i_function_VideoCamera.mif", "1OnVideoCamera()"},
    {QT_TRANSLATE_NOOP("Function name", "Still Camera"), ":/Icons/i_function_stillCamera.mif", "1OnStillCamera()"},
    {QT_TRANSLATE_NOOP("Function name", "Voice Recorder"), ":/Icons/i_function_VoiceRecorder.mif",
     "1OnVoiceRecorder()"},
    {QT_TRANSLATE_NOOP("Function name", "View Photos"), ":/Icons/i_media_photos.mif", "1OnViewPhotos()"},
    {QT_TRANSLATE_NOOP("Function name", "View Videos"), ":/Icons/i_media_ViewVideo.mif", "1OnViewVideos()"},
    {QT_TRANSLATE_NOOP("Function name", "Review Recordings"), ":/Icons/i_media_voice.mif", "1OnReviewRecordings()"},
    {QT_TRANSLATE_NOOP("Function name", "Trip Summary"), ":/Icons/i_TripSummary.mif", "1OnTripSummary()"},
    {QT_TRANSLATE_NOOP("Function name", "Sun $ Moon"), ":/Icons/i_Sun_Moon.mif", "1OnSunAndMoon()"},
    {QT_TRANSLATE_NOOP("Function name", "Fish $ Hunt"), ":/Icons/i_FishHunt.mif", "1OnFishAndHunt()"},
    {QT_TRANSLATE_NOOP("Function name", "Waypoint Projection"), ":/Icons/i_WaypointProjection.mif",
     "1OnWaypointProject()"},
    {QT_TRANSLATE_NOOP("Function name", "Geofencing"), ":/Icons/i_GeoFencing.mif", "1OnGeofencing()"},
    {QT_TRANSLATE_NOOP("Function name", "Alarm Clock"), ":/Icons/i_Alarms.mif", "1OnAlarmClock()"},
    {QT_TRANSLATE_NOOP("Function name", "Screen Capture"), ":/Icons/i_ScreenCapture.mif", "1OnScreenCapture()"},
    {QT_TRANSLATE_NOOP("Function name", "Strip Compass"), ":/Icons/i_function_StripCompass.mif", "1OnStripCompass()"},
    {QT_TRANSLATE_NOOP("Function name", "Road Compass"), ":/Icons/i_function_RoadCompass.mif", "1OnRoadCompass()"},
    {QT_TRANSLATE_NOOP("Function name", "Compass"), ":/Icons/i_function_compass.mif", "1OnStandardCompass()"},
    {QT_TRANSLATE_NOOP("Function name", "Altimeter"), ":/Icons/i_function_altimeter.mif", "1OnAltimeter()"},
    {QT_TRANSLATE_NOOP("Function name", "Barometer"), ":/Icons/i_function_barometer.mif", "1OnBarometer()"},
    {QT_TRANSLATE_NOOP("Function name", "Nav Fields Only"), ":/Icons/i_function_NavigationFields.mif",
     "1OnNavFieldsOnly()"},
    {QT_TRANSLATE_NOOP("Function name", "Mark Waypoint"), ":/Icons/i_function_MarkWaypoint.mif", "1OnMarkWaypoint()"},
    {QT_TRANSLATE_NOOP("Function name", "Man Overboard"), ":/Icons/i_function_ManOverboard.mif", "1OnManOverboard()"},
    {nullptr, nullptr, nullptr},
};

// Rich text: the kind, a line break, then a smaller example.
const KindEntry kAssignmentKinds[] = {
    {QT_TRANSLATE_NOOP("Function type", "Location<font size=3><br>e.g., work address</font>"),
     ":/Icons/i_assigntype_Location.mif", "1DoShowLocationsList()"},
    {QT_TRANSLATE_NOOP("Function type", "Function<font size=3><br>e.g., Compass</font>"),
     ":/Icons/i_assigntype_Function.mif", "1DoShowFunctionsList()"},
    {QT_TRANSLATE_NOOP("Function type", "Search<font size=3><br>e.g., nearest Geocache</font>"),
     ":/Icons/i_assigntype_Search.mif", "1DoShowSearchList()"},
    {nullptr, nullptr, nullptr},
};

const PlaceEntry kPlaces[] = {
    {QT_TRANSLATE_NOOP("Location type", "Waypoint"), ":/Icons/i_assignlocation_Waypoints.mif", "1OnLocateWaypoint()"},
    {QT_TRANSLATE_NOOP("Location type", "Geocache"), ":/Icons/i_assignlocation_Geocache.mif", "1OnLocateGeocache()"},
    {QT_TRANSLATE_NOOP("Location type", "Point of Interest"), ":/Icons/i_poiicon.mif", "1OnLocatePOI()"},
    {QT_TRANSLATE_NOOP("Location type", "Address"), ":/Icons/i_assignlocation_Address.mif", "1OnLocateAddress()"},
    {QT_TRANSLATE_NOOP("Location type", "Previous"), ":/Icons/i_assignlocation_Previous.mif", "1OnLocatePrevious()"},
    {nullptr, nullptr, nullptr},
};

const SearchEntry kSearches[] = {
    {QT_TRANSLATE_NOOP("Locations type", "Waypoints"), ":/Icons/i_assignlocation_Waypoints.mif",
     "1OnSearchWaypoint()"},
    {QT_TRANSLATE_NOOP("Locations type", "Geocaches"), ":/Icons/i_assignlocation_Geocache.mif",
     "1OnSearchGeocache()"},
    {QT_TRANSLATE_NOOP("Locations type", "Points of Interest"), ":/Icons/i_poiicon.mif", "1OnSearchPOI()"},
    {nullptr, nullptr, nullptr},
};

template <class Entry, std::size_t N>
std::vector<const TranslatedCatalogueEntry*> Entries(const Entry (&table)[N])
{
    std::vector<const TranslatedCatalogueEntry*> entries;
    entries.reserve(N);
    for (const Entry& entry : table)
        entries.push_back(&entry);
    return entries;
}

}  // namespace

UIFlowMngr* OneTouchShowHardwareButtons() { return Call(GetOrCreateOneTouchFlow(), "ShowHardwareButtons"); }

UIFlowMngr* OneTouchShowMenu() { return Call(GetOrCreateOneTouchFlow(), "ShowOneTouch"); }

void OneTouchDisconnect(QObject* receiver)
{
    if (UIFlowMngr* flow = FindOneTouchFlow(); flow != nullptr && receiver != nullptr)
        QObject::disconnect(flow, nullptr, receiver, nullptr);
}

void OneTouchConnectZoom(QObject* receiver, const char* slot)
{
    UIFlowMngr* flow = FindOneTouchFlow();
    if (flow == nullptr || receiver == nullptr || slot == nullptr)
        return;
    QObject::disconnect(flow, SIGNAL(sigZoom(bool)), receiver, slot);
    QObject::connect(flow, SIGNAL(sigZoom(bool)), receiver, slot);
}

bool OneTouchEnableHardwareButtons(bool enable)
{
    UIFlowMngr* flow = FindOneTouchFlow();
    return flow != nullptr && InvokeBySignature(flow, "1EnableHardwareButtons(bool)", Q_ARG(bool, enable));
}

bool OneTouchIsButtonAssignedToZoom(bool* home, bool* camera)
{
    if (home != nullptr)
        *home = false;
    if (camera != nullptr)
        *camera = false;
    UIFlowMngr* flow = FindOneTouchFlow();
    if (flow == nullptr)
        return false;
    bool answer = false;
    if (QMetaObject::invokeMethod(flow, "IsHomeBtnAssignedToZoom", Qt::DirectConnection, Q_RETURN_ARG(bool, answer)) &&
        home != nullptr)
        *home = answer;
    answer = false;
    const bool asked =
        QMetaObject::invokeMethod(flow, "IsCameraBtnAssignedToZoom", Qt::DirectConnection, Q_RETURN_ARG(bool, answer));
    if (asked && camera != nullptr)
        *camera = answer;
    return asked;
}

std::vector<const TranslatedCatalogueEntry*> OneTouchCatalogue(OneTouchTable table)
{
    switch (table) {
    case OneTouchTable::Functions: return Entries(kFunctions);
    case OneTouchTable::AssignmentKinds: return Entries(kAssignmentKinds);
    case OneTouchTable::Places: return Entries(kPlaces);
    case OneTouchTable::Searches: return Entries(kSearches);
    }
    return {};
}
