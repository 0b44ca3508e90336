#include "cvnForkLabels.h"
#include "cvnManeuverGenerator.h"
#include "cvnRoadNameCache.h"
#include "cvnRoadQueries.h"

#include "bvCDbStringComparator.h"

#include <algorithm>
#include <limits>

namespace {

std::u16string Decode(const bvCDbStringComparator& codec, const char* text, size_t maxChars)
{
    std::vector<char16_t> out(maxChars + 1, u'\0');
    codec.DecodeText(text, maxChars, out.data(), out.size());
    out.back() = u'\0';
    return std::u16string(out.data());
}

bool Revisits(std::vector<CRoadSegment>& seen, const CRoadSegment& s)
{
    for (const CRoadSegment& v : seen) {
        if (cvnIsSameSegment(v, s))
            return true;
    }
    seen.push_back(s);
    return false;
}

}  // namespace

void cvnMG_CopyLabelGroup(std::vector<cvnMGLabel>& out, const cvnRCLabelGroupRef& group,
                          const bvCDbStringComparator& codec)
{
    out.resize(group.count);
    for (uint32_t i = 0; i < group.count; ++i) {
        cvnRCLabelCopy label;
        cvnRC_GetLabel(group, i, label);
        out[i].text = Decode(codec, label.text.c_str(), 250);
        out[i].value = static_cast<uint32_t>(label.values[0]);
        out[i].firstValue = static_cast<int16_t>(label.number);
        out[i].secondValue = static_cast<int16_t>(label.values[1] & 0xFFFF);
    }
}

bool cvnMG_AddExitNames(cvnMGUpcomingPath& path, const CRoadSegment& s, const CRoadNameList& names,
                        const CMapDbClient& client)
{
    path.exitNames.clear();
    CRoadNameList ordered;
    // Names are stored in their layer's code page.
    bvCDbStringComparator codec;
    if (names.count == 0 || names.names[0][0] == '\0' || client.GetSegmentCodec(s, codec) == 0 ||
        cvnRoadNameCache::OrderNames(names, ordered) == 0)
        return false;
    for (int i = 0; i < ordered.count; ++i) {
        if (ordered.names[i][0] == '\0')
            continue;
        CRoadNameParts parts;
        if (client.GetSegmentName(s.LayerId(), ordered.names[i], parts) != kEngDone || parts.base[0] == '\0')
            continue;
        cvnMGExitName name;
        const char* fields[4] = {parts.prefix, parts.base, parts.type, parts.suffix};
        for (int p = 0; p < 4; ++p)
            name.parts[p] = Decode(codec, fields[p], 42);
        name.firstValue = static_cast<int16_t>(ordered.firstCodes[i]);
        name.secondValue = static_cast<int16_t>(ordered.secondCodes[i]);
        path.exitNames.push_back(std::move(name));
    }
    return !path.exitNames.empty();
}

int cvnMG_FindExitNames(cvnMGUpcomingPath& path, const CRoadSegment& s, const CMapDbClient& client)
{
    CRoadSegment cur = s;
    std::vector<CRoadSegment> seen{cur};
    int64_t walked = 0;
    CFixedSegmentList joined;
    ISegmentList* holder = &joined;
    for (;;) {
        if (!cvnManeuverGenerator::HasRamp(cur)) {
            CRoadNameList names;
            std::fill(std::begin(names.values), std::end(names.values), -1);
            if (client.GetSegmentTurnInfo(cur, names, CMapDbClient::kAllNames, 0) == kEngDone && names.count != 0 &&
                names.names[0][0] != '\0' && cvnMG_AddExitNames(path, cur, names, client))
                return 0;
        }
        if (cvnGetConnectedSegments(cur, &holder, client, 0, nullptr) != 0 || joined.GetCount() == 0 ||
            joined.GetCount() > 2)
            return -1;
        const CRoadSegment& a = *joined.GetAtConst(0);
        if (joined.GetCount() == 1) {
            if (cvnIsSameSegment(a, cur))
                return -1;
            cur = a;
        } else {
            const CRoadSegment& b = *joined.GetAtConst(1);
            if (cvnIsSameSegment(a, cur))
                cur = b;
            else if (cvnIsSameSegment(b, cur))
                cur = a;
            else
                return -1;
        }
        // Bounded: a ring of ramps without names has no end.
        walked += cvnGetSegmentLength(cur, client);
        if (walked >= cvnManeuverGenerator::kRoadWalkLimit || Revisits(seen, cur))
            return -1;
    }
}

int cvnMG_BuildUpcomingPaths(const CRoadSegment& segment, const CRoadSegment* joined, uint32_t count,
                             const CMapDbClient& client, bool withExitNames, cvnMGUpcomingList& out)
{
    out.paths.clear();
    out.value = -1;
    // Sign texts are stored in the segment's layer code page, as its names are.
    bvCDbStringComparator codec;
    client.GetSegmentCodec(segment, codec);
    // The joined segments in turn order around the segment's end.
    CFixedSegmentList ways;
    for (uint32_t j = 0; j < count; ++j)
        ways.Add(joined[j]);
    ISegmentList* holder = &ways;
    std::vector<uint32_t> order;
    if (cvnOrderConnectedSegments(segment, &holder, client, order) != 0)
        return -1;
    for (const uint32_t j : order) {
        cvnRCConnectionList* list = nullptr;
        if (cvnRC_CreateConnectionList(&list) != 0)
            return -1;
        // No signs at the fork gives no paths, not a failure.
        client.GetSignposts(segment, joined[j], *list);
        for (uint32_t i = 0; i < cvnRC_GetConnectionCount(&list); ++i) {
            const cvnRCConnectionPath* p = nullptr;
            cvnRC_GetConnectionPath(&list, &p, i);
            cvnMGUpcomingPath path;
            uint32_t n = 0;
            const CRoadSegment* segments = cvnRC_GetPathSegments(p, n);
            path.segments.assign(segments, segments + n);
            const uint32_t r = cvnRC_GetPathReference(p);
            path.reference = static_cast<int16_t>(r);
            path.previousReference = static_cast<int16_t>(r == 0 ? 0 : r - 1);
            for (uint32_t k = 0; k < cvnRC_GetLabelGroupCount(p); ++k) {
                cvnRCLabelGroupRef group;
                cvnRC_GetLabelGroup(p, group, k);
                path.labelGroups.emplace_back();
                cvnMG_CopyLabelGroup(path.labelGroups.back(), group, codec);
            }
            if (withExitNames && n >= 2)
                cvnMG_FindExitNames(path, segments[1], client);
            out.paths.push_back(std::move(path));
        }
        cvnRC_DeleteConnectionList(&list);
    }
    return 0;
}

// ---- The generator's side.

void cvnManeuverGenerator::FreeUpcoming()
{
    m_upcoming.reset();
}

bool cvnManeuverGenerator::FollowFreeway(const CRoadSegment& matched, CRoadSegment joined[2])
{
    m_freewayPath.clear();
    m_freewayPath.push_back({matched, -1});
    std::vector<CRoadSegment> seen{matched};
    int64_t walked = 0;
    CFixedSegmentList found;
    ISegmentList* holder = &found;
    for (;;) {
        const CRoadSegment last = m_freewayPath.back().segment;
        if (cvnGetConnectedSegments(last, &holder, *m_client, 0, nullptr) != 0)
            return false;
        if (found.GetCount() == 2) {
            joined[0] = *found.GetAtConst(0);
            joined[1] = *found.GetAtConst(1);
            return true;
        }
        if (found.GetCount() != 1 || !HasContrAcc(*found.GetAtConst(0)))
            return false;
        const CRoadSegment next = *found.GetAtConst(0);
        // Bounded like the freeway walk, and never round a ring twice.
        if (Revisits(seen, next))
            return false;
        const int32_t length = static_cast<int32_t>(cvnGetSegmentLength(next, *m_client));
        m_freewayPath.push_back({next, length});
        walked += length;
        if (walked >= kFreewayWalkLimit)
            return false;
    }
}

const cvnMGUpcomingList* cvnManeuverGenerator::GetUpcoming(uint32_t& distance)
{
    distance = 0xFFFFFFFFu;
    if (!m_valid || m_result.state != cvnMMResult_t::kMatched || !HasContrAcc(m_result.segment) ||
        !m_client->HasRoutableLayers()) {
        FreeUpcoming();
        m_freewayPath.clear();
        return nullptr;
    }
    if (TrimChainTo(m_freewayPath, m_result.segment)) {
        if (m_upcoming)
            distance = DistanceAlongChain(m_freewayPath, m_result.distanceToEnd, 0xFFFFFFFFu);
    } else {
        FreeUpcoming();
        CRoadSegment joined[2] = {CRoadSegment::Empty(), CRoadSegment::Empty()};
        if (FollowFreeway(m_result.segment, joined) && HasContrAcc(joined[0]) && HasContrAcc(joined[1])) {
            m_upcoming.reset(new (std::nothrow) cvnMGUpcomingList);
            if (m_upcoming &&
                cvnMG_BuildUpcomingPaths(m_freewayPath.back().segment, joined, 2, *m_client, true, *m_upcoming) != 0)
                FreeUpcoming();
        }
        if (m_upcoming)
            distance = DistanceAlongChain(m_freewayPath, m_result.distanceToEnd, 0xFFFFFFFFu);
    }
    if (m_upcoming && distance < kForkDistance)
        return m_upcoming.get();
    distance = 0xFFFFFFFFu;
    return nullptr;
}
