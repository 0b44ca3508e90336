#include "CLevelQuery.h"

#include "CDecoderSet.h"
#include "CRoadRecordDecoders.h"
#include "CSegmentList.h"
#include "IRoadRecordAccess.h"

namespace {

constexpr uint8_t kLineKind = 13;
constexpr uint16_t kNodeMask = 0x1FFF;

bool Same(const GeoMapPoint& a, const GeoMapPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

void TurnRound(CRoadSegment& s)
{
    s.SwapEndNodes();
    std::swap(s.endAx, s.endBx);
    std::swap(s.endAy, s.endBy);
    s.MirrorAttributes();
}

}  // namespace

CLevelQuery::CLevelQuery(CLayerData* layerData, IRoadRecordAccess& access, ILevelQuerySources& sources)
    : m_access(access), m_sources(sources)
{
    m_decoder = CreateRecordDecoder(kLineKind);
    if (m_decoder != nullptr) {
        m_decoder->owner = layerData;
    }
}

CLevelQuery::~CLevelQuery()
{
    CRecordDecoder::Destroy(m_decoder);
}

bool CLevelQuery::Equal(const GeoMapPoint& a, uint32_t polylineIndex) const
{
    return polylineIndex < m_polyline.size() && Same(a, m_polyline[polylineIndex]);
}

int CLevelQuery::LoadFeature(uint32_t layerIndex, uint32_t cellNumber, uint32_t recordIndex, const uint16_t* layers,
                             uint32_t layerCount)
{
    m_polyline.clear();
    m_layers = layers;
    m_layerCount = layerCount;
    uint8_t kind = 0;
    uint16_t layerId = 0;
    uint16_t mapIndex = 0;
    if (m_decoder == nullptr || !m_access.GetLayerInfo(layerIndex, &kind, &layerId, &mapIndex) || kind != kLineKind) {
        return 0;
    }
    m_access.Load(m_decoder, CFeaturePos{mapIndex, layerId, cellNumber, recordIndex});
    auto* shape = dynamic_cast<CShapeRecordDecoder*>(m_decoder);
    if (m_decoder->failed || shape == nullptr || (shape->points == nullptr && shape->pointCount != 0)) {
        return 0;
    }
    m_polyline.assign(shape->points, shape->points + shape->pointCount);
    return 1;
}

int CLevelQuery::MatchStretch(uint32_t i, uint32_t& start, uint32_t& end, uint32_t& polylineEnd)
{
    const uint32_t N = static_cast<uint32_t>(m_polyline.size());
    if (i + 1 >= N) {
        return 0;
    }
    const GeoMapPoint v = m_polyline[i];
    if (!m_sources.BeginIndex(m_layers, m_layerCount, GeoMapPoint{v.x * 2 | 1, v.y * 2 | 1})) {
        return 0;
    }
    int found = 0;
    CIndexedFeature rec;
    while (!found && m_sources.NextIndexRecord(rec)) {
        const uint32_t n = rec.points != nullptr ? rec.count : 0;
        const GeoMapPoint* r = rec.points;
        uint32_t e = 0;
        int way = 0;   // 1 the same way, -1 the opposite way
        for (uint32_t k = 0; k < n && way == 0; ++k) {
            if (!Same(r[k], v)) {
                continue;
            }
            if (k + 1 < n && Equal(r[k + 1], i + 1)) {
                way = 1;
                e = k;
            } else if (k > 0 && Equal(r[k - 1], i + 1)) {
                way = -1;
                e = k;
            }
        }
        if (way == 0) {
            continue;
        }
        bool ended = false;
        uint32_t f = 0;
        uint32_t h = 0;
        if (way == 1) {
            for (uint32_t j = n - 1; j > e && !ended; --j) {
                if (Equal(r[j], N - 1) && Equal(r[j - 1], N - 2)) {
                    f = j;
                    h = N - 1;
                    ended = true;
                }
            }
            for (uint32_t j = N - 1; j > i && !ended && n >= 2; --j) {
                if (Same(m_polyline[j], r[n - 1]) && Same(m_polyline[j - 1], r[n - 2])) {
                    f = n - 1;
                    h = j;
                    ended = true;
                }
            }
        } else {
            for (uint32_t j = 0; e >= 2 && j + 1 < e && !ended; ++j) {
                if (Equal(r[j], N - 1) && Equal(r[j + 1], N - 2)) {
                    f = j;
                    h = N - 1;
                    ended = true;
                }
            }
            for (uint32_t j = N - 1; j > i && !ended && n >= 2; --j) {
                if (Same(m_polyline[j], r[0]) && Same(m_polyline[j - 1], r[1])) {
                    f = 0;
                    h = j;
                    ended = true;
                }
            }
        }
        if (ended) {
            start = e;
            end = f;
            polylineEnd = h;
            m_feature.assign(r, r + n);
            m_featureAddress = rec.address;
            found = 1;
        }
    }
    m_sources.CloseIndex();
    return found;
}

int CLevelQuery::ListStretch(uint32_t a, uint32_t b, uint8_t byte, ISegmentList& visitor)
{
    uint32_t level = 0;
    if (!m_sources.LevelOfLayer(m_featureAddress.mapIndex, m_featureAddress.layerId, level)) {
        return 0;
    }
    CSegmentList segments;
    if (!m_sources.QueryLayerBox(m_featureAddress.mapIndex, level, m_featureAddress, byte, segments) ||
        segments.GetCount() == 0) {
        return 0;
    }
    const uint32_t lo = a < b ? a : b;
    const uint32_t hi = a < b ? b : a;
    const bool reversed = b < a;
    const uint32_t n = segments.GetCount();
    for (uint32_t k = 0; k < n; ++k) {
        CRoadSegment s = *segments.GetAtConst(reversed ? n - 1 - k : k);
        if ((s.endWordA & kNodeMask) < lo || (s.endWordB & kNodeMask) > hi) {
            continue;
        }
        if (reversed) {
            TurnRound(s);
        }
        if (!visitor.Add(s)) {
            return 0;
        }
    }
    return 1;
}

int CLevelQuery::Run(uint32_t layerIndex, uint32_t cellNumber, uint32_t recordIndex, const uint16_t* layers,
                     uint32_t layerCount, uint8_t byte, ISegmentList& visitor)
{
    if (!LoadFeature(layerIndex, cellNumber, recordIndex, layers, layerCount)) {
        return 0;
    }
    const uint32_t N = static_cast<uint32_t>(m_polyline.size());
    uint32_t g = 0;
    while (g + 1 < N) {
        uint32_t e = 0;
        uint32_t f = 0;
        uint32_t h = 0;
        // Each stretch must move on, or a repeated vertex would match the same stretch forever.
        if (!MatchStretch(g, e, f, h) || h <= g || !ListStretch(e, f, byte, visitor)) {
            return 0;
        }
        g = h;
    }
    return 1;
}
