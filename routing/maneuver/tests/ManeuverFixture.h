// A named road network for the maneuver tests: the positioning road-network fixture (the map
// service's own road-network code over the map-engine fixture), seen through a session that
// counts the client's queries and adds attached names to chosen roads.
#pragma once

#include "IDbCollation.h"
#include "cvnRoadNetworkFixture.h"
#include "cvnLatin1Codec.h"

#include <map>
#include <string>
#include <vector>

namespace cvnManeuverTesting {

class ManeuverFixture final : public IMapDbSession, private ISegmentNameReader {
public:
    using Road = cvnPositioningTesting::cvnRoadNetworkFixture::Road;
    static constexpr uint16_t kContrAcc = 0x2000;     // end-node word A
    static constexpr uint16_t kRoundabout = 0x4000;   // end-node word A
    static constexpr uint16_t kManeuver = 0x2000;     // end-node word B
    static constexpr uint16_t kRamp = 0x8000;         // end-node word B
    static constexpr uint16_t kInterInter = 0x8000;   // layer word
    static uint16_t Level(uint32_t level) { return static_cast<uint16_t>(level << 7); }

    // Names decode as Latin-1 while the fixture lives.
    ManeuverFixture() : m_savedCodec(EngGetDefaultCollation()) { EngSetDefaultCollation(&m_codec); }
    ~ManeuverFixture() override { EngSetDefaultCollation(m_savedCodec); }
    ManeuverFixture(const ManeuverFixture&) = delete;
    ManeuverFixture& operator=(const ManeuverFixture&) = delete;

    struct Attached {
        std::string name;
        uint16_t classCode = 0;
    };

    // A road of points with a name and bits; headings on.
    uint32_t Add(std::vector<GeoMapPoint> points, std::string name = {}, uint16_t endA = 0, uint16_t endB = 0,
                 uint32_t attributes = 0, uint16_t layer = 0)
    {
        Road r;
        r.points = std::move(points);
        r.name = std::move(name);
        r.endBitsA = endA;
        r.endBitsB = endB;
        r.attributeBits = attributes;
        r.layerBits = layer;
        r.headings = true;
        return net.AddRoad(r);
    }
    CRoadSegment Segment(uint32_t road, uint32_t e) const { return net.Segment(road, e); }
    void Attach(uint32_t road, std::vector<Attached> names)
    {
        m_attached[net.Segment(road, 0).featureId.recordNumber] = std::move(names);
    }
    CMapDbClient& Client() { return m_client; }

    uint32_t queries = 0;     // client operations that reached the road network
    uint32_t nameReads = 0;   // own-name records read

    // ---- IMapDbSession
    CRoadNetwork* GetRoadNetwork() override
    {
        ++queries;
        return net.GetRoadNetwork();
    }
    CConnectionFinderHolder* GetConnectionFinder() override { return net.GetConnectionFinder(); }
    ISegmentNameReader* GetConnectionState() override { return this; }
    int GetSegmentNameRecord(const CRoadSegment& segment, CSegmentNameRecord& out, int flag) override
    {
        ++nameReads;
        return net.GetSegmentNameRecord(segment, out, flag);
    }
    int GetLayerCode(uint32_t layer, uint16_t& code) override { return net.GetLayerCode(layer, code); }
    int GetSegmentNameOffset(const CRoadSegment& segment, uint32_t layer, int32_t& offset) override
    {
        return net.GetSegmentNameOffset(segment, layer, offset);
    }
    int ReadAddressRecord(uint32_t layer, int32_t offset, CAddressRecord& out) override
    {
        return net.ReadAddressRecord(layer, offset, out);
    }
    IDbCollation* GetLayerCodePage(uint32_t layer) override { return net.GetLayerCodePage(layer); }
    bool IsMetroAreaName(const char* name, const bvCDbStringComparator& c) override
    {
        return net.IsMetroAreaName(name, c);
    }

private:
    cvnPositioningTesting::cvnLatin1Codec m_codec;
    IDbCollation* m_savedCodec;

public:
    cvnPositioningTesting::cvnRoadNetworkFixture net;

private:
    // ---- ISegmentNameReader: the attached names only (the client adds the own name itself).
    void SetReadShape(bool) override {}
    int Open(const CRoadSegment& segment, int) override
    {
        const auto it = m_attached.find(segment.featureId.recordNumber);
        m_reading = it == m_attached.end() ? nullptr : &it->second;
        m_next = 0;
        return m_reading != nullptr ? 1 : 0;
    }
    int NextName(CSegmentNameEntry& out) override
    {
        if (m_reading == nullptr || m_next >= m_reading->size())
            return 0;
        const Attached& a = (*m_reading)[m_next++];
        out = CSegmentNameEntry{};
        std::snprintf(out.name, sizeof out.name, "%s", a.name.c_str());
        out.recordType = static_cast<int32_t>(m_next);
        out.attributeType = 1;
        out.classCode = a.classCode;
        return 1;
    }

    CMapDbClient m_client{this};
    std::map<uint32_t, std::vector<Attached>> m_attached;
    const std::vector<Attached>* m_reading = nullptr;
    size_t m_next = 0;
};

}  // namespace cvnManeuverTesting
