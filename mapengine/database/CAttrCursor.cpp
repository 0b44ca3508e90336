#include "CAttrCursor.h"

#include "CDecoderSet.h"
#include "CLayerCache.h"
#include "CLayerCell.h"
#include "CLayerShared.h"
#include "CTextRecordDecoder.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

std::atomic<ISharedStretchTest*> g_stretch{nullptr};

constexpr uint8_t kLineKind = 13;

bool Contains(const CShapeRecordDecoder* d, GeoMapPoint p)
{
    for (uint16_t i = 0; i < d->pointCount; ++i) {
        if (d->points[i].x == p.x && d->points[i].y == p.y) {
            return true;
        }
    }
    return false;
}

class CPointPairFilter final : public CAttrFilter {
public:
    using CAttrFilter::CAttrFilter;

    int GetBox(CMapBox* box) override
    {
        if (!m_known) {
            CShapeRecordDecoder* d = LoadQueryRecord();
            if (d != nullptr && m_query.firstPoint < d->pointCount && m_query.secondPoint < d->pointCount) {
                m_first = d->points[m_query.firstPoint];
                m_second = d->points[m_query.secondPoint];
                m_known = true;
            }
            CRecordDecoder::Destroy(d);
        }
        if (!m_known) {
            return 0;
        }
        *box = CMapBox{m_first.x, m_first.y, m_first.x, m_first.y};
        return 1;
    }
    int Match(const CRecordDecoder* decoder) override
    {
        const auto* d = static_cast<const CShapeRecordDecoder*>(decoder);
        return Contains(d, m_first) && Contains(d, m_second) ? 1 : 0;
    }
    int TestRecordBox(const CMapBox& box) override
    {
        if (!m_initialised) {
            return 0;
        }
        return m_second.x >= box.minX && m_second.x <= box.maxX && m_second.y >= box.minY && m_second.y <= box.maxY
                   ? 1
                   : 0;
    }

private:
    bool m_known = false;
    GeoMapPoint m_first{0, 0};
    GeoMapPoint m_second{0, 0};
};

class CStretchFilter final : public CAttrFilter {
public:
    using CAttrFilter::CAttrFilter;
    ~CStretchFilter() override { CRecordDecoder::Destroy(m_decoder); }

    int GetBox(CMapBox* box) override
    {
        CRecordDecoder::Destroy(m_decoder);
        m_decoder = LoadQueryRecord();
        if (m_decoder == nullptr || m_query.firstPoint >= m_decoder->pointCount ||
            m_query.secondPoint >= m_decoder->pointCount) {
            CRecordDecoder::Destroy(m_decoder);
            m_decoder = nullptr;
            return 0;
        }
        m_low = std::min(m_query.firstPoint, m_query.secondPoint);
        m_high = std::max(m_query.firstPoint, m_query.secondPoint);
        CMapBox b{m_decoder->points[m_low].x, m_decoder->points[m_low].y, m_decoder->points[m_low].x,
                  m_decoder->points[m_low].y};
        for (uint16_t i = m_low; i <= m_high; ++i) {
            b.minX = std::min(b.minX, m_decoder->points[i].x);
            b.minY = std::min(b.minY, m_decoder->points[i].y);
            b.maxX = std::max(b.maxX, m_decoder->points[i].x);
            b.maxY = std::max(b.maxY, m_decoder->points[i].y);
        }
        *box = b;
        return 1;
    }
    int Match(const CRecordDecoder* decoder) override
    {
        ISharedStretchTest* test = g_stretch.load(std::memory_order_acquire);
        const auto* d = static_cast<const CShapeRecordDecoder*>(decoder);
        if (test == nullptr || m_decoder == nullptr) {
            return 0;
        }
        return test->Covers(m_decoder->points + m_low, static_cast<uint16_t>(m_high - m_low + 1), d->points,
                            d->pointCount);
    }

private:
    CShapeRecordDecoder* m_decoder = nullptr;
    uint16_t m_low = 0;
    uint16_t m_high = 0;
};

// The record under the cursor's cell reference, its box in absolute map units.
bool CurrentBox(CLayerQuery& cursor, CMapBox* out)
{
    CCellRef* ref = cursor.CurrentCell();
    const uint8_t* r = ref->Record();
    if (r == nullptr || ref->Cell() == nullptr || ref->Available() < CRecordDecoder::kHeaderSize) {
        return false;
    }
    auto i32 = [r](int at) {
        return static_cast<int32_t>(static_cast<uint32_t>(r[at]) | static_cast<uint32_t>(r[at + 1]) << 8 |
                                    static_cast<uint32_t>(r[at + 2]) << 16 | static_cast<uint32_t>(r[at + 3]) << 24);
    };
    const auto ox = static_cast<int32_t>(ref->Cell()->header[0]);
    const auto oy = static_cast<int32_t>(ref->Cell()->header[1]);
    *out = CMapBox{i32(4) + ox, i32(8) + oy, i32(12) + ox, i32(16) + oy};
    return true;
}

}  // namespace

void EngSetSharedStretchTest(ISharedStretchTest* test)
{
    g_stretch.store(test, std::memory_order_release);
}

int CAttrFilter::Init(CLayerData* layerData, CMapBox* box)
{
    m_layerData = layerData;
    m_initialised = GetBox(box);
    return m_initialised;
}

CShapeRecordDecoder* CAttrFilter::LoadQueryRecord()
{
    CLayerCache* cache = CLayerCache::Instance();
    const CLayerShared* layer = cache != nullptr ? cache->Layer(m_query.queryLayer) : nullptr;
    if (layer == nullptr || layer->recordKind != kLineKind) {
        return nullptr;
    }
    CLayerQuery cursor;
    CCellRef ref;
    CFeaturePos pos;
    if (!cursor.Open(static_cast<int>(m_query.queryLayer), m_layerData) ||
        !cursor.LoadPositionCell(&ref, m_query.cellNumber, m_query.recordIndex, &pos)) {
        return nullptr;
    }
    auto* d = static_cast<CShapeRecordDecoder*>(CreateRecordDecoder(kLineKind));
    if (d == nullptr) {
        return nullptr;
    }
    d->owner = m_layerData;
    CRecordDecoder::Load(d, pos, &ref);
    if (d->failed || d->state != CRecordDecoder::kStateParsed) {
        CRecordDecoder::Destroy(d);
        return nullptr;
    }
    return d;
}

void CAttrCursor::Reset()
{
    m_cursor.Close();
    delete m_filter;
    m_filter = nullptr;
    m_decoder = nullptr;
    m_valid = 0;
}

int CAttrCursor::Read(const CAttrQuery& query, int type)
{
    Reset();
    if (type == 0) {
        m_filter = new CPointPairFilter(query);
    } else if (type == 1) {
        m_filter = new CStretchFilter(query);
    } else {
        return 0;
    }
    CMapBox box{};
    if (!m_cursor.Open(static_cast<int>(query.searchLayer), m_layerData)) {
        Reset();
        return 0;
    }
    CLayerCache* cache = CLayerCache::Instance();
    const CLayerShared* layer = cache != nullptr ? cache->Layer(query.searchLayer) : nullptr;
    if (layer == nullptr || layer->recordKind != kLineKind || !m_filter->Init(m_layerData, &box)) {
        Reset();
        return 0;
    }
    const CGeoBox geo{box.minX * layer->xScale + layer->xOffset, box.maxX * layer->xScale + layer->xOffset,
                      box.minY * layer->yScale + layer->yOffset, box.maxY * layer->yScale + layer->yOffset};
    if (!m_cursor.FindInGeoBox(3, geo, nullptr) || !m_cursor.HasPosition()) {
        Reset();
        return 0;
    }
    m_valid = 1;
    return m_valid;
}

CRecordDecoder* CAttrCursor::Next()
{
    if (!m_valid || m_filter == nullptr) {
        return nullptr;
    }
    while (m_cursor.HasPosition()) {
        CMapBox box{};
        bool matched = false;
        if (CurrentBox(m_cursor, &box) && m_filter->TestRecordBox(box)) {
            m_decoder = m_cursor.GetDecoder();
            if (m_decoder == nullptr) {
                break;
            }
            matched = m_filter->Match(m_decoder) != 0;
        }
        if (matched) {
            // The decoder keeps this record: the walk moves on without loading the next one.
            m_cursor.Next();
            return m_decoder;
        }
        if (!m_cursor.Next()) {
            break;
        }
    }
    Reset();
    return nullptr;
}
