#include "CMapDbClient.h"

#include "CMapSessions.h"

#include "CLayerRecordField.h"

#include "CRoutingConfig.h"
#include "CRoutingLayers.h"
#include "CSegmentList.h"
#include "EngTextRoutines.h"
#include "ISegmentList.h"
#include "bvCDbStringComparator.h"

#include <cstring>
#include <new>

namespace {

// Copies at most kEngNameRoom - 1 characters and ends the copy.
void CopyName(char (&out)[kEngNameRoom], const char* text)
{
    const size_t n = text == nullptr ? 0 : strnlen(text, kEngNameRoom - 1);
    if (n > 0)
        std::memcpy(out, text, n);
    out[n] = '\0';
}

const CRoutingConfig* Config() { return CRoutingConfig::GetCurrent(); }

}  // namespace

CMapDbClient CMapDbClient::OnMap(CMapListNode* map)
{
    return CMapDbClient(CMapSetSessions::GetDefaultSession(map));
}

CRoadNetwork* CMapDbClient::Network() const
{
    return m_session == nullptr ? nullptr : m_session->GetRoadNetwork();
}

uint32_t CMapDbClient::MapPointToGeo(const GeoMapPoint& point, GeoPoint& out) const
{
    if (Network() == nullptr || Config() == nullptr)
        return kEngFailed;
    Config()->MapToGeoPoint(point, out);
    return kEngDone;
}

uint32_t CMapDbClient::GeoToMapPoint(const GeoPoint& point, GeoMapPoint& out) const
{
    if (Network() == nullptr || Config() == nullptr)
        return kEngFailed;
    Config()->GeoToMapPoint(point, out);
    return kEngDone;
}

uint32_t CMapDbClient::GeoBoxToMap(const CGeoBox& box, CMapBox& out) const
{
    if (Network() == nullptr || Config() == nullptr)
        return kEngFailed;
    Config()->GeoToMapBox(box, out);
    return kEngDone;
}

uint32_t CMapDbClient::MapBoxToGeo(const CMapBox& box, CGeoBox& out) const
{
    if (Network() == nullptr || Config() == nullptr)
        return kEngFailed;
    Config()->MapToGeoBox(box, out);
    return kEngDone;
}

uint32_t CMapDbClient::MapDistance(const GeoMapPoint& a, const GeoMapPoint& b, uint32_t& distance,
                                   uint16_t* heading) const
{
    if (Network() == nullptr || Config() == nullptr)
        return kEngFailed;
    uint16_t degrees = 0;
    const uint32_t d = Config()->MapDistance(a, b, &degrees);
    if (d == 0xFFFFFFFFu)
        return kEngFailed;   // the cosine table is not built
    distance = d;
    if (heading != nullptr)
        *heading = degrees;
    return kEngDone;
}

uint32_t CMapDbClient::GetSegmentDetails(const CRoadSegment& segment, CShapeBuffer& buffer) const
{
    CRoadNetwork* network = Network();
    uint32_t count = 0;
    if (network == nullptr || !CRoadNetwork::GetPointCount(segment, count) || count == 0 || count > 0xFFFFu)
        return kEngFailed;
    if (buffer.capacity < count || buffer.points == nullptr) {
        buffer.Free();
        buffer.points = new (std::nothrow) GeoMapPoint[count];
        if (buffer.points == nullptr)
            return kEngFailed;
        buffer.capacity = static_cast<uint16_t>(count);
    }
    if (!network->GetShapePoints(segment, buffer.points, buffer.capacity))
        return kEngFailed;
    buffer.count = static_cast<uint16_t>(count);
    return kEngDone;
}

uint32_t CMapDbClient::FindSegmentsNear(const GeoPoint& point, double radius, uint32_t type, uint32_t value,
                                        CNearSegmentResult& result, uint32_t level) const
{
    CRoadNetwork* network = Network();
    if (network == nullptr)
        return kEngFailed;
    const int found = network->FindNearestSegments(point.x, point.y, radius, level & 0xFFu, type, value, result);
    return found && result.count > 0 ? kEngDone : kEngFailed;
}

uint32_t CMapDbClient::FindSegmentsNearMapPoint(const GeoMapPoint& point, double radius, uint32_t type,
                                                uint32_t value, CNearSegmentResult& result, uint32_t level) const
{
    GeoPoint geo{};
    if (MapPointToGeo(point, geo) != kEngDone)
        return kEngFailed;
    return FindSegmentsNear(geo, radius, type, value, result, level);
}

uint32_t CMapDbClient::GetSegmentsInBox(const CMapBox& box, uint32_t value, ISegmentList** holder,
                                        uint32_t level) const
{
    CRoadNetwork* network = Network();
    if (network == nullptr || holder == nullptr || *holder == nullptr)
        return kEngFailed;
    ISegmentList::Clear(holder);
    const int r = network->CollectSegmentsInBox(box, level, CRoadNetwork::kDetailedThenApproximated, value, holder);
    return r == CRoadNetwork::kCollected ? kEngDone : kEngFailed;
}

uint32_t CMapDbClient::GetSegmentsInGeoBox(const CGeoBox& box, uint32_t value, ISegmentList** holder,
                                           uint32_t level) const
{
    CMapBox mapBox{};
    if (GeoBoxToMap(box, mapBox) != kEngDone)
        return kEngFailed;
    return GetSegmentsInBox(mapBox, value, holder, level);
}

uint32_t CMapDbClient::GetSegmentLength(const CRoadSegment& segment, uint32_t& metres) const
{
    CRoadNetwork* network = Network();
    if (network == nullptr)
        return kEngFailed;
    // The network gives the length even when the category has no speed (time -1).
    float kilometres = -1.0f;
    float hours = 0.0f;
    network->GetSegmentLengthAndTime(segment, kilometres, hours);
    if (!(kilometres >= 0.0f))
        return kEngFailed;
    const double m = static_cast<double>(kilometres) * 1000.0;
    // A float cannot hold a length past the unsigned range; saturate rather than overflow.
    metres = m >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(m);
    return kEngDone;
}

bool CMapDbClient::AddName(CRoadNameList& list, const char* name, int32_t value, uint16_t first, uint16_t second,
                           bool unique)
{
    if (unique && name[0] != '\0') {
        for (uint16_t i = 0; i < list.count; ++i) {
            if (std::strcmp(list.names[i], name) == 0)
                return true;
        }
    }
    if (list.count >= CRoadNameList::kCapacity)
        return false;
    const uint16_t i = list.count++;
    CopyName(list.names[i], name);
    list.values[i] = value;
    list.firstCodes[i] = first;
    list.secondCodes[i] = second;
    return true;
}

bool CMapDbClient::AddOwnName(const CRoadSegment& segment, CRoadNameList& list, int trim) const
{
    CSegmentNameRecord record;
    if (!m_session->GetSegmentNameRecord(segment, record, trim))
        return false;
    record.text[kEngNameRoom - 1] = '\0';
    if (trim != 0)
        EngStrTrim(record.text);
    // Without trim the own name is listed as read, even twice.
    return AddName(list, record.text, record.nameId, record.firstCode, record.secondCode, trim != 0);
}

bool CMapDbClient::AddAttachedNames(const CRoadSegment& segment, CRoadNameList& list, int trim) const
{
    ISegmentNameReader* reader = m_session->GetConnectionState();
    if (reader == nullptr)
        return false;
    reader->SetReadShape(true);
    if (!reader->Open(segment, trim))
        return true;   // nothing attached to the segment
    CSegmentNameEntry entry;
    while (reader->NextName(entry)) {
        entry.name[kEngNameRoom - 1] = '\0';
        if (trim != 0)
            EngStrTrim(entry.name);
        if (!AddName(list, entry.name, entry.recordType, entry.attributeType, entry.classCode, true))
            return false;
    }
    return true;
}

uint32_t CMapDbClient::GetSegmentTurnInfo(const CRoadSegment& segment, CRoadNameList& list, uint32_t kind,
                                          int trim) const
{
    if (Network() == nullptr)
        return kEngFailed;
    bool ok = true;
    if (kind == kOwnName || kind == kAllNames)
        ok = AddOwnName(segment, list, trim);
    if (ok && (kind == kAttachedNames || kind == kAllNames))
        ok = AddAttachedNames(segment, list, trim);
    return ok ? kEngDone : kEngFailed;
}

uint32_t CMapDbClient::GetSegmentAttributes(const CRoadSegment& segment, CSegmentAttributes* out) const
{
    CSegmentFields f{};
    if (Network() == nullptr || out == nullptr || !GetSegmentEnds(segment, f))
        return kEngFailed;
    const uint16_t levelLayer = CRoutingLayers::GetLevelLayer(f.layerId, f.level);
    uint16_t code = 0;
    if (levelLayer == CRoutingLayers::kNone || !m_session->GetLayerCode(levelLayer, code))
        return kEngFailed;
    CSegmentAttributes& a = *out;
    a.endAx = f.endAx;
    a.endAy = f.endAy;
    a.endBx = f.endBx;
    a.endBy = f.endBy;
    a.layerId = f.layerId;
    a.layerCode = code;
    a.recordNumber = f.recordNumber;
    a.elementIndex = f.elementIndex;
    a.pointIndexA = f.pointIndexA;
    a.pointIndexB = f.pointIndexB;
    a.level = f.level;
    a.levelSlot = f.levelSlot;
    a.directionCode = f.directionCode;
    a.hasRestrictionRecord = static_cast<uint8_t>(f.hasRestrictionRecord);
    a.notRoutable = static_cast<uint8_t>(f.notRoutable);
    a.bifurcationA = static_cast<uint8_t>(f.layerBit13);
    a.bifurcationB = static_cast<uint8_t>(f.layerBit14);
    a.interInter = static_cast<uint8_t>(f.layerBit15);
    a.contrAcc = static_cast<uint8_t>(f.endABit13);
    a.roundabout = static_cast<uint8_t>(f.endABit14);
    a.maneuver = static_cast<uint8_t>(f.endBBit13);
    a.tollway = static_cast<uint8_t>(f.endBBit14);
    a.ramp = static_cast<uint8_t>(f.endBBit15);
    a.belowLevelZero = static_cast<uint8_t>(f.levelFlag);
    a.arTraffic = static_cast<uint8_t>(f.endABit15);
    a.timeOfDay = static_cast<uint8_t>(f.timeDay);
    a.ferry = static_cast<uint8_t>(f.ferry);
    a.arPedestrian = static_cast<uint8_t>(f.pedestrian);
    a.ghost = static_cast<uint8_t>(f.ghost);
    a.speedCategory = f.speedCategory;
    const int16_t* speeds = CRoutingLayers::GetSpeedTable();
    if (speeds == nullptr || f.speedCategory >= CRoutingLayers::GetSpeedTableCount())
        return kEngFailed;
    a.speed = static_cast<uint16_t>(speeds[f.speedCategory]);
    // The headings come last.
    if (f.noHeadings != 0) {
        a.headingA = 0xFFFF;
        a.headingB = 0xFFFF;
    } else {
        a.headingA = static_cast<uint16_t>(CRoadSegment::HeadingDegrees(f.headingCodeA));
        a.headingB = static_cast<uint16_t>(CRoadSegment::HeadingDegrees(f.headingCodeB));
    }
    return kEngDone;
}

uint32_t CMapDbClient::GetSegmentInfo(const CRoadSegment& segment, CSegmentInfo& out,
                                      bvCDbStringComparator* comparator) const
{
    if (Network() == nullptr || !segment.IsFilled())
        return kEngFailed;
    const uint16_t levelLayer = CRoutingLayers::GetLevelLayer(segment.LayerId(), segment.Level());
    int32_t offset = -1;
    CAddressRecord record;
    if (levelLayer == CRoutingLayers::kNone || !m_session->GetSegmentNameOffset(segment, levelLayer, offset) ||
        !m_session->ReadAddressRecord(levelLayer, offset, record))
        return kEngFailed;
    bvCDbStringComparator local;
    bvCDbStringComparator& compare = comparator != nullptr ? *comparator : local;
    compare.SetCodePage(m_session->GetLayerCodePage(levelLayer));
    out.flag = record.flag;
    for (uint32_t side = 0; side < 2; ++side) {
        for (uint32_t t = 0; t < 6; ++t)
            CopyName(out.sides[side].texts[t], record.sides[side].texts[t]);
        out.sides[side].value = record.sides[side].value;
        char (&area)[kEngNameRoom] = out.sides[side].texts[5];
        if (area[0] != '\0' && m_session->IsMetroAreaName(area, compare))
            area[0] = '\0';
    }
    return kEngDone;
}

uint32_t CMapDbClient::EnumConnectedSegments(const CRoadSegment& segment, int endFlag, ISegmentList** holder,
                                             uint16_t& out) const
{
    return EnumConnectedSegments(segment, endFlag, CConnectedQuery::kDefaultMode, segment.LevelSlot(), 1, holder, out);
}

uint32_t CMapDbClient::EnumConnectedSegments(const CRoadSegment& segment, int endFlag, uint32_t mode, uint32_t level,
                                             uint32_t option, ISegmentList** holder, uint16_t& out) const
{
    CRoadNetwork* network = Network();
    if (network == nullptr || holder == nullptr || *holder == nullptr)
        return kEngFailed;
    const bool detailed = CRoutingLayers::GetLayerKind(segment.LayerId()) == 1;
    CConnectedQuery query;
    query.end = endFlag != 0 ? 0 : 1;
    query.mode = mode;
    query.level = level;
    query.option = option;
    query.approximatedLayer = !detailed && option != 0 ? 1 : 0;
    query.detailedWithoutOption = detailed && option != 1 ? 1 : 0;
    const int begun = network->BeginConnectedQuery(segment, query);
    out = static_cast<uint16_t>(begun);
    if (!begun)
        return kEngFailed;
    CRoadSegment next;
    while (network->NextConnected(next)) {
        if (!ISegmentList::AddSegment(holder, next))
            return kEngFailed;
    }
    return kEngDone;
}

uint32_t CMapDbClient::GetSegmentAttributeGroup(const CRoadSegment& segment,
                                                uint8_t (&values)[kAttributeGroupCount]) const
{
    CRoadNetwork* network = Network();
    CLayerRecordField field;
    if (network == nullptr || !network->BindSegmentAttributes(segment, field))
        return kEngFailed;
    for (uint32_t i = 0; i < kAttributeGroupCount; ++i)
        values[i] = static_cast<uint8_t>(field.GetValue(kAttributeGroupFirst + i));
    return kEngDone;
}

uint32_t CMapDbClient::GetSegmentAttributePair(const CRoadSegment& segment, uint8_t& highwayType,
                                               uint8_t& explType) const
{
    enum : uint32_t { kHghwType = 30, kExplType = 31 };
    CRoadNetwork* network = Network();
    CLayerRecordField field;
    if (network == nullptr || !network->BindSegmentAttributes(segment, field))
        return kEngFailed;
    highwayType = static_cast<uint8_t>(field.GetValue(kHghwType));
    explType = static_cast<uint8_t>(field.GetValue(kExplType));
    return kEngDone;
}

uint32_t CMapDbClient::GetSegmentFlags(const CRoadSegment& segment, CSegmentFlags& out) const
{
    enum : uint32_t {
        kLaneCat = 0, kMultiDigit = 2, kPaved = 11, kDivider = 14, kInProcData = 15, kJunctionName = 16,
        kPrivate = 17
    };
    CRoadNetwork* network = Network();
    CLayerRecordField field;
    CLayerNameField label;
    if (network == nullptr || !network->BindSegmentAttributes(segment, field) ||
        !network->BindSegmentLabelByte(segment, label))
        return kEngFailed;
    auto flag = [](uint32_t value) { return static_cast<uint8_t>(value != 0 ? 1 : 0); };
    out.paved = flag(field.GetValue(kPaved));
    out.divider = flag(field.GetValue(kDivider));
    out.privateRoad = flag(field.GetValue(kPrivate));
    // The lane category is a count, not a flag.
    out.laneCategory = static_cast<uint8_t>(label.GetValue(kLaneCat));
    out.multiDigit = flag(label.GetValue(kMultiDigit));
    out.inProcData = flag(label.GetValue(kInProcData));
    out.junctionName = flag(label.GetValue(kJunctionName));
    return kEngDone;
}

uint32_t CMapDbClient::GetSegmentTravelTime(const CRoadSegment& segment, float& seconds) const
{
    uint32_t metres = 0;
    if (GetSegmentLength(segment, metres) != kEngDone)
        return kEngFailed;
    const uint32_t speed = CRoutingLayers::GetSpeed(segment);   // km/h
    if (speed == 0)
        return kEngFailed;
    seconds = static_cast<float>(metres / (speed / 3.6));
    return kEngDone;
}

uint32_t CMapDbClient::GetTileCount() const { return m_session == nullptr ? 0 : m_session->GetTileCount(); }

int CMapDbClient::ProjectOnSegment(const CRoadSegment& segment, const GeoMapPoint& point, GeoMapPoint& foot,
                                   uint16_t& index) const
{
    CRoadNetwork* network = Network();
    uint32_t at = 0;
    if (network == nullptr || !network->ProjectOnSegment(segment, point, foot, at))
        return 0;
    index = static_cast<uint16_t>(at);
    return 1;
}

int CMapDbClient::GetNearestPointOnSegment(const CRoadSegment& segment, const GeoPoint& point, GeoPoint& nearest,
                                           uint16_t* index) const
{
    CRoadNetwork* network = Network();
    uint32_t at = 0;
    if (network == nullptr || !network->GetNearestPointOnSegment(segment, point, nearest, at))
        return 0;
    if (index != nullptr)
        *index = static_cast<uint16_t>(at);
    return 1;
}

int CMapDbClient::GetLinkedSegments(const CRoadSegment& segment, uint32_t mode, ISegmentList** holder) const
{
    if (Network() == nullptr || holder == nullptr)
        return 0;
    return CConnectionFinder::GetLinkedSegments(m_session->GetConnectionFinder(), segment, mode, *holder);
}

int CMapDbClient::VisitSegmentLinks(const CRoadSegment& segment, ISegmentList* visitor) const
{
    if (Network() == nullptr)
        return 0;
    return CConnectionFinder::VisitLinks(m_session->GetConnectionFinder(), segment, visitor);
}

int CMapDbClient::MapSegmentToLevel(const CRoadSegment& segment, uint32_t level, ISegmentList** holder) const
{
    if (Network() == nullptr || holder == nullptr)
        return 0;
    return CConnectionFinder::MapToLevel(m_session->GetConnectionFinder(), segment, level, *holder);
}

int CMapDbClient::GetSignposts(const CRoadSegment& segment, const CRoadSegment& next, CSignList& list) const
{
    CRoadNetwork* network = Network();
    return network != nullptr && network->GetSignposts(segment, next, list) == 1 ? 1 : 0;
}

int CMapDbClient::GetSegmentTurnRecords(const CRoadSegment& segment, CSignList& list) const
{
    CRoadNetwork* network = Network();
    return network != nullptr && network->GetSegmentSignLists(segment, list) == 1 ? 1 : 0;
}

int CMapDbClient::GetSegmentShapeList(const CRoadSegment& segment, CShapeEntryArray** holder) const
{
    CRoadNetwork* network = Network();
    return network != nullptr && network->GetSegmentShapeEntries(segment, holder) == 1 ? 1 : 0;
}

double CMapDbClient::GetPositionOnSegment(const CRoadSegment& segment, const GeoPoint& point,
                                          uint32_t shapeIndex) const
{
    CRoadNetwork* network = Network();
    return network == nullptr ? -1.0 : network->GetPositionOnSegment(segment, point, shapeIndex);
}

int CMapDbClient::GetSegmentCodec(const CRoadSegment& segment, bvCDbStringComparator& comparator) const
{
    if (Network() == nullptr || !segment.IsFilled())
        return 0;
    const uint16_t levelLayer = CRoutingLayers::GetLevelLayer(segment.LayerId(), segment.Level());
    if (levelLayer == CRoutingLayers::kNone)
        return 0;
    comparator.SetCodePage(m_session->GetLayerCodePage(levelLayer));
    return 1;
}

uint32_t CMapDbClient::GetSegmentName(uint32_t, const char* stored, CRoadNameParts& out) const
{
    if (Network() == nullptr || stored == nullptr)
        return kEngFailed;
    // The stored text ends at its first separator byte 1, 2 or 3 (or its room).
    size_t end = 0;
    while (end < kEngNameRoom - 1 && stored[end] != '\0' && stored[end] != '\x01' && stored[end] != '\x02' &&
           stored[end] != '\x03')
        ++end;
    // Cuts the part behind the last marker off the end into part (empty without a marker).
    auto takeLast = [&](char marker, char (&part)[kEngNameRoom]) {
        size_t at = end;
        while (at > 0 && stored[at - 1] != marker)
            --at;
        if (at == 0) {
            part[0] = '\0';
            return;
        }
        const size_t n = end - at;
        std::memcpy(part, stored + at, n);
        part[n] = '\0';
        end = at - 1;
    };
    takeLast('\x11', out.suffix);
    takeLast('\x10', out.prefix);
    takeLast('\t', out.type);
    std::memcpy(out.base, stored, end);
    out.base[end] = '\0';
    EngStrTrim(out.base);
    return kEngDone;
}

uint32_t CMapDbClient::GetPlaceName(uint32_t, const CRoadNameParts& parts, char (&out)[kEngNameRoom]) const
{
    if (Network() == nullptr)
        return kEngFailed;
    const char* pieces[] = {parts.prefix, parts.base, parts.type, parts.suffix};
    size_t used = 0;
    for (const char* piece : pieces) {
        const size_t n = strnlen(piece, kEngNameRoom - 1);
        if (n == 0)
            continue;
        // Room for the separating space and at least nothing more: the rest is cut.
        if (used > 0 && used < kEngNameRoom - 1)
            out[used++] = ' ';
        const size_t room = kEngNameRoom - 1 - used;
        const size_t take = n < room ? n : room;
        std::memcpy(out + used, piece, take);
        used += take;
    }
    out[used] = '\0';
    EngStrTrim(out);
    return kEngDone;
}

uint32_t CMapDbClient::IsNodeAt(const GeoMapPoint& point, uint32_t level, bool& found) const
{
    found = false;
    CRoadNetwork* network = Network();
    if (network == nullptr)
        return kEngFailed;
    CSegmentList list;
    ISegmentList* holder = &list;
    const CMapBox box{point.x - 1, point.y - 1, point.x + 1, point.y + 1};
    if (network->CollectSegmentsInBox(box, level, CRoadNetwork::kDetailedOnly, 0, &holder) == CRoadNetwork::kCollectFailed)
        return kEngFailed;
    for (uint32_t i = 0; i < list.GetCount() && !found; ++i) {
        const CRoadSegment& s = *list.GetAtConst(i);
        found = (CRoadSegment::Coordinate(s.endAx) == point.x && CRoadSegment::Coordinate(s.endAy) == point.y) ||
                (CRoadSegment::Coordinate(s.endBx) == point.x && CRoadSegment::Coordinate(s.endBy) == point.y);
    }
    return kEngDone;
}

bool CMapDbClient::HasConnection(const CRoadSegment& first, const CRoadSegment& second) const
{
    CRoadNetwork* network = Network();
    if (network == nullptr || (first.attributes & CRoadSegment::kPedestrian) == 0 ||
        (second.attributes & CRoadSegment::kPedestrian) == 0)
        return false;
    if (CRoadSegment::Coordinate(first.endBx) != CRoadSegment::Coordinate(second.endAx) ||
        CRoadSegment::Coordinate(first.endBy) != CRoadSegment::Coordinate(second.endAy))
        return false;
    return network->GetTurnRestrictionKind(first, second, nullptr) != 2;
}

uint32_t CMapDbClient::GetRoadLevelCount() const
{
    return Network() == nullptr ? 0 : CRoutingSummary::Get().levelCount;
}

bool CMapDbClient::HasSignsData() const
{
    return Network() != nullptr && CRoutingSummary::Get().hasAuxLayer[CRoutingLayers::kSigns] != 0;
}

uint8_t CMapDbClient::GetLevelOfValue(uint32_t layer, uint16_t value) const
{
    return Network() == nullptr ? CRoutingLayers::kNoLevel : CRoutingLayers::GetLevelOfValue(layer, value);
}

bool CMapDbClient::HasRoutableLayers() const
{
    return Network() != nullptr && CRoutingSummary::Get().routableLayers != 0;
}

bool CMapDbClient::HasTimeOfDayData() const
{
    return Network() != nullptr && CRoutingSummary::Get().hasTimeOfDayData != 0;
}

bool CMapDbClient::HasTimeRules() const
{
    CRoadNetwork* network = Network();
    return network != nullptr && network->HasTimeRuleData() != 0;
}

const CCoordScale* CMapDbClient::GetCoordScale() const
{
    return Network() == nullptr ? nullptr : CRoutingLayers::GetCoordScale();
}
