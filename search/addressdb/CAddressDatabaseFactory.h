// The address database's side of the map configuration's start-up: where the state list of
// "ABB_NUM" and "ABB_LIST" goes, the semantic-type sets the maps' feature-type lines are read
// into, the attribute table's layers and name groups (the table's content), and the layers'
// attribute types decoded through it. The database itself is not made here.
#pragma once

#include "CMapConfigList.h"
#include "DbSemanticTypes.h"

#include <memory>

class CNameGroupTable;
class ExternalDBase;

class CAddressDatabaseFactory final : public IAddressDatabaseFactory {
public:
    // The handle over the maps with a database, on the engine's map context and start-up
    // statistics; null when it does not open.
    IExternalDBase* Create(const char* names, CMapData& data, IMapSearchGroups& groups, uint32_t totalLayers,
                          uint32_t groupTotal, CAddressDbMap* maps, uint32_t mapCount) override;
    void CreateAbbreviations(CMapData& data, const char* text, int32_t firstCode, int32_t lastCode) override;
    // One empty set per map; finished, each map without a set takes the base map's when the
    // base map shares its types.
    void PrepareSemanticTypes(uint16_t count) override { m_featureTypes.Init(count); }
    void FinishSemanticTypes(int sharing) override { m_featureTypes.Finish(sharing != 0); }
    // The table the maps' feature-type lines go to, as the last start read them.
    CSemTypeSets& FeatureTypes() { return m_featureTypes; }
    // Layers from the engine's layer records: kind, column, table, name group. The groups
    // are taken from a CNameGroupSet; another set leaves the table without groups.
    void FillAttributeTable(CMapData& data, IMapSearchGroups& groups, uint32_t groupTotal) override;
    // Each of the layer's items decoded through the attribute table, over the engine's address
    // database handle.
    int CollectLayerTypes(CMapData& data, uint32_t layer, CUShortArray& types) override;
    // The items: for a layer of an address table whose group (as the handle attached it) has a
    // category distribution, the categories its member holds, each its own value; otherwise
    // the value items of the layer's member in its group (a kind-15 layer also code 0).
    // Without a handle a distribution group's layers have no items.
    static int CollectLayerTypes(CMapData& data, uint32_t layer, CUShortArray& types, const ExternalDBase* database);
    // A row per global table of the database with a cell per field its records show, over the
    // map data's state list; the database and its clones read it. It replaces the table the
    // last start made; null for another kind of database.
    CBitTable* CreateFieldTable(IExternalDBase& database, CMapData& data) override;
    // Once the engine that read it has closed.
    void ReleaseFieldTable() { m_fieldTable.reset(); }

private:
    struct FieldTableHolder;
    struct FieldTableDeleter {
        void operator()(FieldTableHolder* table) const;
    };

    CSemTypeSets m_featureTypes;
    std::unique_ptr<FieldTableHolder, FieldTableDeleter> m_fieldTable;

    // The group attached to the layer's address table, or none.
    static const CNameGroupTable* AddressTableGroup(const ExternalDBase* database, uint32_t layer);
};
