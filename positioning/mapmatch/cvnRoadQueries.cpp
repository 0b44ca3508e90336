#include "cvnRoadQueries.h"

#include "CSegmentList.h"
#include "DegreesToMicrodegrees.h"
#include "bvCDbStringComparator.h"
#include "cvnCSerialBuffer.h"
#include "cvnGeoFlat.h"
#include "cvnGeodesy.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLatDegreesPerMetre = 8.983152841195214e-06;
// Map units a turn vector must span before its direction counts.
constexpr int32_t kEndVectorUnits = 8;
constexpr int32_t kLegBoxMargin = 6;

int64_t Cross(const cvnTurnVector_t& a, const cvnTurnVector_t& b)
{
    const int64_t ax = int64_t(a.second.x) - a.first.x;
    const int64_t ay = int64_t(a.second.y) - a.first.y;
    const int64_t bx = int64_t(b.second.x) - b.first.x;
    const int64_t by = int64_t(b.second.y) - b.first.y;
    return ax * by - ay * bx;
}

// Zero-terminated length of a wide text within capacity.
size_t WideLength(const char16_t* text)
{
    size_t n = 0;
    while (text[n] != u'\0')
        ++n;
    return n;
}

// Decodes a map text (at most limit bytes) and appends it to out, cut to capacity - 1.
void AppendDecoded(const bvCDbStringComparator& comparator, const char* text, size_t limit, char16_t* out,
                   size_t capacity)
{
    char16_t decoded[kEngNameRoom + 1] = {};
    comparator.DecodeText(text, std::min(std::strlen(text), limit), decoded, sizeof decoded / sizeof decoded[0]);
    size_t at = WideLength(out);
    for (size_t i = 0; decoded[i] != u'\0' && at + 1 < capacity; ++i)
        out[at++] = decoded[i];
    out[at] = u'\0';
}

// The decimal number at the start of a text: blanks skipped, optional sign, digits.
int32_t ParseNumber(const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int64_t value = 0;
    // Bounded so that a long run of digits cannot overflow.
    while (*p >= '0' && *p <= '9' && value < 100000000000LL)
        value = value * 10 + (*p++ - '0');
    value = std::min<int64_t>(value, INT32_MAX);
    return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

cvnMicroDegPoint cvnGeoToMapPoint(const GeoPoint& geo)
{
    return {DegreesToMicrodegrees(geo.x), DegreesToMicrodegrees(-geo.y)};
}

GeoPoint cvnMicroDegToGeo(const cvnMicroDegPoint& point)
{
    return {point.x * kCvnDegreesPerMicroDegree, -point.y * kCvnDegreesPerMicroDegree};
}

int cvnMicroDegToMapPoint(const CMapDbClient& client, const cvnMicroDegPoint& point, GeoMapPoint& out)
{
    return client.GeoToMapPoint(cvnMicroDegToGeo(point), out) == kEngDone ? 0 : -1;
}

int cvnMapPointToMicroDeg(const CMapDbClient& client, const GeoMapPoint& point, cvnMicroDegPoint& out)
{
    GeoPoint geo{};
    if (client.MapToGeoPoint(point, geo) != kEngDone)
        return -1;
    out = cvnGeoToMapPoint(geo);
    return 0;
}

int32_t cvnMapDistance(const CMapDbClient& client, const GeoMapPoint& a, const GeoMapPoint& b)
{
    uint32_t metres = 0;
    if (client.MapDistance(a, b, metres) != kEngDone)
        return -1;
    return static_cast<int32_t>(std::min<uint32_t>(metres, INT32_MAX));
}

int16_t cvnMapBearing(const CMapDbClient& client, const GeoMapPoint& a, const GeoMapPoint& b)
{
    cvnMicroDegPoint p{0, 0};
    cvnMicroDegPoint q{0, 0};
    if (cvnMapPointToMicroDeg(client, a, p) != 0 || cvnMapPointToMicroDeg(client, b, q) != 0)
        return 0;
    return cvnGeoBearingTable(p, q, kCvnBearingScaleByLatitude);
}

int32_t cvnMicroDegDistanceFast(const cvnMicroDegPoint& a, const cvnMicroDegPoint& b)
{
    return cvnGeoDistanceFlatInt(a, b);
}

float cvnMetresToLatDegrees(double metres)
{
    return static_cast<float>(metres * kLatDegreesPerMetre);
}

float cvnMetresToLonDegrees(double metres, double second)
{
    // The cosine of the negated latitude is the latitude's.
    return static_cast<float>(cvnMetresToLatDegrees(metres) / std::cos(second * kPi / 180.0));
}

CGeoBox cvnGeoBoxAround(const GeoPoint& geo, double halfWidth)
{
    const double lon = cvnMetresToLonDegrees(halfWidth, geo.y);
    const double lat = cvnMetresToLatDegrees(halfWidth);
    return {geo.x - lon, geo.x + lon, geo.y - lat, geo.y + lat};
}

int cvnMapBoxAround(const CMapDbClient& client, const GeoMapPoint& point, double halfWidth, CMapBox& out)
{
    GeoPoint geo{};
    if (client.MapToGeoPoint(point, geo) != kEngDone)
        return -1;
    return client.GeoBoxToMap(cvnGeoBoxAround(geo, halfWidth), out) == kEngDone ? 0 : -1;
}

bool cvnIsSamePoint(const GeoMapPoint& a, const GeoMapPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

bool cvnIsSamePoint(const cvnMicroDegPoint& a, const cvnMicroDegPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

int cvnIsPointInLegBox(const GeoMapPoint& start, const GeoMapPoint& end, const GeoMapPoint& point, int32_t margin)
{
    const int64_t minX = int64_t(std::min(start.x, end.x)) - margin;
    const int64_t maxX = int64_t(std::max(start.x, end.x)) + margin;
    const int64_t minY = int64_t(std::min(start.y, end.y)) - margin;
    const int64_t maxY = int64_t(std::max(start.y, end.y)) + margin;
    return point.x >= minX && point.x <= maxX && point.y >= minY && point.y <= maxY ? 0 : -1;
}

bool cvnIsSameSegment(const CRoadSegment& a, const CRoadSegment& b)
{
    return a.SameSegment(b) != CRoadSegment::kDifferent;
}

bool cvnIsNonRoutable(const CRoadSegment& segment, const CMapDbClient& client)
{
    CSegmentAttributes attributes;
    return client.GetSegmentAttributes(segment, &attributes) == kEngDone && attributes.notRoutable != 0;
}

uint32_t cvnGetSegmentLength(const CRoadSegment& segment, const CMapDbClient& client)
{
    uint32_t metres = 0;
    if (!segment.IsFilled() || client.GetSegmentLength(segment, metres) != kEngDone)
        return 0;
    return metres;
}

int cvnGetSegmentRangeValue(const cvnMMResult_t& current, const CMapDbClient& client, uint8_t& kind,
                            uint32_t& value)
{
    CShapeEntryArray* ranges = nullptr;
    if (*CShapeEntryArray::Create(&ranges) == nullptr)
        return -1;
    int result = -1;
    GeoPoint nearest{};
    uint16_t offset = 0;
    const GeoPoint matched = cvnMicroDegToGeo({current.matchedLongitude, current.matchedLatitude});
    if (client.GetSegmentShapeList(current.segment, &ranges) == 1 && CShapeEntryArray::GetCount(&ranges) != 0 &&
        client.GetNearestPointOnSegment(current.segment, matched, nearest, &offset) == 1) {
        const uint8_t count = CShapeEntryArray::GetCount(&ranges);
        const CShapeEntry* entry = CShapeEntryArray::GetAt(&ranges, count - 1u);
        for (uint8_t i = 0; i < count; ++i) {
            if (CShapeEntryArray::GetAt(&ranges, i)->end > offset) {
                entry = CShapeEntryArray::GetAt(&ranges, i);
                break;
            }
        }
        if (offset >= entry->start) {
            kind = entry->code;
            value = static_cast<uint32_t>(entry->value);
            result = 0;
        }
    }
    CShapeEntryArray::Delete(&ranges);
    return result;
}

int cvnGetSegmentShape(const CRoadSegment& segment, cvnSegmentShape_t& out, const CMapDbClient& client)
{
    if (!segment.IsFilled())
        return -1;
    out.index = -1;
    out.shape.Free();
    out.segment = segment;
    if (client.GetSegmentDetails(segment, out.shape) != kEngDone || out.shape.count == 0)
        return -1;
    return 0;
}

int cvnGetSegmentLevelRank(const CRoadSegment& segment)
{
    const uint32_t level = segment.featureId.Level();
    return level <= 3 ? static_cast<int>(4 - level) : 0;
}

int cvnGetSegmentsInGeoBoxList(const CMapDbClient& client, ISegmentList** holder, const CGeoBox& box,
                               uint32_t layerFlags)
{
    if (holder == nullptr || *holder == nullptr)
        return -1;
    ISegmentList::Clear(holder);
    return client.GetSegmentsInGeoBox(box, layerFlags, holder, 255) == kEngDone ? 0 : -1;
}

int cvnGetSegmentsAround(const CMapDbClient& client, ISegmentList** holder, const GeoMapPoint& point,
                         double halfWidth, uint32_t roadFilter)
{
    if (holder == nullptr || *holder == nullptr)
        return -1;
    ISegmentList::Clear(holder);
    CMapBox box{};
    if (cvnMapBoxAround(client, point, halfWidth, box) != 0)
        return -1;
    return client.GetSegmentsInBox(box, roadFilter, holder, 255) == kEngDone ? 0 : -1;
}

int cvnGetConnectedSegments(const CRoadSegment& segment, ISegmentList** holder, const CMapDbClient& client,
                            uint32_t roadFilter, uint16_t* out)
{
    if (holder == nullptr || *holder == nullptr)
        return -1;
    ISegmentList::Clear(holder);
    uint16_t start = 0;
    // The filter decides which one-way codes and turn masks hide a connection; read at the
    // segment's own level slot, query kind 2.
    const uint32_t r = client.EnumConnectedSegments(segment, 0, roadFilter, segment.LevelSlot(), 2, holder, start);
    if (out != nullptr)
        *out = start;
    return r == kEngDone ? 0 : -1;
}

int cvnProjectOnSegmentShape(const CMapDbClient& client, const GeoMapPoint& point, const cvnSegmentShape_t& shape,
                             GeoMapPoint& projected, int16_t& bearing, int32_t& leg)
{
    uint16_t index = 0;
    if (client.ProjectOnSegment(shape.segment, point, projected, index) != 1)
        return -1;
    for (uint32_t i = 0; i + 1 < shape.shape.count; ++i) {
        const GeoMapPoint& a = shape.shape.points[i];
        const GeoMapPoint& b = shape.shape.points[i + 1];
        if (cvnIsPointInLegBox(a, b, projected, kLegBoxMargin) == 0) {
            bearing = cvnMapBearing(client, a, b);
            leg = static_cast<int32_t>(i);
            return 0;
        }
    }
    return -1;
}

int cvnGetSegmentEndVector(const CRoadSegment& segment, const CMapDbClient& client, bool atEnd, GeoMapPoint& first,
                           GeoMapPoint& second)
{
    cvnSegmentShape_t shape;
    if (cvnGetSegmentShape(segment, shape, client) != 0)
        return -1;
    const GeoMapPoint* p = shape.shape.points;
    const int32_t n = shape.shape.count;
    const int32_t from = atEnd ? n - 1 : 0;
    const int32_t step = atEnd ? -1 : 1;
    const int32_t stop = atEnd ? 0 : n - 1;
    int32_t i = from;
    while (i != stop) {
        i += step;
        const int64_t spread = std::llabs(int64_t(p[i].x) - p[from].x) + std::llabs(int64_t(p[i].y) - p[from].y);
        if (spread >= kEndVectorUnits)
            break;
    }
    if (atEnd) {
        first = p[i];
        second = p[from];
    } else {
        first = p[from];
        second = p[i];
    }
    return 0;
}

int cvnGetRoadName(const CRoadSegment& segment, char16_t* buffer, size_t capacity, const CMapDbClient& client)
{
    if (buffer == nullptr || capacity == 0)
        return -1;
    buffer[0] = u'\0';
    CRoadNameList names;
    if (client.GetSegmentTurnInfo(segment, names, CMapDbClient::kOwnName, 1) != kEngDone || names.count == 0 ||
        names.names[0][0] == '\0')
        return -1;
    // The names are stored in their layer's code page.
    bvCDbStringComparator comparator;
    client.GetSegmentCodec(segment, comparator);
    AppendDecoded(comparator, names.names[0], 128, buffer, capacity);
    cvnCleanRoadName(buffer);
    return 0;
}

void cvnCleanRoadName(char16_t* text)
{
    if (text == nullptr || text[0] == u'\0')
        return;
    if (text[0] == u'\u00A0')
        std::memmove(text, text + 1, WideLength(text) * sizeof(char16_t));
    for (size_t i = 1; text[0] != u'\0' && text[i] != u'\0'; ++i) {
        if (text[i] == u'|')
            text[i] = u'/';
        else if (text[i] == u'$')
            text[i] = u' ';
    }
}

int cvnIsRoadNameReportEnabled()
{
    return 0;
}

void cvnParseHouseNumberRange(cvnHouseNumberRange_t& out, const char* first, const char* second)
{
    const int32_t a = ParseNumber(first != nullptr ? first : "");
    const int32_t b = ParseNumber(second != nullptr ? second : "");
    out.low = std::min(a, b);
    out.high = std::max(a, b);
    const bool oddA = (a & 1) != 0;
    const bool oddB = (b & 1) != 0;
    out.parity = oddA != oddB ? 2 : oddA ? 1 : 0;
}

int cvnGetHouseNumberRanges(const CRoadSegment& segment, cvnHouseNumberRange_t& first, cvnHouseNumberRange_t& second,
                            const CMapDbClient& client)
{
    CSegmentInfo info;
    if (client.GetSegmentInfo(segment, info) != kEngDone)
        return -1;
    int a = 0;
    int b = 1;
    if (segment.PointIndexA() < segment.PointIndexB())
        std::swap(a, b);
    cvnParseHouseNumberRange(first, info.sides[a].texts[0], info.sides[a].texts[1]);
    cvnParseHouseNumberRange(second, info.sides[b].texts[0], info.sides[b].texts[1]);
    return 0;
}

int cvnGetSegmentPlaceNames(const CRoadSegment& segment, char16_t* first, char16_t* second, char16_t* third,
                            size_t capacity, const CMapDbClient& client)
{
    if (first == nullptr || second == nullptr || third == nullptr || capacity == 0)
        return -1;
    first[0] = second[0] = third[0] = u'\0';
    bvCDbStringComparator comparator;
    CSegmentInfo info;
    if (client.GetSegmentInfo(segment, info, &comparator) != kEngDone)
        return -1;
    char16_t* outs[3] = {first, second, third};
    const int texts[3] = {2, 4, 3};
    for (int k = 0; k < 3; ++k) {
        const char* left = info.sides[0].texts[texts[k]];
        const char* right = info.sides[1].texts[texts[k]];
        AppendDecoded(comparator, left, 45, outs[k], capacity);
        if (std::strncmp(left, right, 45) != 0) {
            if (left[0] != '\0' && right[0] != '\0')
                AppendDecoded(comparator, "/", 1, outs[k], capacity);
            AppendDecoded(comparator, right, 45, outs[k], capacity);
        }
    }
    return 0;
}

bool cvnCompareTurnVectors(const cvnTurnVector_t& p, const cvnTurnVector_t& base, const cvnTurnVector_t& q)
{
    const int64_t s = Cross(base, p);
    const int64_t t = Cross(base, q);
    if ((s <= 0 && t <= 0) || (s >= 0 && t >= 0))
        return Cross(p, q) > 0;
    return s < 0;
}

int cvnOrderConnectedSegments(const CRoadSegment& segment, ISegmentList* const* connected, const CMapDbClient& client,
                              std::vector<uint32_t>& order, const std::vector<cvnTurnVector_t>* vectors)
{
    order.clear();
    if (connected == nullptr || *connected == nullptr)
        return -1;
    cvnTurnVector_t base{};
    if (cvnGetSegmentEndVector(segment, client, true, base.first, base.second) != 0)
        return -1;
    const uint32_t n = ISegmentList::GetCount(connected);
    std::vector<cvnTurnVector_t> own(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (vectors != nullptr && i < vectors->size()) {
            own[i] = (*vectors)[i];
        } else if (cvnGetSegmentEndVector(*ISegmentList::GetAt(connected, i), client, false, own[i].first,
                                          own[i].second) != 0) {
            return -1;
        }
        order.push_back(i);
    }
    // Equal keys keep their list order.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return cvnCompareTurnVectors(own[a], base, own[b]); });
    return order.size() < n ? -1 : 0;
}

int cvnGetJunctionRecords(const CRoadSegment& segment, ISegmentList* const* connected, const CMapDbClient& client,
                          bool chainCheck, cvnIJunctionRecordServices& services,
                          std::vector<cvnJunctionEntry_t>& out)
{
    std::vector<uint32_t> order;
    if (cvnOrderConnectedSegments(segment, connected, client, order) != 0)
        return -1;
    out.clear();
    // The items are stored in the segment's layer code page, as its road names are.
    bvCDbStringComparator codec;
    client.GetSegmentCodec(segment, codec);
    for (const uint32_t index : order) {
        CSignList list;
        // The road network answers 0 both for no records and for a junction it cannot read.
        if (client.GetSignposts(segment, *ISegmentList::GetAt(connected, index), list) != 1)
            continue;
        for (uint32_t r = 0; r < list.GetCount(); ++r) {
            const CSignEntry& record = list[r];
            cvnJunctionEntry_t entry;
            for (uint32_t k = 0; k < record.path.GetCount(); ++k)
                entry.chain.push_back(record.path[k]);
            entry.count = static_cast<uint16_t>(record.value);
            entry.countLess1 = entry.count == 0 ? 0 : static_cast<uint16_t>(entry.count - 1);
            for (uint32_t g = 0; g < record.groups.GetCount(); ++g) {
                cvnJunctionItem_t item{};
                if (services.DecodeItem(record.groups[g], codec, item) != 0)
                    return -1;
                entry.items.push_back(item);
            }
            if (chainCheck && !services.CheckChain(entry, 1))
                continue;
            out.push_back(std::move(entry));
        }
    }
    return 0;
}

void cvnNearestRoadSearchInit(cvnNearestRoadSearch_t& search, const CMapDbClient* client,
                              const cvnNearestRoadSettings_t* settings)
{
    search = cvnNearestRoadSearch_t{};
    search.client = client;
    if (settings != nullptr) {
        search.maxRadius = settings->maxRadius;
        search.firstRadius = settings->firstRadius;
        search.radiusStep = settings->radiusStep;
        search.nameFilter = settings->nameFilter;
        search.fastRoadFilter = settings->fastRoadFilter;
        search.layerFlags = settings->layerFlags;
    }
}

namespace {

bool NearestRoadAccept(const cvnNearestRoadSearch_t& search, const CRoadSegment& segment)
{
    if (cvnIsNonRoutable(segment, *search.client))
        return false;
    if (search.fastRoadFilter != 0 && ((segment.endWordA & 0x2000) != 0 || (segment.endWordB & 0x8000) != 0))
        return false;
    if (search.nameFilter != 0) {
        char16_t name[10] = {};
        if (cvnGetRoadName(segment, name, 10, *search.client) != 0 || name[0] == u'\0')
            return false;
    }
    return true;
}

// Searches one geo box; 0, or -1 when the box or a projection cannot be read.
int NearestRoadInBox(cvnNearestRoadSearch_t& search, const CGeoBox& box, const cvnMicroDegPoint& point,
                     std::vector<cvnNearestRoad_t>& results, double& best)
{
    CSegmentList list;
    ISegmentList* holder = &list;
    if (cvnGetSegmentsInGeoBoxList(*search.client, &holder, box, static_cast<uint32_t>(search.layerFlags)) != 0)
        return -1;
    const GeoPoint geo = cvnMicroDegToGeo(point);
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        const CRoadSegment& segment = *list.GetAt(i);
        if (!NearestRoadAccept(search, segment))
            continue;
        GeoPoint nearest{};
        uint16_t index = 0;
        if (search.client->GetNearestPointOnSegment(segment, geo, nearest, &index) != 1)
            return -1;
        const cvnMicroDegPoint projected = cvnGeoToMapPoint(nearest);
        const double d = cvnGeoInverseMicroDeg(point, projected, nullptr, nullptr, 0);
        if (!(d <= best))
            continue;
        if (d < best) {
            results.clear();
            best = d;
        }
        const bool known = std::any_of(results.begin(), results.end(),
                                       [&](const cvnNearestRoad_t& r) { return cvnIsSameSegment(r.segment, segment); });
        if (known)
            continue;
        const double fraction = std::clamp(search.client->GetPositionOnSegment(segment, nearest, index), 0.0, 1.0);
        results.push_back({segment, static_cast<uint8_t>(fraction * 255.0), projected});
    }
    return 0;
}

}  // namespace

int cvnFindNearestRoad(cvnNearestRoadSearch_t& search, const cvnMicroDegPoint& point,
                       std::vector<cvnNearestRoad_t>& results, int64_t* distance)
{
    double best = DBL_MAX;
    if (distance != nullptr)
        *distance = -1;
    results.clear();
    if (search.client == nullptr)
        return -1;
    const GeoPoint geo = cvnMicroDegToGeo(point);
    int32_t radius = search.firstRadius;
    if (NearestRoadInBox(search, cvnGeoBoxAround(geo, radius), point, results, best) != 0)
        return -1;
    while (results.empty()) {
        const int32_t previous = radius;
        radius = static_cast<int32_t>(std::min<int64_t>(int64_t(radius) + search.radiusStep, search.maxRadius));
        if (previous >= search.maxRadius || radius < previous)
            return kCvnNoRoadFound;
        const CGeoBox inner = cvnGeoBoxAround(geo, previous);
        const CGeoBox outer = cvnGeoBoxAround(geo, radius);
        // The ring between the boxes: full-width strips below and above, side strips between.
        const CGeoBox strips[4] = {{outer.minX, outer.maxX, outer.minY, inner.minY},
                                   {outer.minX, outer.maxX, inner.maxY, outer.maxY},
                                   {outer.minX, inner.minX, inner.minY, inner.maxY},
                                   {inner.maxX, outer.maxX, inner.minY, inner.maxY}};
        for (const CGeoBox& strip : strips) {
            if (NearestRoadInBox(search, strip, point, results, best) != 0)
                return -1;
        }
    }
    if (distance != nullptr)
        *distance = static_cast<int64_t>(static_cast<uint32_t>(best));
    return 0;
}

int cvnWriteSegment(cvnCSerialBuffer& buffer, const CRoadSegment& segment)
{
    uint8_t bytes[CRoadSegment::Size()];
    std::memcpy(bytes, &segment, sizeof bytes);
    return buffer.Write(bytes, sizeof bytes);
}

int cvnReadSegment(cvnCSerialBuffer& buffer, CRoadSegment& segment)
{
    uint8_t bytes[CRoadSegment::Size()];
    if (buffer.Read(bytes, sizeof bytes) != 0)
        return -1;
    std::memcpy(static_cast<void*>(&segment), bytes, sizeof bytes);
    return 0;
}

int cvnWriteFeatureId(cvnCSerialBuffer& buffer, const CFeatureId& id)
{
    uint8_t bytes[CFeatureId::Size()];
    std::memcpy(bytes, &id, sizeof bytes);
    return buffer.Write(bytes, sizeof bytes);
}

int cvnReadFeatureId(cvnCSerialBuffer& buffer, CFeatureId& id)
{
    uint8_t bytes[CFeatureId::Size()];
    if (buffer.Read(bytes, sizeof bytes) != 0)
        return -1;
    CFeatureId::FromBytes(bytes, id);
    return 0;
}

int cvnRouteShapeGetFirst(const cvnRouteShape_t& shape, GeoMapPoint& out)
{
    if (!shape.hasFirst)
        return -1;
    out = shape.first;
    return 0;
}

void cvnRouteShapeGetSecond(const cvnRouteShape_t& shape, GeoMapPoint& out)
{
    out = shape.second;
}

void cvnRouteShapeGetThird(const cvnRouteShape_t& shape, GeoMapPoint& out)
{
    out = shape.third;
}

int cvnRouteShapeGetFourth(const cvnRouteShape_t& shape, GeoMapPoint& out)
{
    if (!shape.hasFourth)
        return -1;
    out = shape.fourth;
    return 0;
}

uint32_t cvnRouteShapeGetCount(const cvnRouteShape_t& shape)
{
    return shape.points == nullptr ? 0 : shape.count;
}

uint32_t cvnRouteShapeCopyPoints(const cvnRouteShape_t& shape, GeoMapPoint* out, uint32_t room)
{
    const uint32_t count = cvnRouteShapeGetCount(shape);
    if (out == nullptr)
        return count;
    const uint32_t n = std::min(count, room);
    std::copy(shape.points, shape.points + n, out);
    return n;
}

namespace {

// A box that does not lie wholly on one side of the query meets it.
bool Meets(const cvnPolylineBlock& b, const CMapBox& q)
{
    return !(b.maxX < q.minX || b.minX > q.maxX || b.maxY < q.minY || b.minY > q.maxY);
}

}  // namespace

int cvnFindVisibleRuns(const cvnPolylineView_t& view, uint32_t& count, cvnVisibleRun_t* runs,
                       cvnRunMarkers_t* ranges, const CMapBox& query, int which)
{
    if (which < 0 || which > 1) {
        count = 0;
        return -1;
    }
    const cvnViewPolyline_t& line = view.polylines[which];
    const uint32_t room = count;
    uint32_t found = 0;
    if (line.points == nullptr || line.count == 0) {
        count = 0;
        return 0;
    }
    const uint32_t n = line.count;
    const uint32_t blocks = (n - 1) / cvnPolylineBlock::kPoints + 1;
    bool open = false;
    cvnVisibleRun_t run;
    const auto close = [&]() {
        if (room != 0 && found < room) {
            if (runs != nullptr)
                runs[found] = run;
            if (ranges != nullptr) {
                cvnRunMarkers_t m;
                for (uint32_t i = 0; i < line.markerCount && line.markers != nullptr; ++i) {
                    if (line.markers[i] <= run.first)
                        m.marker = static_cast<int32_t>(i);
                    if (line.markers[i] <= run.last)
                        m.upToLast = i + 1;
                }
                ranges[found] = m;
            }
        }
        ++found;
        open = false;
    };
    for (uint32_t b = 0; b < blocks; ++b) {
        const uint32_t first = b * cvnPolylineBlock::kPoints;
        const uint32_t last = std::min(n - 1, first + cvnPolylineBlock::kPoints - 1);
        cvnPolylineBlock box{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN};
        for (uint32_t i = first; i <= last; ++i) {
            box.maxX = std::max(box.maxX, line.points[i].x);
            box.minX = std::min(box.minX, line.points[i].x);
            box.minY = std::min(box.minY, line.points[i].y);
            box.maxY = std::max(box.maxY, line.points[i].y);
        }
        if (!Meets(box, query)) {
            if (open)
                close();
            continue;
        }
        if (!open) {
            open = true;
            // The shared point before the block boundary belongs to the run.
            run.first = first == 0 ? 0 : first - 1;
            run.box = {box.minX, box.minY, box.maxX, box.maxY};
            if (first != 0) {
                const GeoMapPoint& p = line.points[first - 1];
                run.box = {std::min(run.box.minX, p.x), std::min(run.box.minY, p.y), std::max(run.box.maxX, p.x),
                           std::max(run.box.maxY, p.y)};
            }
        } else {
            run.box = {std::min(run.box.minX, box.minX), std::min(run.box.minY, box.minY),
                       std::max(run.box.maxX, box.maxX), std::max(run.box.maxY, box.maxY)};
        }
        // And the shared point after it.
        run.last = std::min(n - 1, last + 1);
        const GeoMapPoint& p = line.points[run.last];
        run.box = {std::min(run.box.minX, p.x), std::min(run.box.minY, p.y), std::max(run.box.maxX, p.x),
                   std::max(run.box.maxY, p.y)};
    }
    if (open)
        close();
    count = room == 0 ? found : std::min(found, room);
    return 0;
}
