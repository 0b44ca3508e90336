#include "CvnMapViewProvider.h"

#include "CoordinateConversions.h"
#include "CvnMapControl.h"
#include "MapGeofenceAreas.h"
#include "MapPoiCategories.h"
#include "MapRendererResources.h"
#include "MapViewZoom.h"
#include "NavFieldsServices.h"
#include "POIVisibilityFilter.h"
#include "ProductConfig.h"
#include "Qt4Values.h"
#include "ResourceManager.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "SystemManager.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnDataIDs.h"
#include "cvnHost.h"
#include "cvnMagneticDeclination.h"
#include "cvnPPData.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnSerialRef.h"

#include <QApplication>
#include <QDebug>
#include <QImage>
#include <QMetaObject>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using namespace SettingsSchema;

constexpr uint32_t kPvtId = 0x02000003;
constexpr uint32_t kGuidanceId = CVN_ID_P2P_GUIDANCE;
constexpr uint32_t kArrivalDistanceId = 0x1B00052B;
constexpr uint32_t kManeuverId = 0x03000009;
constexpr uint32_t kDeadReckoningId = 0x02006001;

constexpr uint32_t kOrientation = CurrentSettingId(Key::MAP_ORIENTATION);
constexpr uint32_t kDetail = CurrentSettingId(Key::MAP_DETAIL);
constexpr uint32_t kViewMode = CurrentSettingId(Key::MAP_VIEW_MODE);
constexpr uint32_t kNorthReference = CurrentSettingId(Key::NORTH_REFERENCE);
constexpr uint32_t kMapScale = CurrentSettingId(Key::MAP_SCALE);
constexpr uint32_t kAutoZoom = CurrentSettingId(Key::MAP_AUTO_ZOOM);
constexpr uint32_t kRoutingMethod = CurrentSettingId(Key::ROUTING_METHOD);
constexpr uint32_t kDistanceUnits = CurrentSettingId(Key::DISTANCE_UNITS);
constexpr uint32_t kGeofenceShow = CurrentSettingId(Key::GEOFENCE_SHOW_SETTINGS);
constexpr uint32_t kTopoLines = CurrentSettingId(Key::TOPO_LINES);
constexpr uint32_t kShadedRelief = CurrentSettingId(Key::SHADED_RELIEF);
constexpr uint32_t kElevationUnits = CurrentSettingId(Key::ELEVATION_UNITS);
constexpr uint32_t kDrawMode = CurrentSettingId(Key::MAP_DRAW_MODE);
constexpr uint32_t kShowPoi = CurrentSettingId(Key::SHOW_POI);
constexpr uint32_t kShowTracks = CurrentSettingId(Key::SHOW_TRACKS);
constexpr uint32_t kShowHiddenRoute = CurrentSettingId(Key::SHOW_HIDDEN_ROUTE);
constexpr uint32_t kHideCharts = CurrentSettingId(Key::NAVIONICS_HIDE_CHARTS);
constexpr uint32_t kPoiVisibility = CurrentSettingId(Key::POI_VISIBILITY);

// The view option of the points of interest and of the topographic lines.
constexpr int32_t kPoiOption = 3;
// SHOW_POI: all points of interest, and the categories of POI_VISIBILITY.
constexpr int kPoiAll = 1;
constexpr int kPoiCustom = 2;
constexpr int32_t kTopoOption = 5;
// The renderer's option of line labels that follow their lines (set by value 0).
constexpr int32_t kLineLabelOption = 2;
constexpr int kOverlaySwitches = 8;

QList<cvnData*> ProviderItems()
{
    auto setting = [](uint32_t id) -> cvnData* { return new SettingItem(id, true); };
    return {new cvnCDataItem<cvnPVTData_t>(kPvtId, true),
            new cvnCDataItem<cvnOffRoadGuidanceData_t>(kGuidanceId, true),
            setting(kOrientation),
            setting(kDetail),
            setting(kViewMode),
            setting(kNorthReference),
            setting(kMapScale),
            setting(kAutoZoom),
            setting(kRoutingMethod),
            setting(kDistanceUnits),
            setting(kGeofenceShow),
            setting(kTopoLines),
            setting(kShadedRelief),
            setting(kArrivalDistanceId),
            new cvnCDataItem<cvnCurrentManeuver_t>(kManeuverId, true),
            setting(kElevationUnits),
            setting(kDrawMode),
            setting(kShowPoi),
            setting(kShowTracks),
            setting(kShowHiddenRoute),
            setting(kHideCharts),
            setting(kPoiVisibility)};
}

// Right and bottom up to the next multiple of 4.
int RoundUp4(int v) { return (v + 3) / 4 * 4; }

EngineRect EngineRectOf(const QRect& r) { return {r.left(), r.top(), r.right(), r.bottom()}; }

bool ConnectTexts(const QObject* sender, const char* signal, const QObject* receiver, const char* member)
{
    if (sender == nullptr || receiver == nullptr)
        return false;
    return QObject::connect(sender, NormalizedMember(signal).constData(), receiver,
                            NormalizedMember(member).constData());
}

bool DisconnectTexts(const QObject* sender, const char* signal, const QObject* receiver, const char* member)
{
    if (sender == nullptr || receiver == nullptr)
        return false;
    return QObject::disconnect(sender, NormalizedMember(signal).constData(), receiver,
                               NormalizedMember(member).constData());
}

int IniNumber(const char* key)
{
    const char* text = cvnCManager::GetIniValue("MAPDRAW", key);
    if (text == nullptr || text[0] == 0)
        return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || value <= 0 || value > (1L << 30))
        return 0;
    return static_cast<int>(value);
}

MapViewProviderServices WithDefaults(MapViewProviderServices s)
{
    if (!s.resources)
        s.resources = []() -> ResourceManager* {
            return SystemManager::Exists() ? SystemManager::Instance()->GetResourceManager() : nullptr;
        };
    if (!s.makeRenderer)
        s.makeRenderer = &MakeMapViewRenderer;
    if (!s.mapDrawKey)
        s.mapDrawKey = &IniNumber;
    if (!s.tripStatus)
        s.tripStatus = [] { return GetNavFieldsServices().ActiveTripStatus(); };
    if (!s.compassHeading)
        s.compassHeading = [](double&) { return false; };
    if (!s.saveZoomLevel) {
        s.saveZoomLevel = [](int level) {
            if (cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance()) {
                store->SetValue(kMapScale, cvnCSettingValue(static_cast<int32_t>(level)));
                store->Save();
            }
        };
    }
    if (!s.readDeadReckoning) {
        s.readDeadReckoning = [](PPData_t& record) {
            cvnCDataItem<cvnSerialRef_t> command(kDeadReckoningId, true);
            command.Record().target = &record;
            return cvnCManager::SendData(&command) == 0;
        };
    }
    if (!s.userLayers)
        s.userLayers = MakeProgramUserLayerFactory();
    return s;
}

}  // namespace

CvnMapViewProvider::CvnMapViewProvider(const QRect& screen, MapViewProviderServices services)
    : CvnDataConsumer(ProviderItems()),
      m_services(WithDefaults(std::move(services))),
      m_stepTicker(std::make_unique<CMapStepTicker>(this)),
      m_zoomAnimator(std::make_unique<CMapZoomAnimator>(this))
{
    // Without the route manager's answer: the route the view was given.
    if (!m_services.hasActiveRoute)
        m_services.hasActiveRoute = [this] { return m_activeRoute != nullptr; };
    // The arrival is marked at the active route's last point.
    if (!m_services.activeRoutePoint) {
        m_services.activeRoutePoint = [this](double& longitude, double& latitude) {
            if (!m_activeRoute)
                return false;
            const std::vector<IMapViewRoute::StorePoint> points = m_activeRoute->PointList();
            if (points.empty())
                return false;
            const UgdsStorePoint_t raw{points.back().x, points.back().y};
            longitude = RawLongitudeToDegrees(raw);
            latitude = RawLatitudeToDegrees(raw);
            return true;
        };
    }
    if (ResourceManager* resources = m_services.resources()) {
        connect(resources, &ResourceManager::MapSkinLoaded, this, &CvnMapViewProvider::SetAttributes);
        connect(resources, &ResourceManager::MapSkinCleaned, this, &CvnMapViewProvider::CleanAttributes);
    }
    // Alarms are taken through the geofences' own bus callback: every event of a burst counts.
    m_geofences = std::make_unique<MapGeofenceAreas>();
    connect(m_geofences.get(), &MapGeofenceAreas::GeofencingSettingsUpdated, this,
            &CvnMapViewProvider::GeofencingSettingsUpdated);
    FillScaleLabels();
    ApplyViewRect(screen);
    // Also without maps: the values wait for the first renderer.
    SubscribeAll();
    m_geofences->SubscribeAlarms();
    m_startLatitude = m_lastPosition.position.latitude;
    m_startLongitude = m_lastPosition.position.longitude;
    m_startHeading = static_cast<int16_t>(m_lastPosition.course);

    const int heap = m_services.mapDrawKey("HeapSize");
    m_drawHeap.resize(static_cast<size_t>(heap > 0 ? heap : kDefaultHeapSize));
    // Also without maps: a later renderer gets them attached.
    InitUserLayers();
    if (!BuildRenderer())
        return;
    const int tiles = m_services.mapDrawKey("NumTilesInCache");
    m_tileCache.resize(static_cast<size_t>(tiles > 0 ? tiles : kDefaultTileCount) * kTileBytes);
    ConfigureRenderer(false);
}

CvnMapViewProvider::~CvnMapViewProvider()
{
    UnsubscribeAll();
    SaveZoomLevel();
    // Every control still attached forgets the provider, by name as the controls declare it.
    // Forgetting detaches it from the set: the walk goes over a copy.
    const QSet<QWidget*> attached = m_attachedControls;
    for (QWidget* control : attached)
        QMetaObject::invokeMethod(control, "SetMapViewInterface", Q_ARG(IMapView*, nullptr));
    RemoveUserLayers(false);
    DropAllUserLayers();
    m_geofences.reset();
    m_renderer.reset();
}

bool CvnMapViewProvider::BuildRenderer()
{
    MapViewRendererSetup setup;
    setup.viewRect = EngineRectOf(m_viewRect);
    setup.surfaceRect = EngineRectOf(m_surfaceRect);
    setup.latitude = m_startLatitude;
    setup.longitude = m_startLongitude;
    setup.heading = m_startHeading;
    setup.zoomLevel = m_savedZoomLevel;
    setup.rotating = m_rotating;
    setup.perspective = m_perspective;
    m_renderer = m_services.makeRenderer(setup);
    m_geofences->SetRenderer(MapDraw());
    return m_renderer != nullptr;
}

void CvnMapViewProvider::ConfigureRenderer(bool reload)
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    if (!m_tileCache.empty())
        draw->SetTileCacheMemory({m_tileCache.data(), static_cast<int32_t>(m_tileCache.size())});
    draw->SetDrawCallback(&m_callback);
    if (!draw->SetDrawMemory({m_drawHeap.data(), static_cast<int32_t>(m_drawHeap.size())}, nullptr))
        qWarning() << "map view: the draw heap is too small for the view";
    Anchor();
    draw->SetQueryMode(m_detailLevel);
    draw->SetDrawFlags(m_drawMode);
    // Flinging waits for the first view mode; a reload keeps what the setting chose.
    if (reload)
        ApplyPerspective();
    else
        draw->SetDisplayMode(m_perspective ? 1 : 0);
    ApplyPoiDisplay(-1, QString());
    draw->SetViewOption(kTopoOption, m_topoLines == 1 ? 1 : 0);
    draw->SetElevationMode(m_shadedRelief);
    for (int i = 0; i < kOverlaySwitches; ++i)
        draw->SetOverlayFlag(i, 0);
    CleanAttributes();
    SetAttributes();
    ApplyRouteLayerSwitches();
    AddUserLayers(true);
    draw->Invalidate(1);
    ApplyUnits();
    ApplyLevelTilt();
    if (!reload)
        emit GeofencingSettingsUpdated();
}

void CvnMapViewProvider::SetViewRect(QRect rect)
{
    if (MapDraw() == nullptr)
        return;
    ApplyViewRect(rect);
    const EngineRect view = EngineRectOf(m_viewRect);
    const EngineRect surface = EngineRectOf(m_surfaceRect);
    MapDraw()->SetViewRect(0, &view, &surface);
    Anchor();
    // The renderer rebuilds its projection for the new size.
    MapDraw()->SetDisplayMode(0);
    MapDraw()->SetDisplayMode(m_perspective ? 1 : 0);
}

void CvnMapViewProvider::ApplyViewRect(const QRect& rect)
{
    const int right = RoundUp4(rect.right());
    const int bottom = RoundUp4(rect.bottom());
    m_viewRect = QRect(QPoint(rect.left(), rect.top()), QPoint(right, bottom));
    m_surfaceRect = QRect(QPoint(rect.left(), rect.top()), QPoint(right + 2, bottom + 8));
}

void CvnMapViewProvider::Anchor()
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    draw->SetRotationMode(m_rotating ? 1 : 0);
    const int width = m_viewRect.right() - m_viewRect.left();
    const int height = m_viewRect.bottom() - m_viewRect.top();
    int y = height / 2;
    if (m_rotating)
        y = ProductConfig::GetModelKind() == 1 ? 3 * height / 5 : 2 * height / 3;
    m_anchor = QPoint(width / 2, y);
    draw->SetAnchor(m_anchor.x(), m_anchor.y());
    if (!draw->IsPanned())
        CursorToAnchor();
    update();
}

void CvnMapViewProvider::CursorToAnchor()
{
    m_keypadCursor = m_anchor;
    CursorPointFromScreen();
}

void CvnMapViewProvider::CursorPointFromScreen()
{
    if (MapDrawInterface* draw = MapDraw()) {
        double position[3] = {0.0, 0.0, 0.0};
        draw->ScreenToGeo(position, m_keypadCursor.x(), m_keypadCursor.y());
        m_cursorLongitude = position[0];
        m_cursorLatitude = position[1];
    }
}

void CvnMapViewProvider::update()
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    const bool detached = draw->IsPanned();
    if (!m_panMode && detached) {
        m_panMode = true;
        emit PanModeStarted();
    } else if (m_panMode && !detached) {
        m_panMode = false;
        emit PanModeEnded();
    }
    for (QWidget* control : m_shownControls)
        control->update();
}

void CvnMapViewProvider::UpdateScreen()
{
    if (MapDrawInterface* draw = MapDraw())
        draw->Invalidate(1);
    update();
}

QPixmap CvnMapViewProvider::Render(const QRect& area)
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return QPixmap();
    const int viewWidth = m_viewRect.right() - m_viewRect.left();
    const int viewHeight = m_viewRect.bottom() - m_viewRect.top();
    const bool offSize = std::abs(area.height() - viewHeight) >= 8 || std::abs(area.width() - viewWidth) >= 8;
    Bitmap16* bitmap = nullptr;
    if (m_hasBitmap && offSize) {
        // A screen sliding in: the last picture, no frame.
        bitmap = draw->GetBitmap();
    } else {
        const int trip = m_services.tripStatus();
        if ((trip & 1) != 0 && (trip & 16) == 0)
            QThread::msleep(20);
        CenterOnPosition();
        if (StepKeyZoom() != 0)
            m_zoomAnimator->Hold();
        else
            StepLevelZoom();
        EnginePoint offset;
        m_callback.SetDrawStart(cvnHost::TickCount());
        bitmap = draw->Draw(&offset, 1);
        m_renderOffset[0] = static_cast<int16_t>(offset.x);
        m_renderOffset[1] = static_cast<int16_t>(offset.y);
        m_callback.AppendDrawTime();
        const bool unfinished = m_callback.FrameIncomplete() && draw->IsDrawComplete() == 0;
        m_callback.ClearInput();
        m_hasBitmap = bitmap != nullptr;
        if (unfinished)
            update();
    }
    if (bitmap == nullptr || bitmap->pixels == nullptr || bitmap->width == 0 || bitmap->height == 0)
        return QPixmap();
    const QImage image(reinterpret_cast<const uchar*>(bitmap->pixels), bitmap->width, bitmap->height,
                       bitmap->width * 2, QImage::Format_RGB16);
    UpdateArrivalHighlight();
    PlaceArrivalMarker();
    emit BitmapUpdated();
    // The caller's rectangle moves by the render offset; the picture is copied out of the
    // renderer's memory before the next frame reuses it.
    QPixmap pixmap = QPixmap::fromImage(image.copy());
    return pixmap;
}

void CvnMapViewProvider::OnDataArrived(int dataId, int index)
{
    cvnData* item = FindData(static_cast<uint32_t>(dataId), index);
    if (item == nullptr)
        return;
    const auto id = static_cast<uint32_t>(dataId);
    switch (id) {
    case kPvtId: {
        cvnPVTData_t pvt;
        if (!ReadItemRecord(item, pvt))
            return;
        // A fix at exactly 0, 0 is no position.
        if (pvt.position.latitude != 0.0 || pvt.position.longitude != 0.0)
            m_lastPosition = pvt;
        update();
        if (m_areaDisplay)
            UpdateActiveTrackArea();
        return;
    }
    case kGuidanceId:
        if (!ReadItemRecord(item, m_guidance))
            return;
        m_guidanceArrived = true;
        if (m_services.hasActiveRoute())
            AutoZoomOnRoute();
        UpdateArrivalHighlight();
        return;
    case kManeuverId: {
        auto* typed = dynamic_cast<cvnCDataItem<cvnCurrentManeuver_t>*>(item);
        if (typed == nullptr || typed->Lock() != 0)
            return;
        m_maneuver.Assign(typed->Record());
        typed->Unlock();
        m_maneuverArrived = true;
        if (m_services.hasActiveRoute())
            AutoZoomOnRoute();
        UpdateArrivalHighlight();
        return;
    }
    default:
        break;
    }
    cvnCSettingValue value;
    if (!ReadSettingItem(item, value))
        return;
    ApplySetting(id, value.GetInt(), SettingText(value));
}

void CvnMapViewProvider::ApplySetting(uint32_t id, int value, const QString& text)
{
    MapDrawInterface* draw = MapDraw();
    switch (id) {
    case kDistanceUnits:
        m_distanceUnits = value;
        if (draw != nullptr)
            emit ScaleChanged(GetScaleText());
        ApplyUnits();
        break;
    case kElevationUnits:
        m_elevationUnits = value;
        ApplyUnits();
        break;
    case kViewMode:
        m_perspective = value == 1;
        ApplyPerspective();
        if (draw != nullptr)
            UpdateScreen();
        ApplyLevelTilt();
        break;
    case kOrientation:
        m_orientation = value;
        m_rotating = value != 1;
        Anchor();
        UpdateScreen();
        break;
    case kAutoZoom:
        m_autoZoom = value != 0;
        break;
    case kTopoLines:
        m_topoLines = value;
        if (draw != nullptr) {
            draw->SetViewOption(kTopoOption, value == 1 ? 1 : 0);
            UpdateScreen();
        }
        break;
    case kShadedRelief:
        m_shadedRelief = std::clamp(value, 0, 3);
        if (draw != nullptr) {
            draw->SetElevationMode(m_shadedRelief);
            UpdateScreen();
        }
        break;
    case kShowTracks:
        UpdateScreen();
        break;
    case kDetail:
        m_detailLevel = value == 0 ? 4 : (value == 2 ? 0 : 2);
        if (draw != nullptr) {
            draw->SetQueryMode(m_detailLevel);
            UpdateScreen();
        }
        break;
    case kShowPoi:
        ApplyPoiDisplay(value, QString());
        break;
    case kPoiVisibility:
        ApplyPoiDisplay(-1, text);
        break;
    case kDrawMode:
        m_drawMode = value == 1 ? 2 : 0;
        if (draw != nullptr) {
            draw->SetDrawFlags(m_drawMode);
            UpdateScreen();
        }
        break;
    case kHideCharts:
        m_chartHiding = value;
        break;
    case kRoutingMethod:
        m_routingMethod = value;
        if (!m_replaySource) {
            ApplyFollowingRule();
            RemoveUserLayers(false);
            ApplyRouteLayerSwitches();
            AddUserLayers(true);
        }
        break;
    case kNorthReference:
        m_magneticNorth = value == 0;
        if (draw != nullptr) {
            emit NorthUpChanged(GetNorthArrowAngle(), GetHeading(), IsHeadingFromGps());
            emit NorthReferenceChanged(m_magneticNorth);
        }
        break;
    case kMapScale:
        m_savedZoomLevel = std::max(value, LowestZoomLevel());
        break;
    case kGeofenceShow:
        m_geofences->ApplyShowSettings(text);
        break;
    case kShowHiddenRoute:
        m_showHiddenRoute = value != 0;
        break;
    case kArrivalDistanceId:
        m_arrivalRadius = static_cast<int32_t>(value * 1.5);
        break;
    default:
        break;
    }
}

void CvnMapViewProvider::ApplyUnits()
{
    if (MapDrawInterface* draw = MapDraw()) {
        int distance = 0;
        if (m_distanceUnits == 1 || m_distanceUnits == 2)
            distance = 1;
        else if (m_distanceUnits == 3)
            distance = 2;
        else if (m_distanceUnits == 4)
            distance = 3;
        draw->SetUnits(distance, m_elevationUnits == 1 ? 2 : 1);
    }
    UpdateScreen();
}

void CvnMapViewProvider::ApplyPerspective()
{
    EnableKinetic(!m_perspective);
    if (MapDrawInterface* draw = MapDraw())
        draw->SetDisplayMode(m_perspective ? 1 : 0);
}

void CvnMapViewProvider::ApplyPoiDisplay(int mode, const QString& text)
{
    if (mode != -1)
        m_poiMode = mode;
    if (!text.isEmpty())
        m_poiVisibility = text;
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    bool shown = false;
    if (m_poiMode == kPoiAll) {
        MapPoiCategories::ShowAll(*draw);
        shown = true;
    } else if (m_poiMode == kPoiCustom) {
        // The categories the visibility text keeps; none kept shows none.
        POIVisibilityFilter filter;
        filter.Parse(m_poiVisibility);
        shown = MapPoiCategories::ShowKept(*draw, filter);
    }
    if (!shown)
        MapPoiCategories::HideAll(*draw);
    draw->SetViewOption(kPoiOption, shown ? 1 : 0);
    UpdateScreen();
}

void CvnMapViewProvider::CleanAttributes()
{
    m_geofences->RestoreGeofenceAreas();
    ApplyPoiDisplay(-1, QString());
}

void CvnMapViewProvider::SetAttributes()
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    if (ResourceManager* resources = m_services.resources()) {
        HandOverSkin(resources->MapSkin(), *draw);
        // The skin's colour file is the ramp of the elevation tint; without one the tint has none.
        const ColourTable* ramps = resources->GetColourTable();
        draw->SetElevationRamp(ramps != nullptr && !ramps->empty() ? ElevationRampOf(ramps->front().get()) : nullptr);
    }
    // Street names follow their lines.
    draw->ClassifyLayers(kLineLabelOption, 0);
    m_geofences->SetAreaStyle(MapGeofenceAreas::FindAreaStyle());
    OnGeofencingSettingsUpdated();
}

void CvnMapViewProvider::OnGeofencingSettingsUpdated() { m_geofences->OnGeofencingSettingsUpdated(); }

void CvnMapViewProvider::OnMapsReloading()
{
    SaveZoomLevel();
    RemoveUserLayers(false);
    m_geofences->SetRenderer(nullptr);
    m_renderer.reset();
    m_hasBitmap = false;
}

void CvnMapViewProvider::OnMapsReloaded()
{
    if (m_renderer != nullptr)
        return;
    m_startLatitude = m_lastPosition.position.latitude;
    m_startLongitude = m_lastPosition.position.longitude;
    m_startHeading = static_cast<int16_t>(m_lastPosition.course);
    if (!BuildRenderer())
        return;
    if (m_tileCache.empty()) {
        const int tiles = m_services.mapDrawKey("NumTilesInCache");
        m_tileCache.resize(static_cast<size_t>(tiles > 0 ? tiles : kDefaultTileCount) * kTileBytes);
    }
    ConfigureRenderer(true);
    if (MapDrawInterface* draw = MapDraw())
        draw->Invalidate(1);
}

void CvnMapViewProvider::SaveZoomLevel()
{
    if (MapDrawInterface* draw = MapDraw())
        m_services.saveZoomLevel(draw->GetZoomLevel());
}

void CvnMapViewProvider::Show(CvnMapControl* control)
{
    if (control == nullptr)
        return;
    qApp->installEventFilter(&m_callback);
    qDebug() << "show " << control;
    m_shownControls.insert(control);
    const QRect rect = control->rect();
    const QRect rounded(QPoint(rect.left(), rect.top()), QPoint(RoundUp4(rect.right()), RoundUp4(rect.bottom())));
    if (rounded != m_viewRect) {
        SetViewRect(rect);
        Anchor();
    }
}

void CvnMapViewProvider::Hide(CvnMapControl* control)
{
    qApp->removeEventFilter(&m_callback);
    qDebug() << "hide " << control;
    m_shownControls.remove(control);
    SaveZoomLevel();
}

void CvnMapViewProvider::AttachControl(CvnMapControl* control)
{
    if (control != nullptr)
        m_attachedControls.insert(control);
}

void CvnMapViewProvider::DetachControl(CvnMapControl* control)
{
    m_shownControls.remove(control);
    m_attachedControls.remove(control);
}

bool CvnMapViewProvider::GetKeypadCursor(QPoint* pos)
{
    if (!Qt4::KeypadNavigationEnabled() || !IsPanned() || pos == nullptr)
        return false;
    *pos = m_keypadCursor;
    return true;
}

QPoint CvnMapViewProvider::GetCursorPoint() { return m_anchor; }

void CvnMapViewProvider::SetCursorBounds(int minX, int maxX, int minY, int maxY)
{
    if (MapDraw() == nullptr)
        return;
    m_cursorMinX = minX;
    m_cursorMaxX = maxX;
    m_cursorMinY = minY;
    m_cursorMaxY = maxY;
}

void CvnMapViewProvider::ConnectZoomButtons(QObject* zoomIn, QObject* zoomOut)
{
    if (zoomIn != nullptr) {
        ConnectTexts(zoomIn, "2pressed()", this, "1StartZoomIn()");
        ConnectTexts(zoomIn, "2released()", this, "1StopZoomIn()");
    }
    if (zoomOut != nullptr) {
        ConnectTexts(zoomOut, "2pressed()", this, "1StartZoomOut()");
        ConnectTexts(zoomOut, "2released()", this, "1StopZoomOut()");
    }
}

void CvnMapViewProvider::DisconnectZoomButtons(QObject* zoomIn, QObject* zoomOut)
{
    DisconnectTexts(zoomIn, "2pressed()", this, "1StartZoomIn()");
    DisconnectTexts(zoomIn, "2released()", this, "1StopZoomIn()");
    DisconnectTexts(zoomOut, "2pressed()", this, "1StartZoomOut()");
    DisconnectTexts(zoomOut, "2released()", this, "1StopZoomOut()");
}

void CvnMapViewProvider::ConnectNorthUpChanged(QObject* receiver, const char* slot)
{
    ConnectTexts(this, "2NorthUpChanged(int, int, int)", receiver, slot);
    emit NorthUpChanged(GetNorthArrowAngle(), GetHeading(), IsHeadingFromGps());
}

void CvnMapViewProvider::DisconnectNorthUpChanged(QObject* receiver, const char* slot)
{
    DisconnectTexts(this, "2NorthUpChanged(int, int, int)", receiver, slot);
}

void CvnMapViewProvider::ConnectNorthReferenceChanged(QObject* receiver, const char* slot)
{
    ConnectTexts(this, "2NorthReferenceChanged(bool )", receiver, slot);
    emit NorthReferenceChanged(true);
}

void CvnMapViewProvider::DisconnectNorthReferenceChanged(QObject* receiver, const char* slot)
{
    DisconnectTexts(this, "2NorthReferenceChanged(bool )", receiver, slot);
}

void CvnMapViewProvider::ConnectScaleChanged(QObject* receiver, const char* slot)
{
    ConnectTexts(this, "2ScaleChanged(const QString&)", receiver, slot);
    emit ScaleChanged(GetScaleText());
}

void CvnMapViewProvider::DisconnectScaleChanged(QObject* receiver, const char* slot)
{
    DisconnectTexts(this, "2ScaleChanged(const QString&)", receiver, slot);
}

void CvnMapViewProvider::ConnectEndPanMode(QObject* sender, const char* signal)
{
    DisconnectTexts(sender, signal, this, "1EndPanMode()");
    ConnectTexts(sender, signal, this, "1EndPanMode()");
}

void CvnMapViewProvider::DisconnectEndPanMode(QObject* sender, const char* signal)
{
    DisconnectTexts(sender, signal, this, "1EndPanMode()");
}

void CvnMapViewProvider::ConnectActiveTrackAreaPerimeterChanged(QObject* receiver, const char* slot)
{
    DisconnectTexts(this, "2ActiveTrackAreaPerimeterChanged(QString, QString)", receiver, slot);
    ConnectTexts(this, "2ActiveTrackAreaPerimeterChanged(QString, QString)", receiver, slot);
}

void CvnMapViewProvider::DisconnectActiveTrackAreaPerimeterChanged(QObject* receiver, const char* slot)
{
    DisconnectTexts(this, "2ActiveTrackAreaPerimeterChanged(QString, QString)", receiver, slot);
}

void CvnMapViewProvider::ConnectMapClicked(QObject* receiver, const char* slot)
{
    DisconnectTexts(this, "2MapClicked(const QPoint &)", receiver, slot);
    ConnectTexts(this, "2MapClicked(const QPoint &)", receiver, slot);
}

void CvnMapViewProvider::DisconnectMapClicked(QObject* receiver, const char* slot)
{
    DisconnectTexts(this, "2MapClicked(const QPoint &)", receiver, slot);
}

QString CvnMapViewProvider::GetScaleText()
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return QString();
    // The unit comes from the settings file: one the tables do not have has no label.
    if (m_distanceUnits < 0 || m_distanceUnits >= kScaleLabelKinds)
        return QString();
    const int level = std::clamp(draw->GetZoomLevel(), 0, static_cast<int>(kScaleLevelCount) - 1);
    return m_scaleLabels[static_cast<size_t>(m_distanceUnits)][static_cast<size_t>(level)];
}

int CvnMapViewProvider::GetNorthArrowAngle()
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return 0;
    int angle = -draw->GetRotation();
    if (m_magneticNorth)
        angle += static_cast<int>(cvnMagneticDeclination(static_cast<float>(m_lastPosition.position.latitude),
                                                         static_cast<float>(m_lastPosition.position.longitude),
                                                         2009.0f));
    return angle;
}

int CvnMapViewProvider::GetHeading()
{
    double compass = 0.0;
    if (m_services.compassHeading(compass)) {
        compass = std::fmod(compass, 360.0);
        if (compass < 0.0)
            compass += 360.0;
        return static_cast<int>(compass);
    }
    return static_cast<int>(m_lastPosition.course);
}

int CvnMapViewProvider::IsHeadingFromGps()
{
    double ignored = 0.0;
    return m_services.compassHeading(ignored) ? 0 : 1;
}

MapDrawItem* CvnMapViewProvider::GetUserLayer(unsigned index)
{
    return index < kUserLayerCount ? m_userLayers[index].item.get() : nullptr;
}

bool CvnMapViewProvider::IsPanned()
{
    MapDrawInterface* draw = MapDraw();
    return draw != nullptr && draw->IsPanned();
}

void CvnMapViewProvider::CenterOn(double longitude, double latitude, double zoom)
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    draw->ShowPosition(latitude, longitude);
    draw->SetZoomLevel(static_cast<int32_t>(zoom));
}

int32_t CvnMapViewProvider::LowestZoomLevel() const { return MapDrawEngine::minZoomLevel; }
