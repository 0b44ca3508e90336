#include "CAddressDatabaseFactory.h"

#include "AddFieldsTables.h"
#include "CAttributeTableContent.h"
#include "CEngLayerRecord.h"
#include "CMapEngine.h"
#include "CNameGroupSet.h"
#include "CUShortArray.h"
#include "ExternalDBase.h"

#include "CBitTable.h"
#include "MainLayRecord.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

IExternalDBase* CAddressDatabaseFactory::Create(const char* names, CMapData& data, IMapSearchGroups& groups,
                                                uint32_t totalLayers, uint32_t groupTotal, CAddressDbMap* maps,
                                                uint32_t mapCount)
{
    std::vector<CExternalDbLayout> layouts;
    for (uint32_t i = 0; maps != nullptr && i < mapCount; ++i) {
        const CAddressDbMap& map = maps[i];
        if (map.hasDatabase) {
            const int16_t help = map.helpIndex >= -1 && map.helpIndex <= 0x7FFF ? static_cast<int16_t>(map.helpIndex)
                                                                                 : int16_t{-1};
            layouts.push_back(CExternalDbLayout{map.poiIndex, help, map.tables, &map.simpleInfo});
        }
    }
    std::vector<CNameGroupTable*> tables;
    if (auto* set = dynamic_cast<CNameGroupSet*>(&groups)) {
        const uint32_t made = std::min({groupTotal, set->Capacity(), uint32_t{0xFFFF}});
        for (uint32_t g = 0; g < made; ++g) {
            tables.push_back(set->Group(g));
        }
    }
    const uint32_t layers =
        data.layerRecords != nullptr ? std::min({data.layerRecordCount, totalLayers, uint32_t{0xFFFF}}) : 0;
    CMapEngine* engine = CMapEngine::Instance();
    CExternalDbServices services;
    services.startupState = engine != nullptr ? engine->StartupState() : nullptr;
    services.pages = static_cast<int32_t>(CMapEngine::DatabaseWord());
    services.addFields = &CAddFieldsTables::Instance();
    void* holder = engine != nullptr ? engine->Context().GetDbHandle() : nullptr;
    auto* database = new (std::nothrow)
        ExternalDBase(names, data.layerRecords, static_cast<uint16_t>(layers), tables.data(),
                      static_cast<uint16_t>(tables.size()), layouts.data(), holder, services);
    if (database != nullptr && !database->IsValidate()) {
        delete database;
        database = nullptr;
    }
    return database;
}

void CAddressDatabaseFactory::CreateAbbreviations(CMapData& data, const char* text, int32_t firstCode,
                                                  int32_t lastCode)
{
    CAttributeTableContent::Of(data).SetStateList(text, firstCode, lastCode);
}

void CAddressDatabaseFactory::FillAttributeTable(CMapData& data, IMapSearchGroups& groups, uint32_t groupTotal)
{
    CAttributeTableContent& content = CAttributeTableContent::Of(data);
    const uint32_t count = data.layerRecords != nullptr ? std::min<uint32_t>(data.layerRecordCount, 0xFFFF) : 0;
    std::vector<CAttributeLayer> layers(count);
    for (uint32_t i = 0; i < count; ++i) {
        const CEngLayerRecord& record = data.layerRecords[i];
        CAttributeLayer& layer = layers[i];
        layer.kind = record.recordKind;
        layer.column = record.typeCode;
        layer.tableIndex = record.dbReference;
        layer.nameGroup = record.searchGroup;
    }
    content.SetLayers(layers.data(), count);

    std::vector<CNameGroupTable*> tables;
    if (auto* set = dynamic_cast<CNameGroupSet*>(&groups)) {
        const uint32_t made = std::min(groupTotal, set->Capacity());
        tables.reserve(made);
        for (uint32_t g = 0; g < made; ++g) {
            tables.push_back(set->Group(g));
        }
    }
    content.SetGroups(tables.data(), static_cast<uint32_t>(tables.size()));

    // The maps' semantic types are read by now: each group's value items take theirs, by the
    // kind of the item's member layer in the group's own map.
    std::vector<CNameGroupLayer> kinds(count);
    for (uint32_t i = 0; i < count; ++i) {
        kinds[i].kind = data.layerRecords[i].recordKind;
    }
    for (CNameGroupTable* group : tables) {
        if (group != nullptr) {
            group->ResolveItemTypes(m_featureTypes.Set(group->mapNumber), kinds.data(), count);
        }
    }
}

int CAddressDatabaseFactory::CollectLayerTypes(CMapData& data, uint32_t layer, CUShortArray& types)
{
    CMapEngine* engine = CMapEngine::Instance();
    const auto* database = engine != nullptr ? dynamic_cast<const ExternalDBase*>(engine->Context().addressDb) : nullptr;
    return CollectLayerTypes(data, layer, types, database);
}

int CAddressDatabaseFactory::CollectLayerTypes(CMapData& data, uint32_t layer, CUShortArray& types,
                                               const ExternalDBase* database)
{
    const IAttributeTableContent* content = data.Content();
    CAttributeLayerInfo info;
    if (content == nullptr || layer > 0xFFFF || !content->GetLayerInfo(static_cast<uint16_t>(layer), info)) {
        return 0;
    }
    std::vector<uint32_t> codes;
    bool raw = false;
    const CNameGroupTable* tableGroup = AddressTableGroup(database, layer);
    if (tableGroup != nullptr && tableGroup->HasIndexMap()) {
        // A place layer's items are the categories its member holds; a category is its own
        // value, never an index into the group's value items.
        std::vector<uint16_t> categories;
        if (tableGroup->GetLayerCategories(static_cast<uint16_t>(layer), categories)) {
            codes.assign(categories.begin(), categories.end());
        }
        raw = true;
    } else {
        const auto* group =
            dynamic_cast<const CNameGroupTable*>(content->GetGroup(static_cast<uint16_t>(info.nameGroup)));
        if (group != nullptr && !group->HasIndexMap()) {
            const std::vector<CNameGroupItem>& items = group->Items();
            for (uint32_t k = 0; k < items.size(); ++k) {
                if (group->MemberLayer(items[k].member) == layer) {
                    codes.push_back(k);
                }
            }
        }
        if (info.kind == CAttributeLayer::kKindPlainValue) {
            codes.push_back(0);
        }
    }
    for (const uint32_t code : codes) {
        const CAttributeValue decoded = content->DecodeValue(nullptr, nullptr, static_cast<uint16_t>(layer), code, 0,
                                                             raw);
        if (!decoded.ok || !types.Append(static_cast<uint16_t>(decoded.value))) {
            return 0;
        }
    }
    return 1;
}

const CNameGroupTable* CAddressDatabaseFactory::AddressTableGroup(const ExternalDBase* database, uint32_t layer)
{
    if (database == nullptr || !database->IsValidate() || database->Layers() == nullptr ||
        layer >= database->LayerCount()) {
        return nullptr;
    }
    // The opening made the layer's table index global and attached each group to its table.
    const CEngLayerRecord& record = database->Layers()[layer];
    if (record.dbReference < 0) {
        return nullptr;
    }
    const MainLayRecord* table = database->LayerTable(static_cast<uint16_t>(record.dbReference));
    return table != nullptr ? table->NameGroup() : nullptr;
}

// ---- Field table --------------------------------------------------------------------------------

// The table with the state names its interpreter reads, copied from the map data's list.
struct CAddressDatabaseFactory::FieldTableHolder {
    std::vector<std::string> names;
    std::vector<const char*> pointers;
    StateNameTable states;
    std::unique_ptr<CBitTable> table;
};

void CAddressDatabaseFactory::FieldTableDeleter::operator()(FieldTableHolder* table) const
{
    delete table;
}

CBitTable* CAddressDatabaseFactory::CreateFieldTable(IExternalDBase& database, CMapData& data)
{
    m_fieldTable.reset();
    auto* db = dynamic_cast<ExternalDBase*>(&database);
    if (db == nullptr) {
        return nullptr;
    }
    std::unique_ptr<FieldTableHolder, FieldTableDeleter> made(new (std::nothrow) FieldTableHolder());
    if (made == nullptr) {
        return nullptr;
    }
    const StateNameTable* states = nullptr;
    if (const CStateList* list = CAttributeTableContent::Of(data).StateList(); list != nullptr && list->First() >= 0 &&
                                                                          list->First() <= list->Last()) {
        for (int32_t code = list->First(); code <= list->Last(); ++code) {
            made->names.emplace_back(list->Lookup(code));
        }
        for (const std::string& name : made->names) {
            made->pointers.push_back(name.c_str());
        }
        made->states = StateNameTable{static_cast<uint16_t>(list->First()), static_cast<uint16_t>(list->Last()),
                                      made->pointers.data()};
        states = &made->states;
    }
    // A record shows its stored, logical or described fields, whichever reach furthest.
    std::vector<uint16_t> counts(db->TableCount(), 0);
    for (uint16_t t = 0; t < db->TableCount(); ++t) {
        if (MainLayRecord* table = db->LayerTable(t)) {
            const uint32_t fields = std::max({table->GetStoredFieldCount(), table->GetLogicalFieldCount(),
                                              table->GetReaderFieldCount()});
            counts[t] = static_cast<uint16_t>(std::min<uint32_t>(fields, 0xFFFF));
        }
    }
    made->table.reset(new (std::nothrow) CBitTable(counts.data(), static_cast<uint32_t>(counts.size()), states));
    if (made->table == nullptr) {
        return nullptr;
    }
    db->SetFieldTable(made->table.get());
    m_fieldTable = std::move(made);
    return m_fieldTable->table.get();
}
