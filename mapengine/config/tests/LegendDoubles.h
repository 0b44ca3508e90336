// Doubles of what the legend uses of its neighbours: style tables whose Load serves scripted
// entries per key prefix and logs its calls, a category table, the layer facts and folders of
// the open maps, and a map's feature types with their semantic type names.
#pragma once

#include "CRefStrStd.h"
#include "CSemanticTypeTable.h"
#include "ILegendServices.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace cvnLegendTesting {

struct TableLoad {
    std::string section;
    std::string prefix;
    bool pointForm;
    bool operator==(const TableLoad&) const = default;
};

// What the style tables' Load finds under each key prefix, and the log of the loads.
struct TableScript {
    std::map<std::string, std::vector<std::pair<uint32_t, LegendStyleEntry>>> entries;
    std::vector<TableLoad> loads;
    int compactions = 0;
};

class FakeIconTable final : public IIconTable {
public:
    explicit FakeIconTable(TableScript* script) : m_script(script) {}

    void Load(CIniFile&, const char* section, const char* prefix, bool pointForm) override
    {
        m_script->loads.push_back({section, prefix, pointForm});
        m_entries.clear();
        for (const auto& [code, entry] : m_script->entries[prefix]) {
            Set(entry, code);
        }
    }
    uint16_t Find(uint32_t code, uint16_t def, uint32_t* colour, uint16_t* colour4) const override
    {
        const auto found = m_entries.find(code);
        if (found == m_entries.end()) {
            return def;
        }
        if (colour != nullptr) {
            *colour = found->second.colour;
        }
        if (colour4 != nullptr) {
            *colour4 = found->second.colour4;
        }
        return found->second.style;
    }
    int Set(const LegendStyleEntry& entry, uint32_t code) override
    {
        if (code >= kCodeCount) {
            return 0;
        }
        m_entries[code] = entry;
        return 1;
    }
    void Compact() override { ++m_script->compactions; }
    uint16_t First() const override
    {
        return m_entries.empty() ? kEmptyFirst : static_cast<uint16_t>(m_entries.begin()->first);
    }
    uint16_t Last() const override { return m_entries.empty() ? 0 : static_cast<uint16_t>(m_entries.rbegin()->first); }

    const std::map<uint32_t, LegendStyleEntry>& Entries() const { return m_entries; }

private:
    TableScript* m_script;
    std::map<uint32_t, LegendStyleEntry> m_entries;
};

class FakeCategoryTable final : public ICategoryTable {
public:
    uint16_t GetCell(uint8_t group, uint8_t item, int variant) const override
    {
        const auto found = cells.find({group, item, variant});
        return found != cells.end() ? found->second : 0xFFFF;
    }
    const uint16_t* GetItem(uint8_t group, uint8_t item) const override
    {
        const auto found = items.find({group, item});
        return found != items.end() ? &found->second : nullptr;
    }

    std::map<std::tuple<int, int, int>, uint16_t> cells;
    std::map<std::pair<int, int>, uint16_t> items;
};

struct FakeMap {
    std::string directory;
    std::string container;
};

class FakeLegendServices final : public ILegendServices {
public:
    IIconTable* CreateIconTable() override { return new FakeIconTable(&script); }
    ICategoryTable* CreateCategoryTable() override
    {
        auto* table = new FakeCategoryTable(categories);
        lastCategories = table;
        return table;
    }
    bool GetLayerFacts(uint32_t layer, LegendLayerFacts* facts) override
    {
        const auto found = layers.find(layer);
        if (found == layers.end()) {
            return false;
        }
        *facts = found->second;
        return true;
    }
    uint32_t GetOpenMapCount() override { return static_cast<uint32_t>(maps.size()); }
    bool GetMapPaths(uint32_t map, CRefStrStd* directory, CRefStrStd* container) override
    {
        if (map >= maps.size()) {
            return false;
        }
        *directory = maps[map].directory.c_str();
        *container = maps[map].container.c_str();
        return true;
    }

    TableScript script;
    FakeCategoryTable categories;   // copied into each table made
    FakeCategoryTable* lastCategories = nullptr;
    std::map<uint32_t, LegendLayerFacts> layers;
    std::vector<FakeMap> maps;
};

class FakeFeatureTypes final : public ILegendFeatureTypes {
public:
    // names: sorted by name with capitals folded, as the engine's tables are.
    explicit FakeFeatureTypes(std::vector<SemanticTypeEntry> names) : m_names(std::move(names))
    {
        m_types.SetTable(m_names.data(), static_cast<uint16_t>(m_names.size()), 0);
    }
    const LegendTypeMember* GetMembers(uint16_t map, uint32_t type, uint32_t* count) const override
    {
        const auto found = members.find({map, type});
        if (found == members.end()) {
            *count = 0;
            return nullptr;
        }
        *count = static_cast<uint32_t>(found->second.size());
        return found->second.data();
    }
    const CSemanticTypeTable* GetSemanticTypes() const override { return &m_types; }

    std::map<std::pair<uint16_t, uint32_t>, std::vector<LegendTypeMember>> members;

private:
    std::vector<SemanticTypeEntry> m_names;
    CSemanticTypeTable m_types;
};

}  // namespace cvnLegendTesting
