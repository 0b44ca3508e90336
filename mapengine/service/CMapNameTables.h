// The names of the open maps' features as the map views read their labels: a map's main
// configuration file may hold, for each of its layers, a section "NAMES_L<layer>" whose keys
// are feature codes and whose values are the features' names in UTF-8. Table n is engine
// layer n, record r the feature of code r. The names are read once, when the tables are
// made, so that views on any thread read them without the configuration files.
#pragma once

#include "IDbCollation.h"
#include "IPlaceTables.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CMapConfigList;
class CMapEngine;
class CIniFile;
struct MapSessionSet;

class CMapNameTables final : public IPlaceTables {
public:
    static constexpr uint32_t kMaxNameBytes = 255;
    // Sections hold at most this many names; the rest of a longer one is not read.
    static constexpr uint32_t kMaxNamesPerLayer = 65535;

    CMapNameTables();
    ~CMapNameTables() override;

    // The names of every map of the list; tables without names are left out.
    static std::unique_ptr<CMapNameTables> Load(const CMapConfigList& list);
    // The names of the maps a session set's engine opened; empty tables when it has none.
    static std::unique_ptr<CMapNameTables> ForSessionSet(const MapSessionSet& set);
    // The names of the maps an engine opened; empty tables without an engine or its maps.
    static std::unique_ptr<CMapNameTables> ForEngine(CMapEngine* engine);

    // The names of one map's file, its layers numbered from firstLayer in the engine.
    void AddMap(CIniFile& file, uint16_t firstLayer, uint16_t layerCount);

    IPlaceTable* GetTable(uint16_t index) override;
    // The names are stored as they are shown.
    void ConvertName(char*, size_t, int32_t, IDbCollation*) override {}

    size_t NameCount() const;

private:
    class Table;
    std::vector<std::unique_ptr<Table>> m_tables;   // by engine layer, null without names
};
