// The user objects the map flow asks the view about: highlighted objects near a point, the pick
// among one layer's records, the active track's bounds and area.
#include "CvnMapViewProvider.h"

#include "CoordinateConversions.h"
#include "IUnitFormatter.h"
#include "MapUserLayerItems.h"
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsBlockFile.h"
#include "UgdsCellGrid.h"
#include "UgdsTrackFormat.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <cstdlib>

namespace {

// The track summary of the store (its info text 2).
constexpr int kSummaryInfo = 2;

const QString& NoValueText()
{
    static const QString text = QStringLiteral(" ----- ");
    return text;
}

// What the active track's summary says; each value only when its text was a number.
struct TrackSummary {
    bool haveMin = false;
    bool haveMax = false;
    bool haveArea = false;
    bool havePerimeter = false;
    double minLongitude = 0.0, minLatitude = 0.0;
    double maxLongitude = 0.0, maxLatitude = 0.0;
    double area = 0.0;
    double perimeter = 0.0;
    int points = 0;
};

bool ReadCorner(const QXmlStreamAttributes& attributes, double& longitude, double& latitude)
{
    bool lonOk = false;
    bool latOk = false;
    longitude = attributes.value(QLatin1String("lon")).toDouble(&lonOk);
    latitude = attributes.value(QLatin1String("lat")).toDouble(&latOk);
    return lonOk && latOk;
}

// The summary of the active track, the position (null for none) closing its last leg; false
// when the store is not installed or cannot give it.
bool ReadActiveTrack(const TrackPoint* position, TrackSummary& out)
{
    UgdsApi* store = UserLayerStore();
    if (store == nullptr || store->Engine() == nullptr)
        return false;
    QByteArray text;
    {
        // The text lies in the store's one output buffer: another thread's call may reuse it.
        UgdsLock lock(store->Engine()->Lock());
        const char* summary = store->TRK_GetTrackInfo(IMapUserLayerFactory::kActiveTrackId, kSummaryInfo, position);
        if (summary == nullptr)
            return false;
        text = QByteArray(summary);
    }
    QXmlStreamReader xml(text);
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("TrackHeader")) {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            const QStringView name = xml.name();
            bool ok = false;
            if (name == QLatin1String("MinPt")) {
                out.haveMin = ReadCorner(xml.attributes(), out.minLongitude, out.minLatitude);
                xml.skipCurrentElement();
            } else if (name == QLatin1String("MaxPt")) {
                out.haveMax = ReadCorner(xml.attributes(), out.maxLongitude, out.maxLatitude);
                xml.skipCurrentElement();
            } else if (name == QLatin1String("Area")) {
                out.area = xml.readElementText().toDouble(&ok);
                out.haveArea = ok;
            } else if (name == QLatin1String("Perimeter")) {
                out.perimeter = xml.readElementText().toDouble(&ok);
                out.havePerimeter = ok;
            } else if (name == QLatin1String("NumOfPoints")) {
                const int points = xml.readElementText().toInt(&ok);
                out.points = ok ? points : 0;
            } else {
                xml.skipCurrentElement();
            }
        }
        return !xml.hasError();
    }
    return false;
}

}  // namespace

void CvnMapViewProvider::AddHighlightedObject(uint32_t id) { m_highlighted.insert(id); }

void CvnMapViewProvider::ClearHighlightedObjects() { m_highlighted.clear(); }

void CvnMapViewProvider::FindObjectsNear(int x, int y, int radius, std::vector<uint32_t>& out)
{
    MapDrawInterface* draw = MapDraw();
    UgdsApi* store = UserLayerStore();
    if (draw == nullptr || store == nullptr || store->Engine() == nullptr)
        return;
    for (const uint32_t id : m_highlighted) {
        UgdsCellPoint point;
        if (id == 0 || CP_GetShortInfo(*store->Engine(), id, point) != 1)
            continue;
        const UgdsStorePoint_t raw{point.lon, point.lat};
        EnginePoint at;
        draw->GeoToScreen(&at, RawLongitudeToDegrees(raw), RawLatitudeToDegrees(raw));
        // Wide: a point far off the view may lie near the ends of the screen's range.
        const int64_t dx = std::llabs(int64_t{at.x} - x);
        const int64_t dy = std::llabs(int64_t{at.y} - y);
        if (dx < radius && dy < radius)
            out.push_back(id);
    }
}

int CvnMapViewProvider::PickUserLayer(int entry, int x, int y, int radius, std::vector<uint32_t>& out)
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr || entry < 0 || static_cast<unsigned>(entry) >= kUserLayerCount)
        return 0;
    MapDrawItem* item = m_userLayers[static_cast<size_t>(entry)].item.get();
    if (item == nullptr)
        return 0;
    std::vector<int32_t> ids;
    const int found = draw->HitTestItem(item, x, y, radius, &ids);
    for (const int32_t id : ids)
        out.push_back(static_cast<uint32_t>(id));
    return found;
}

int CvnMapViewProvider::GetActiveTrackBounds(double out[4])
{
    TrackSummary track;
    // An empty track's corners are no box to fit the view to.
    if (!ReadActiveTrack(nullptr, track) || !track.haveMin || !track.haveMax || track.points <= 0)
        return 0;
    out[0] = track.minLongitude;
    out[1] = track.maxLatitude;
    out[2] = track.maxLongitude;
    out[3] = track.minLatitude;
    return 1;
}

void CvnMapViewProvider::UpdateActiveTrackArea()
{
    // A position at exactly 0, 0 is none: it would pull the outline there.
    TrackPoint position;
    const bool havePosition = m_lastPosition.position.latitude != 0.0 || m_lastPosition.position.longitude != 0.0;
    if (havePosition) {
        UgdsStorePoint_t words;
        position.lon = UgdsApi::LonToStoreUnits(words, m_lastPosition.position.longitude);
        position.lat = UgdsApi::LatToStoreUnits(words, m_lastPosition.position.latitude);
    }
    TrackSummary track;
    QString area = NoValueText();
    QString perimeter = NoValueText();
    if (ReadActiveTrack(havePosition ? &position : nullptr, track) && track.haveArea && track.havePerimeter) {
        IUnitFormatter* formatter = GetUnitFormatter();
        area = formatter != nullptr ? formatter->FormatArea(track.area) : QString();
        perimeter = formatter != nullptr ? formatter->FormatDistanceText(track.perimeter, true) : QString();
    }
    emit ActiveTrackAreaPerimeterChanged(area, perimeter);
}
