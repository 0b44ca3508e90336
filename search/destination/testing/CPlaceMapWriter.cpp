#include "CPlaceMapWriter.h"

#include "CBrandNamesWriter.h"
#include "CCellIndexWriter.h"
#include "CDbWriter.h"
#include "CIniTextWriter.h"
#include "CMapSetListWriter.h"
#include "CLayerFileWriter.h"
#include "KindDecoder.h"

#include <algorithm>
#include <set>

namespace cvnPlaceTesting {

namespace {

uint32_t NextRandom(uint32_t& seed)
{
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
}

std::vector<PlaceCategory> Categories()
{
    return {
        PlaceCategory{"FOOD", {{"CAFE", {"HOURS", "PHONE"}}, {"PIZZA", {"PHONE"}}, {"BAR", {}}}},
        PlaceCategory{"FUEL", {{"STATION", {"BRAND"}}, {"CHARGER", {"PLUG", "HOURS"}}}},
        PlaceCategory{"LODGING", {{"HOTEL", {"STARS", "PHONE"}}, {"CAMPING", {}}}},
        PlaceCategory{"SHOPS", {{"MARKET", {"HOURS"}}, {"BAKERY", {"HOURS"}}, {"BOOKS", {}}}},
    };
}

}  // namespace

std::vector<std::string> CPlaceMapWriter::Names(size_t count, uint32_t seed)
{
    static const char* const kJoins[] = {" ", " ", "-", "/", "'", "_", ".", ", ", "+", "|", "\\", "\"", " & ", "("};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789&#";
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::string name;
        const int words = 1 + int(NextRandom(seed) % 3);
        for (int w = 0; w < words; ++w) {
            if (w > 0) {
                name += kJoins[NextRandom(seed) % (sizeof(kJoins) / sizeof(kJoins[0]))];
            }
            const int length = 4 + int(NextRandom(seed) % 5);
            for (int k = 0; k < length; ++k) {
                // Mostly letters of a small alphabet, so that probes hit often.
                const uint32_t r = NextRandom(seed);
                name += r % 4 != 0 ? kLetters[r % 6 + (r % 8 < 4 ? 0 : 26)] : kLetters[r % (sizeof(kLetters) - 1)];
            }
        }
        names.push_back(name);
    }
    return names;
}

PlaceMap CPlaceMapWriter::Generate(size_t count, uint32_t cells, uint32_t seed)
{
    PlaceMap map;
    map.categories = Categories();
    map.cellCount = std::max<uint32_t>(cells, 1);
    map.layerCategories = {{1, 2}, {3, 4}};
    const std::vector<std::string> names = Names(count, seed);
    uint32_t random = seed ^ 0x5A5A5A5Au;
    std::set<std::pair<uint8_t, uint8_t>> pairsOfGroup[4];
    for (size_t i = 0; i < count; ++i) {
        FixturePlace p;
        p.name = names[i];
        const auto category = static_cast<uint8_t>(NextRandom(random) % map.categories.size());
        const auto sub = static_cast<uint8_t>(NextRandom(random) % map.categories[category].subcategories.size());
        p.category = static_cast<uint8_t>(category + 1);
        p.subcategory = static_cast<uint8_t>(sub + 1);
        for (const std::string& attribute : map.categories[category].subcategories[sub].attributes) {
            p.texts.push_back(attribute + " " + std::to_string(NextRandom(random) % 100));
        }
        p.group = i % 3 == 0 ? static_cast<uint16_t>(1 + NextRandom(random) % 3) : 0;
        if (p.group != 0) {
            pairsOfGroup[p.group].insert({p.category, p.subcategory});
        }
        p.uniqueNumber = static_cast<uint32_t>(i + 1);
        p.id = kRecordIdTop | static_cast<uint32_t>(i);
        p.cell = static_cast<uint32_t>(i % map.cellCount);
        p.layer = p.category <= 2 ? 0 : 1;
        p.point = {static_cast<int32_t>(p.cell) * map.cellSize + static_cast<int32_t>(NextRandom(random) % 0x8000) * 2,
                   static_cast<int32_t>(NextRandom(random) % 0x8000) * 2};
        map.places.push_back(std::move(p));
    }
    for (uint16_t g = 1; g <= 3; ++g) {
        PlaceGroup group{g, "GROUP" + std::to_string(g), {}};
        group.pairs.assign(pairsOfGroup[g].begin(), pairsOfGroup[g].end());
        map.groups.push_back(std::move(group));
    }
    map.areas.push_back(FixtureArea{"PARK", {{1000, 1000}, {3000, 1000}, {3000, 2000}, {1000, 2000}}});
    return map;
}

cvnMapTesting::CRecordPayloadWriter::Place CPlaceMapWriter::RecordOf(const FixturePlace& place)
{
    cvnMapTesting::CRecordPayloadWriter::Place r;
    r.category = place.category;
    r.subcategory = place.subcategory;
    r.id = place.id;
    r.name = place.name;
    r.texts = place.texts;
    r.group = place.group;
    r.uniqueNumber = place.uniqueNumber;
    return r;
}

cvnMapTesting::BlockContent CPlaceMapWriter::LayerBlock(const PlaceMap& map, uint16_t layer)
{
    cvnMapTesting::BlockContent block;
    for (const FixturePlace& place : map.places) {
        if (place.layer != layer) {
            continue;
        }
        const cvnMapTesting::RecordBox box{place.point.x, place.point.y, place.point.x, place.point.y};
        block.items.push_back({box, cvnMapTesting::CRecordPayloadWriter::PlacePayload(RecordOf(place)), -1});
    }
    block.itemCount = static_cast<uint16_t>(block.items.size());
    return block;
}

namespace {

// A layer of one cell over the whole box (grid of 1e-5 degrees from 8 E, 47 N) holding block.
cvnMapTesting::MapSetLayer OneCellLayer(const PlaceMap& map, uint16_t id, uint8_t kind,
                                        const cvnMapTesting::BlockContent& block)
{
    constexpr uint32_t kCell = CPlaceMapWriter::kCell;
    constexpr double kUnit = CPlaceMapWriter::kDegreesPerUnit;
    const int32_t width = static_cast<int32_t>(map.cellCount) * map.cellSize;
    cvnMapTesting::MapSetLayer layer;
    layer.header.cellNumber = id;
    layer.header.recordKind = kind;
    layer.header.firstParameter = layer.header.secondParameter = kCell;
    layer.header.workSize = 1u << 16;
    layer.header.box = {0, 0, width, map.cellSize};
    layer.header.xScale = layer.header.yScale = kUnit;
    layer.header.xOffset = static_cast<float>(CPlaceMapWriter::kWest);
    layer.header.yOffset = static_cast<float>(CPlaceMapWriter::kSouth);
    layer.header.bounds = {static_cast<float>(CPlaceMapWriter::kWest),
                           static_cast<float>(CPlaceMapWriter::kWest + width * kUnit),
                           static_cast<float>(CPlaceMapWriter::kSouth),
                           static_cast<float>(CPlaceMapWriter::kSouth + map.cellSize * kUnit)};
    layer.cells = cvnMapTesting::CItemBlockWriter::Content(block);
    layer.index = cvnMapTesting::CCellIndexWriter::Entries(
        {{kCell, static_cast<uint32_t>(cvnMapTesting::CLayerFileWriter::kHeaderSize),
          static_cast<uint32_t>(layer.cells.size()), 0}},
        false);
    layer.cacheRecordCount = block.itemCount;
    return layer;
}

}  // namespace

std::vector<cvnMapTesting::MapSetLayer> CPlaceMapWriter::PlaceLayers(const PlaceMap& map)
{
    std::vector<cvnMapTesting::MapSetLayer> layers;
    for (size_t l = 0; l < map.layerCategories.size(); ++l) {
        layers.push_back(OneCellLayer(map, static_cast<uint16_t>(kFirstLayerId + l), 16,
                                      LayerBlock(map, static_cast<uint16_t>(l))));
    }
    return layers;
}

std::vector<cvnMapTesting::MapSetLayer> CPlaceMapWriter::AreaLayers(const PlaceMap& map)
{
    using Writer = cvnMapTesting::CRecordPayloadWriter;
    if (map.areas.empty()) {
        return {};
    }
    cvnMapTesting::BlockContent block;
    for (const FixtureArea& area : map.areas) {
        const cvnMapTesting::RecordBox box = Writer::BoundingBox(area.ring);
        Writer::Area record;
        record.rings = {Writer::Ring{area.ring, 0, {}}};
        // Edges longer than a byte's step escape to wider steps; a box that is a point has none.
        record.escapes = box[0] != box[2] || box[1] != box[3];
        block.items.push_back({box, Writer::AreaPayload(record, box), -1});
    }
    block.itemCount = static_cast<uint16_t>(block.items.size());
    // The place layers' frame, so that a point means the same place in both.
    cvnMapTesting::MapSetLayer layer = OneCellLayer(map, AreaLayerId(map), 12, block);
    layer.header.unused = kCoordEscapes;
    return {layer};
}

cvnAddressTesting::PoiTableContents CPlaceMapWriter::PoiTable(const PlaceMap& map)
{
    using namespace cvnAddressTesting;
    PoiTableContents poi;
    poi.name = kTableName;
    for (const FixturePlace& place : map.places) {
        const uint32_t nameId = CPoiTableWriter::RowNameId(poi.texts.Add(place.name));
        poi.rows.push_back(PoiRow{nameId, static_cast<int32_t>(place.uniqueNumber), place.group,
                                  place.category, place.subcategory});
    }
    // Rows by category, as the table's field ranges count them (one-based rows).
    std::vector<uint32_t> first(map.categories.size(), 0);
    std::vector<uint32_t> last(map.categories.size(), 0);
    std::vector<int64_t> count(map.categories.size(), 0);
    for (size_t i = 0; i < map.places.size(); ++i) {
        const size_t c = map.places[i].category - 1u;
        if (first[c] == 0) {
            first[c] = static_cast<uint32_t>(i + 1);
        }
        last[c] = static_cast<uint32_t>(i + 1);
        ++count[c];
    }
    for (size_t c = 0; c < map.categories.size(); ++c) {
        PoiField field;
        field.name = map.categories[c].name;
        field.type = static_cast<uint8_t>(c + 1);
        field.firstRow = first[c];
        field.lastRow = last[c];
        // Categories may interleave: the range then holds other rows too.
        field.rowCount = count[c];
        for (size_t s = 0; s < map.categories[c].subcategories.size(); ++s) {
            const PlaceSubcategory& sub = map.categories[c].subcategories[s];
            PoiSubField subField;
            subField.type = static_cast<uint8_t>(s + 1);
            subField.name = sub.name;
            subField.values.push_back(PoiValue{sub.name, 0});
            for (const std::string& attribute : sub.attributes) {
                subField.values.push_back(PoiValue{attribute, 1});
            }
            field.subFields.push_back(std::move(subField));
        }
        poi.fields.push_back(std::move(field));
    }
    return poi;
}

std::string CPlaceMapWriter::GroupDefinition(const PlaceMap& map)
{
    std::string out = "PLACES " + std::to_string(map.layerCategories.size());
    for (size_t l = 0; l < map.layerCategories.size(); ++l) {
        out += ' ' + std::to_string(l) + " ( )";
    }
    return out;
}

std::string CPlaceMapWriter::CategoryDistribution(const PlaceMap& map)
{
    std::string out = std::to_string(map.categories.size());
    for (size_t l = 0; l < map.layerCategories.size(); ++l) {
        out += ' ' + std::to_string(l) + " (";
        for (uint8_t code : map.layerCategories[l]) {
            out += ' ' + std::to_string(code);
        }
        out += " )";
    }
    return out;
}

namespace {

std::string GroupList(const std::set<uint16_t>& groups)
{
    std::string out = std::to_string(groups.size());
    for (uint16_t g : groups) {
        out += ' ' + std::to_string(g);
    }
    return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> CPlaceMapWriter::CategoryGroups(const PlaceMap& map)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t c = 0; c < map.categories.size(); ++c) {
        std::set<uint16_t> groups;
        for (const PlaceGroup& group : map.groups) {
            for (const auto& [code, sub] : group.pairs) {
                if (code == c + 1) {
                    groups.insert(group.group);
                }
            }
        }
        out.emplace_back(std::to_string(c + 1), GroupList(groups));
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> CPlaceMapWriter::SubcategoryGroups(const PlaceMap& map)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t c = 0; c < map.categories.size(); ++c) {
        for (size_t j = 0; j < map.categories[c].subcategories.size(); ++j) {
            std::set<uint16_t> groups;
            for (const PlaceGroup& group : map.groups) {
                for (const auto& [code, sub] : group.pairs) {
                    if (code == c + 1 && sub == j + 1) {
                        groups.insert(group.group);
                    }
                }
            }
            out.emplace_back(std::to_string(c + 1) + ',' + std::to_string(j + 1), GroupList(groups));
        }
    }
    return out;
}

std::string CPlaceMapWriter::BrandNames(const PlaceMap& map)
{
    cvnAddressTesting::BrandNamesFile file;
    for (const PlaceGroup& group : map.groups) {
        file.brandCount = std::max(file.brandCount, group.group);
        file.records.push_back({group.group, group.name});
    }
    return file.Pack();
}

bool CPlaceMapWriter::AddTo(const PlaceMap& map, cvnMapTesting::MapSetMap& target)
{
    using namespace cvnMapTesting;
    const std::string header = "[LAYERS]\r\n";
    const size_t at = target.configuration.find(header);
    if (at == std::string::npos) {
        return false;
    }
    const cvnAddressTesting::PoiTableContents table = PoiTable(map);
    target.configuration.insert(at + header.size(), "DB_NAME=" + table.name + "\r\nPOI_INDEX=0\r\n");
    target.configuration += "[POI]\r\nPOI_CONFIG=" + std::string(kPoiConfigName) + "\r\n";
    const size_t base = target.layers.size();
    IniSection layers{"LAYERS", {{"NUMBER", std::to_string(map.layerCategories.size())}}};
    for (cvnMapTesting::MapSetLayer& layer : PlaceLayers(map)) {
        const size_t n = target.layers.size();
        layers.keys.push_back({std::to_string(n - base), "Places" + std::to_string(n - base) + " L" + std::to_string(n)});
        target.files.push_back({"L" + std::to_string(n) + ".clt", layer.index});
        target.layers.push_back(std::move(layer));
    }
    IniSection categoryGroups{"CAT_TO_BRANDS", {}};
    for (const auto& [key, value] : CategoryGroups(map)) {
        categoryGroups.keys.push_back({key, value});
    }
    IniSection subcategoryGroups{"CAT_SCAT_TO_BRANDS", {}};
    for (const auto& [key, value] : SubcategoryGroups(map)) {
        subcategoryGroups.keys.push_back({key, value});
    }
    IniContent poiIni{
        {layers, {"CATEGORIES", {{"CAT_DISTRIBUTION", CategoryDistribution(map)}}}, categoryGroups, subcategoryGroups}};
    // The groups' names: the brand-names file the POI configuration names beside its layers.
    if (!map.groups.empty()) {
        poiIni.sections.push_back({"BRAND_OPT", {{"OPT_FILE", kBrandNamesName}}});
        target.files.push_back({kBrandNamesName, BrandNames(map)});
    }
    target.files.push_back({kPoiConfigName, CIniTextWriter::Build(poiIni)});
    for (ContainerFile& file : cvnDbTesting::CDbWriter::ContainerFiles(cvnAddressTesting::CPoiTableWriter::Build(table))) {
        target.files.push_back(std::move(file));
    }
    return true;
}

bool CPlaceMapWriter::Write(const PlaceMap& map, const std::string& hostRoot, WrittenPlaceMap* written)
{
    using namespace cvnMapTesting;
    MapSet set;
    MapSetMap placeMap;
    placeMap.container = "places.cvi";
    placeMap.configName = CMapSetListWriter::kBaseMapInfo;
    placeMap.layers = PlaceLayers(map);
    for (cvnMapTesting::MapSetLayer& layer : AreaLayers(map)) {
        placeMap.layers.push_back(std::move(layer));
    }
    const int32_t width = static_cast<int32_t>(map.cellCount) * map.cellSize;
    const std::string box = std::to_string(kWest) + " " + std::to_string(kWest + width * kDegreesPerUnit) + " " +
                            std::to_string(kSouth) + " " + std::to_string(kSouth + map.cellSize * kDegreesPerUnit);
    const cvnAddressTesting::PoiTableContents table = PoiTable(map);
    // As a map holds its places: the main configuration names the POI table as the map's
    // database (its table 0) and the POI configuration, which holds the layers, the category
    // distribution and the category groups; the engine makes its POI name group of those layers.
    const IniSection mainLayers{"LAYERS", {{"NUMBER", "0"}, {"DB_NAME", table.name}, {"POI_INDEX", "0"}}};
    IniSection layers{"LAYERS", {{"NUMBER", std::to_string(placeMap.layers.size())}}};
    for (size_t l = 0; l < placeMap.layers.size(); ++l) {
        const char* kind = l < map.layerCategories.size() ? "Places" : "Areas";
        layers.keys.push_back({std::to_string(l), kind + std::to_string(l) + " L" + std::to_string(l)});
    }
    IniSection categoryGroups{"CAT_TO_BRANDS", {}};
    for (const auto& [key, value] : CategoryGroups(map)) {
        categoryGroups.keys.push_back({key, value});
    }
    IniSection subcategoryGroups{"CAT_SCAT_TO_BRANDS", {}};
    for (const auto& [key, value] : SubcategoryGroups(map)) {
        subcategoryGroups.keys.push_back({key, value});
    }
    IniContent ini{{mainLayers,
                    {"POI", {{"POI_CONFIG", kPoiConfigName}}},
                    {"MAP_INFO", {{"BND_BOX", box}}},
                    {"LIMITRECTANGLE", {{"BOUNDRECT", box}}},
                    {"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "500000 100"}}},
                    {"COPYRIGHT", {{"1", "c"}}}}};
    ini.sections.insert(ini.sections.end(), map.mainSections.begin(), map.mainSections.end());
    const IniContent poiIni{{layers,
                             {"CATEGORIES", {{"CAT_DISTRIBUTION", CategoryDistribution(map)}}},
                             categoryGroups,
                             subcategoryGroups}};
    placeMap.configuration = CIniTextWriter::Build(ini);
    placeMap.files = {CMapSetListWriter::LanguageList(CMapSetListWriter::kBaseMapList,
                                                      {{"40", CMapSetListWriter::kBaseMapInfo}}),
                      {kPoiConfigName, CIniTextWriter::Build(poiIni)}};
    for (size_t l = 0; l < placeMap.layers.size(); ++l) {
        placeMap.files.push_back({"L" + std::to_string(l) + ".clt", placeMap.layers[l].index});
    }
    WrittenPlaceMap out;
    for (ContainerFile& file : cvnDbTesting::CDbWriter::ContainerFiles(cvnAddressTesting::CPoiTableWriter::Build(table))) {
        out.tableFiles.push_back(file.name);
        placeMap.files.push_back(std::move(file));
    }
    set.maps.push_back(std::move(placeMap));
    if (!CMapSetWriter::Write(set, hostRoot, &out.mapSet)) {
        return false;
    }
    if (written != nullptr) {
        *written = std::move(out);
    }
    return true;
}

}  // namespace cvnPlaceTesting
