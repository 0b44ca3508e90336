// The map service's maker of a map set's sub-objects: the map database's readers over the
// node's layer data (road layer files, segment attributes, both road-record decoders, segment
// index and geometry, connection finder, route helper, sign tiles, position finder) and the
// road network over them. Kinds without a reader over layer data yet are not made (null). Any
// session's thread: the only shared state, one record access per layer data, is locked.
#pragma once

#include "CMapSet.h"
#include "IRoadRecordAccess.h"

#include <memory>
#include <mutex>
#include <vector>

class CMapSetPartsFactory final : public IMapSetParts {
public:
    // Every map set reads its node's layer data; with records, every map set reads those
    // instead (they must outlive the factory and every part it made).
    explicit CMapSetPartsFactory(IRoadRecordAccess* records = nullptr) : m_records(records) {}
    CMapSetPartsFactory(const CMapSetPartsFactory&) = delete;
    CMapSetPartsFactory& operator=(const CMapSetPartsFactory&) = delete;

    // The map service's factory, made sessions' factory unless one is installed already.
    static void Install();
    // Takes the map service's factory away again; another one installed stays.
    static void Uninstall();
    static CMapSetPartsFactory& Service();

    CMapSetPart* Create(CMapSet& set, MapSetPart kind, void* arg) override;
    // No routing-layer lists: the configuration records no routing-layer mappings yet.
    int FillLayerList(CMapSet&, MapSetPart, CLayerIdList&) override { return 0; }
    uint32_t RoutingLayerMappings() const override { return 0; }
    bool IsLoaded(const CMapSetPart& roadLayerFiles) const override;
    // The node's attribute store keeps no record readers yet.
    CDbRecordReader* GetLayerReader(CMapSet&, uint32_t) override { return nullptr; }

private:
    // The record access the set's parts share; it lives as long as the factory.
    IRoadRecordAccess& AccessOf(CMapSet& set);
    CMapSetPart* CreateRoadNetwork(CMapSet& set, IRoadRecordAccess& access);
    static CMapSetPart* CreateRoadLayerFiles(CMapSet& set);

    IRoadRecordAccess* m_records;
    std::mutex m_lock;
    struct LayerAccess {
        CLayerData* layerData;
        std::unique_ptr<CLayerRecordAccess> access;
    };
    // One per layer data a map set was made over; a layer data at a reused address gets the
    // same access, which keeps nothing but the address.
    std::vector<LayerAccess> m_accesses;
};
