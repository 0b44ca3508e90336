#include "CCurrentPositionProvider.h"

#include "DegreesToMicrodegrees.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnElevationChange.h"
#include "cvnGeodesy.h"
#include "cvnMagneticDeclination.h"
#include "cvnPositioningCommand.h"

namespace {

using FixItem = cvnCDataItem<cvnDetailedPVTData_t>;
using AltimeterItem = cvnCDataItem<cvnAltimeterData_t>;

const uint32_t kAltimeterSourceId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ALTIMETER_SOURCE);
const uint32_t kNorthReferenceId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::NORTH_REFERENCE);

constexpr float kStopBelow = 0.447f;   // m/s: moving ends below this
constexpr float kStartAbove = 0.556f;  // m/s: moving starts above this
constexpr double kMissingBelow = -1e20;
constexpr double kInvalidAltitudeBelow = -9998.9999;
constexpr float kDeclinationYear = 2009.0f;

QList<cvnData*> ProviderItems()
{
    QList<cvnData*> items{new FixItem(CCurrentPositionProvider::kDetailedFixId, true),
                          new AltimeterItem(CCurrentPositionProvider::kAltimeterId, true)};
    items += MakeSettingItems({kAltimeterSourceId, kNorthReferenceId});
    return items;
}

bool Missing(double coordinate) { return coordinate < kMissingBelow; }

}  // namespace

CCurrentPositionProvider::CCurrentPositionProvider(IMovingStateListener* listener, RetrieverFactory factory)
    : CvnDataConsumer(ProviderItems()), m_factory(std::move(factory)), m_listener(listener)
{
    m_averagingTimer.setSingleShot(false);
    SubscribeAll();
    if (m_altimeterSource == 1) {
        GetElevationRetriever();
    }
}

CCurrentPositionProvider::~CCurrentPositionProvider() { UnsubscribeAll(); }

CElevationRetriever* CCurrentPositionProvider::GetElevationRetriever()
{
    if (!m_elevationRetriever) {
        m_elevationRetriever = m_factory ? m_factory() : nullptr;
        if (!m_elevationRetriever) {
            m_elevationRetriever = std::make_unique<CElevationRetriever>();
        }
    }
    return m_elevationRetriever.get();
}

void CCurrentPositionProvider::StartAveraging()
{
    cvnCDataItem<cvnPositioningCommand_t> command(cvnPositioningCommand_t::kDataID, true);
    cvnCManager::SendDataTo(cvnPositioningCommand_t::kDataID, &command);
    m_averagedPosition = {m_lastFix.pvt.position.longitude, m_lastFix.pvt.position.latitude,
                          m_lastFix.pvt.position.altitude};
    // A new run restarts a running one.
    disconnect(&m_averagingTimer, &QTimer::timeout, this, &CCurrentPositionProvider::OnTimer);
    connect(&m_averagingTimer, &QTimer::timeout, this, &CCurrentPositionProvider::OnTimer);
    m_averagingState = kNotStationary;
    m_stationaryCount = 0;
    m_averagingTimer.start(kAveragingMs);
}

void CCurrentPositionProvider::OnTimer()
{
    m_averagingTimer.stop();
    disconnect(&m_averagingTimer, &QTimer::timeout, this, &CCurrentPositionProvider::OnTimer);
    m_averagingState = 0;
}

void CCurrentPositionProvider::OnDataArrived(int dataId, int index)
{
    const auto id = static_cast<uint32_t>(dataId);
    cvnData* item = FindData(id, index);
    if (item == nullptr) {
        return;
    }
    if (id == kDetailedFixId) {
        if (ReadItemRecord(item, m_lastFix)) {
            OnFix();
        }
    } else if (id == kAltimeterId) {
        ReadItemRecord(item, m_altimeterRecord);
    } else if (id == kNorthReferenceId || id == kAltimeterSourceId) {
        cvnCSettingValue value;
        if (!ReadSettingItem(item, value)) {
            return;
        }
        if (id == kNorthReferenceId) {
            m_magneticNorth = value.GetInt() == 0;
            emit PointInfoChanged();
        } else {
            m_altimeterSource = value.GetInt();
        }
    }
}

void CCurrentPositionProvider::OnFix()
{
    const cvnPVTData_t& pvt = m_lastFix.pvt;
    int status = kNotStationary;
    if (m_averagingState != 0) {
        m_lastFixStationary = pvt.fixType != cvnPVTData_t::kNoFix && pvt.speed == 0.0f;
        if (m_lastFixStationary) {
            ++m_stationaryCount;
            m_averagedPosition = {pvt.position.longitude, pvt.position.latitude, pvt.position.altitude};
            status = m_stationaryCount >= kStationaryFixesNeeded ? kAveraged : kCollecting;
        } else {
            m_stationaryCount = 0;
        }
    }
    // Two thresholds, so that a speed hovering near one does not toggle the state.
    const bool wasMoving = m_moving;
    if (m_moving && pvt.speed < kStopBelow) {
        m_moving = false;
    } else if (!m_moving && pvt.speed > kStartAbove) {
        m_moving = true;
    }
    // While the device moves every fix moves its distances and bearings to points: the fix at
    // which it starts, each one after and the one at which it stops are told. Standing still
    // tells nothing.
    if (m_moving || wasMoving) {
        if (m_listener != nullptr) {
            m_listener->OnMovingChanged();
        }
        emit PointInfoChanged();
    }
    if (m_moving) {
        status = kMoving;
    }
    if (status == kAveraged) {
        OnTimer();
    }
    if (m_averagingState != 0 || status == kAveraged) {
        emit PositionAveraged(m_averagedPosition.latitude, m_averagedPosition.longitude,
                              GetElevation(false, m_averagedPosition), m_lastFix.horizontalError, status);
    }
}

double CCurrentPositionProvider::GetElevation(bool bySource, const GeoPosition& point)
{
    if (!bySource && point.altitude >= kInvalidAltitudeBelow) {
        return point.altitude;
    }
    const int32_t source = bySource ? m_altimeterSource : 1;
    double elevation = kNoElevation;
    if (source == 0) {
        elevation = m_lastFix.pvt.position.altitude;
    } else if (source == 1) {
        elevation = GetElevationRetriever()->GetElevation(point.latitude, point.longitude);
    } else if (source == 2 && m_altimeterRecord.altitude != cvnAltimeterData_t::kNoValue) {
        elevation = m_altimeterRecord.altitude;
    }
    if (elevation < kInvalidAltitudeBelow) {
        return bySource ? m_lastFix.pvt.position.altitude : point.altitude;
    }
    return elevation;
}

PointRelation& CCurrentPositionProvider::GetPointRelation(PointRelation& relation, const GeoPosition& from,
                                                          const GeoPosition& to)
{
    // The marker is tested on the doubles: -2e20 has no micro-degree form.
    if (Missing(to.latitude) || Missing(to.longitude) || Missing(from.latitude) || Missing(from.longitude)) {
        relation.distance = kNoDistance;
        relation.bearing = kNoBearing;
    } else {
        const cvnMicroDegPoint start{DegreesToMicrodegrees(from.longitude), DegreesToMicrodegrees(from.latitude)};
        const cvnMicroDegPoint end{DegreesToMicrodegrees(to.longitude), DegreesToMicrodegrees(to.latitude)};
        double bearing = 0.0;
        relation.distance = cvnGeoInverseMicroDeg(start, end, &bearing, nullptr, 1);
        relation.bearing = bearing;
    }
    relation.declination = Missing(from.latitude) || Missing(from.longitude)
                               ? 0.0
                               : static_cast<double>(cvnMagneticDeclination(static_cast<float>(from.latitude),
                                                                            static_cast<float>(from.longitude),
                                                                            kDeclinationYear));
    relation.position = from;
    relation.magneticNorth = m_magneticNorth;
    relation.moving = m_moving;
    return relation;
}

void CCurrentPositionProvider::GetElevationGainLoss(const GeoPosition& from, const GeoPosition& to, double& ascent,
                                                    double& descent)
{
    ascent = kNoElevation;
    descent = kNoElevation;
    IElevationSource* source = GetElevationRetriever()->GetElevationSource();
    if (source == nullptr || Missing(from.latitude) || Missing(from.longitude) || Missing(to.latitude) ||
        Missing(to.longitude)) {
        return;
    }
    int32_t rises = 0;
    int32_t drops = 0;
    if (cvnElevationChange(source, DegreesToMicrodegrees(from.longitude), DegreesToMicrodegrees(from.latitude),
                           DegreesToMicrodegrees(to.longitude), DegreesToMicrodegrees(to.latitude), &drops,
                           &rises) == kCvnElevationChangeFailed) {
        return;
    }
    ascent = rises;
    descent = drops;
}
