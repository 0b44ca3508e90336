#include "CGeofenceAlarm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string_view>

#include "cvnPVTData.h"

namespace {

CGeofenceAlarm* g_alarm = nullptr;

GeofenceMapViewOpener& Opener()
{
    static GeofenceMapViewOpener opener;
    return opener;
}

// A decimal integer at text[at]: leading blanks, an optional sign and digits; any other
// character ends it. Clamped to the int32 range; at is left behind the last character read.
int32_t ReadNumber(const std::u16string_view text, size_t& at)
{
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        negative = text[at] == u'-';
        ++at;
    }
    int64_t value = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        value = std::min<int64_t>(value * 10 + (text[at] - u'0'), kLimit);
        ++at;
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t WholeMetres(double metres)
{
    if (!(metres > 0.0)) {
        return 0;
    }
    return metres < CGeofenceAlarm::kFar ? static_cast<int32_t>(metres) : std::numeric_limits<int32_t>::max();
}

bool SameFeature(const GeofenceFeature& a, const GeofenceFeature& b)
{
    return std::memcmp(a.id, b.id, sizeof a.id) == 0;
}

// The cosine of the latitude (degrees) that divides the longitude extents, never below the floor.
double LongitudeScale(double latitude)
{
    return std::max(std::cos(latitude * std::numbers::pi / 180.0), CGeofenceAlarm::kMinCosine);
}

}  // namespace

void SetGeofenceMapViewOpener(GeofenceMapViewOpener opener) { Opener() = std::move(opener); }

std::unique_ptr<IGeofenceMapView> OpenGeofenceMapView(CMapHandle* handle, const GeofenceViewParams& params)
{
    return Opener() ? Opener()(handle, params) : nullptr;
}

void CGeofenceAlarm::SetDbHandle(CMapHandle* handle)
{
    m_view.reset();
    if (handle != nullptr) {
        m_view = OpenGeofenceMapView(handle, GeofenceViewParams{});
    }
    RebuildLayers();
    m_rescanNeeded = true;
}

void CGeofenceAlarm::SetSettings(const char16_t* text)
{
    m_settings.clear();
    // An empty text is a list without records: nothing is on any more, and the next
    // check searches again, so that the areas of the old list go at once.
    m_anyAreaOn = false;
    m_maxWarningDistance = 0.0;
    const std::u16string_view all = text != nullptr ? std::u16string_view(text) : std::u16string_view();
    size_t at = 0;
    if (!all.empty()) {
        ReadNumber(all, at);
    }
    while ((at = all.find(u'|', at)) != std::u16string_view::npos) {
        ++at;
        const size_t end = std::min(all.find(u'|', at), all.size());
        const std::u16string_view record = all.substr(at, end - at);
        int32_t numbers[5] = {0, 0, 0, 0, 0};
        size_t in = 0;
        for (int i = 0; i < 5 && in <= record.size(); ++i) {
            numbers[i] = ReadNumber(record, in);
            if (in < record.size() && record[in] == u',') {
                ++in;
            } else {
                break;
            }
        }
        GeofenceAreaSetting setting;
        setting.typeCode = static_cast<int16_t>(numbers[1]);
        setting.alarmOn = numbers[2] != 0;
        setting.warningOn = numbers[3] != 0;
        setting.warningDistance = std::max(numbers[4], 0);
        m_settings.push_back(setting);
        m_anyAreaOn = m_anyAreaOn || setting.alarmOn || setting.warningOn;
        if (setting.warningOn && setting.warningDistance > m_maxWarningDistance) {
            m_maxWarningDistance = setting.warningDistance;
        }
        at = end;
    }
    RebuildLayers();
    m_rescanNeeded = true;
}

void CGeofenceAlarm::SetBorderDistance(int32_t distance) { m_borderDistance = std::max(distance, 0); }

void CGeofenceAlarm::SetScanDistance(int32_t distance)
{
    m_scanDistance = std::max(distance, 0);
    m_rescanNeeded = true;
}

void CGeofenceAlarm::SetDetailMapOnly(bool on)
{
    if (on != m_detailMapOnly) {
        m_detailMapOnly = on;
        RebuildLayers();
    }
}

void CGeofenceAlarm::Reset(const cvnPVTData_t&)
{
    m_rescanNeeded = true;
    // Enough positions without fix that the next full check tests every area again.
    m_noFixCount = 100;
}

const GeofenceAreaSetting* CGeofenceAlarm::SettingFor(int16_t typeCode) const
{
    for (const GeofenceAreaSetting& setting : m_settings) {
        if (setting.typeCode == typeCode && (setting.alarmOn || setting.warningOn)) {
            return &setting;
        }
    }
    return nullptr;
}

void CGeofenceAlarm::RebuildLayers()
{
    m_layers.clear();
    if (m_view == nullptr || m_settings.empty()) {
        return;
    }
    const uint16_t count = m_view->GetLayerCount();
    for (uint16_t layer = 0; layer < count; ++layer) {
        if (m_detailMapOnly && m_view->GetLayerLevel(layer) != IGeofenceMapView::kDetailMapLevel) {
            continue;
        }
        if (m_view->GetLayerKind(layer) != IGeofenceMapView::kAreaLayerKind) {
            continue;
        }
        int32_t codeCount = 0;
        const int16_t* codes = m_view->GetLayerTypeCodes(layer, codeCount);
        for (int32_t i = 0; codes != nullptr && i < codeCount; ++i) {
            if (SettingFor(codes[i]) != nullptr) {
                m_layers.push_back(layer);
                break;
            }
        }
    }
}

bool CGeofenceAlarm::Search(double longitude, double latitude, double distance)
{
    ++m_searchCount;
    bool changed = false;
    // A degree of longitude is cos(latitude) times as long as one of latitude: its extent
    // grows by that factor, so that the rectangle reaches the distance in every direction.
    const double halfHeight = distance * kDegreesPerMetre;
    const double halfWidth = halfHeight / LongitudeScale(latitude);
    if (m_view != nullptr) {
        for (const uint16_t layer : m_layers) {
            m_view->ForEachFeature(layer, longitude - halfWidth, longitude + halfWidth, -latitude - halfHeight,
                                   -latitude + halfHeight, [&](const GeofenceFeature& feature) {
                                       const GeofenceAreaSetting* setting = SettingFor(feature.typeCode);
                                       if (setting == nullptr) {
                                           return;
                                       }
                                       auto found = std::find_if(m_areas.begin(), m_areas.end(),
                                                                 [&](const CGeofenceArea& area) {
                                                                     return SameFeature(area.feature, feature);
                                                                 });
                                       if (found == m_areas.end()) {
                                           CGeofenceArea area;
                                           area.feature = feature;
                                           area.alarmOn = setting->alarmOn;
                                           area.warningOn = setting->warningOn;
                                           area.warningDistance = setting->warningDistance;
                                           m_areas.push_back(area);
                                           found = m_areas.end() - 1;
                                           changed = true;
                                       }
                                       found->flags |= CGeofenceArea::kSeen;
                                   });
        }
    }
    const size_t before = m_areas.size();
    std::erase_if(m_areas, [](const CGeofenceArea& area) { return (area.flags & CGeofenceArea::kSeen) == 0; });
    changed = changed || m_areas.size() != before;
    for (CGeofenceArea& area : m_areas) {
        area.flags &= ~CGeofenceArea::kSeen;
    }
    return changed;
}

void CGeofenceAlarm::SetScanRectangle(double longitude, double latitude)
{
    const double margin = std::max(m_scanDistance - std::max(m_maxWarningDistance, m_borderDistance), 0.0);
    const double halfHeight = margin * kDegreesPerMetre;
    const double halfWidth = halfHeight / LongitudeScale(latitude);
    m_scanRect[0] = longitude - halfWidth;
    m_scanRect[1] = longitude + halfWidth;
    m_scanRect[2] = latitude + halfHeight;
    m_scanRect[3] = latitude - halfHeight;
}

double CGeofenceAlarm::EffectiveDistance(const CGeofenceArea& area) const
{
    if (!area.warned && area.warningOn) {
        return area.distance - area.warningDistance;
    }
    if (area.alarmOn) {
        return area.distance - m_borderDistance;
    }
    return kFar;
}

void CGeofenceAlarm::UpdateDistances(double longitude, double latitude, double step)
{
    for (CGeofenceArea& area : m_areas) {
        area.distance = std::max(area.distance - step, -kFar);
        area.flags &= ~CGeofenceArea::kFresh;
        if (EffectiveDistance(area) >= 0.0 || m_view == nullptr) {
            continue;
        }
        GeofenceHit hit;
        if (!m_view->HitTest(area.feature, longitude, latitude, hit) || !(hit.squaredDistance >= 0.0)) {
            // Tested again at the next full check.
            continue;
        }
        area.distance = std::sqrt(hit.squaredDistance) * 1000.0;
        std::memcpy(area.hitRecord, hit.record, sizeof area.hitRecord);
        if ((area.flags & CGeofenceArea::kInitialised) == 0) {
            area.inside = hit.inside;
        } else if (area.crossingPending) {
            area.crossingCounter += hit.inside == area.inside ? -1 : 1;
            if (area.crossingCounter <= kDropUpdates) {
                area.crossingPending = false;
                area.crossingCounter = 0;
            }
        } else if (hit.inside != area.inside) {
            area.crossingPending = true;
            area.crossingCounter = 1;
        }
        area.flags |= CGeofenceArea::kInitialised | CGeofenceArea::kFresh;
    }
}

cvnAlarmEvent_t CGeofenceAlarm::AreaEvent(const CGeofenceArea& area, int32_t type)
{
    cvnAlarmEvent_t event;
    event.type = type;
    for (int i = 0; i < 3; ++i) {
        event.featureId[i] = static_cast<int32_t>(area.feature.id[i]);
    }
    std::memcpy(event.hitTest, area.hitRecord, sizeof event.hitTest);
    const std::u16string name = m_view != nullptr ? m_view->GetName(area.feature) : std::u16string();
    event.SetName(name.empty() ? u"Unnamed" : name.c_str());
    event.distance = WholeMetres(area.distance);
    event.count = 1;
    event.inside = area.inside ? 1 : 0;
    return event;
}

void CGeofenceAlarm::AddEvents(std::vector<cvnAlarmEvent_t>& events)
{
    for (CGeofenceArea& area : m_areas) {
        if ((area.flags & CGeofenceArea::kFresh) == 0) {
            continue;
        }
        if (area.crossingPending &&
            (area.crossingCounter > kCrossingUpdates || area.distance >= m_borderDistance)) {
            area.inside = !area.inside;
            area.warned = true;
            area.crossingPending = false;
            area.crossingCounter = 0;
            // The side follows the position whatever the switches; only the alarm is theirs.
            if (area.alarmOn) {
                events.push_back(AreaEvent(area, kCrossed));
            }
        } else if (!area.warned && area.warningOn && area.distance <= area.warningDistance) {
            area.warned = true;
            events.push_back(AreaEvent(area, kApproaching));
        }
    }
}

int CGeofenceAlarm::Check(const cvnPVTData_t& position, std::vector<cvnAlarmEvent_t>& events)
{
    events.clear();
    if (!m_anyAreaOn && !m_warningsOn) {
        return 0;
    }
    if (position.fixType == cvnPVTData_t::kNoFix) {
        m_noFixCount = std::min(m_noFixCount + 1, 100);
        return 0;
    }
    if (position.speed == 0.0f) {
        return 0;
    }
    // One check a second: the speed is the distance since the last one.
    const double speed = std::fabs(static_cast<double>(position.speed));
    m_travelled += std::isfinite(speed) ? speed : kFar;
    const double longitude = position.position.longitude;
    const double latitude = position.position.latitude;
    bool changed = false;
    if (m_rescanNeeded || longitude < m_scanRect[0] || longitude > m_scanRect[1] || latitude > m_scanRect[2] ||
        latitude < m_scanRect[3]) {
        changed = Search(longitude, latitude, m_scanDistance);
        SetScanRectangle(longitude, latitude);
        m_rescanNeeded = false;
    }
    if (!changed && m_noFixCount <= 2 && m_travelled < m_nearestBorderDistance) {
        return 0;
    }
    if (m_anyAreaOn) {
        UpdateDistances(longitude, latitude, m_noFixCount < kNoFixRetest ? m_travelled : kFar);
        AddEvents(events);
        m_nearestBorderDistance = kFar;
        for (const CGeofenceArea& area : m_areas) {
            m_nearestBorderDistance = std::min(m_nearestBorderDistance, EffectiveDistance(area));
        }
    }
    if (m_warningsOn && changed) {
        cvnAlarmEvent_t nearby;
        nearby.type = kAreasNearby;
        nearby.distance = WholeMetres(m_scanDistance);
        nearby.count = static_cast<int32_t>(m_areas.size());
        events.push_back(nearby);
    }
    m_noFixCount = 0;
    m_travelled = 0.0;
    return events.empty() ? 0 : kEvents;
}

void CreateGeofenceAlarm()
{
    if (g_alarm == nullptr) {
        g_alarm = new CGeofenceAlarm;
        SetGeofenceAlarm(g_alarm);
    }
}

void DestroyGeofenceAlarm()
{
    if (g_alarm == nullptr) {
        return;
    }
    if (GetGeofenceAlarm() == g_alarm) {
        SetGeofenceAlarm(nullptr);
    }
    delete g_alarm;
    g_alarm = nullptr;
}
