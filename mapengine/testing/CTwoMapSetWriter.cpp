#include "CTwoMapSetWriter.h"

#include "CCellIndexWriter.h"
#include "CIniTextWriter.h"
#include "CItemBlockWriter.h"
#include "CMapSetListWriter.h"
#include "KindDecoder.h"

namespace cvnMapTesting {

namespace {

using Writer = CRecordPayloadWriter;

std::string Payload(uint8_t kind, const TwoMapFeature& feature, const RecordBox& box)
{
    if (kind == 11)
        return std::string{static_cast<char>(feature.classByte), '\0'};   // type byte, no feature code
    if (kind == 12) {
        Writer::Area area;
        area.classByte = feature.classByte;
        area.rings = {Writer::Ring{feature.points, 0, {}}};
        area.escapes = true;
        return Writer::AreaPayload(area, box);
    }
    Writer::Line line;
    line.classByte = feature.classByte;
    line.points = feature.points;
    line.escapes = true;
    return Writer::LinePayload(line, box);
}

// The map's configuration: its layers' names and the given keys and sections, then its box
// (the one every map shares when empty).
std::string Configuration(const std::vector<TwoMapLayer>& layers, const std::vector<IniKey>& layerKeys,
                          const std::vector<IniSection>& sections, const std::string& mapBox = {})
{
    IniSection names{"LAYERS", {{"NUMBER", std::to_string(layers.size())}}};
    for (size_t l = 0; l < layers.size(); ++l)
        names.keys.push_back({std::to_string(l), std::string(layers[l].name) + " L" + std::to_string(l)});
    names.keys.insert(names.keys.end(), layerKeys.begin(), layerKeys.end());
    IniContent ini{{names}};
    ini.sections.insert(ini.sections.end(), sections.begin(), sections.end());
    const std::string box = mapBox.empty() ? "8.0 8.01 47.0 47.01" : mapBox;
    ini.sections.push_back({"MAP_INFO", {{"BND_BOX", box}}});
    ini.sections.push_back({"LIMITRECTANGLE", {{"BOUNDRECT", box}}});
    ini.sections.push_back({"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "500000 100"}}});
    ini.sections.push_back({"COPYRIGHT", {{"1", "c"}}});
    return CIniTextWriter::Build(ini);
}

// The map's layers from the engine layer after firstId's predecessor on, with their index files.
void AddLayers(MapSetMap& map, const std::vector<TwoMapLayer>& layers, uint16_t firstId)
{
    for (size_t l = 0; l < layers.size(); ++l) {
        map.layers.push_back(CTwoMapSetWriter::Layer(layers[l], static_cast<uint16_t>(firstId + l)));
        map.files.push_back({"L" + std::to_string(l) + ".clt", map.layers.back().index});
    }
}

}  // namespace

MapSetLayer CTwoMapSetWriter::Layer(const TwoMapLayer& facts, uint16_t layerId)
{
    BlockContent block;
    for (const TwoMapFeature& feature : facts.features) {
        const RecordBox box = Writer::BoundingBox(feature.points);
        block.items.push_back({box, Payload(facts.kind, feature, box), -1});
    }
    block.itemCount = static_cast<uint16_t>(block.items.size());
    MapSetLayer layer;
    layer.header.cellNumber = layerId;
    layer.header.recordKind = facts.kind;
    layer.header.unused = kCoordEscapes;
    layer.header.firstParameter = layer.header.secondParameter = kCell;
    layer.header.workSize = 1u << 16;
    layer.header.box = {0, 0, kSize, kSize};
    layer.header.xScale = layer.header.yScale = kDegreesPerUnit;
    layer.header.xOffset = static_cast<float>(kWest);
    layer.header.yOffset = static_cast<float>(kSouth);
    layer.header.bounds = {8.0f, 8.01f, 47.0f, 47.01f};
    layer.cells = CItemBlockWriter::Content(block);
    layer.index = CCellIndexWriter::Entries(
        {{kCell, static_cast<uint32_t>(CLayerFileWriter::kHeaderSize), static_cast<uint32_t>(layer.cells.size()), 0}},
        false);
    layer.cacheRecordCount = static_cast<uint32_t>(facts.features.size());
    return layer;
}

MapSet CTwoMapSetWriter::Build(const TwoMapSet& set)
{
    MapSetMap base;
    base.container = "base.cvi";
    base.configName = CMapSetListWriter::kBaseMapInfo;
    base.configuration = Configuration(set.base, set.baseLayerKeys, set.baseSections);
    base.files = {CMapSetListWriter::LanguageList(CMapSetListWriter::kBaseMapList,
                                                  {{"40", CMapSetListWriter::kBaseMapInfo}})};
    AddLayers(base, set.base, 1);

    MapSetMap addOn;
    addOn.container = set.addOnContainer;
    addOn.configName = "e1.ini";
    addOn.configuration = Configuration(set.addOn, {}, set.addOnSections, set.addOnBox);
    addOn.files = {CMapSetListWriter::AddMapsText(CMapSetListWriter::ListText({"e1.ini"}))};
    AddLayers(addOn, set.addOn, static_cast<uint16_t>(set.base.size() + 1));

    MapSet written;
    written.folder = set.folder;
    written.maps = {base, addOn};
    return written;
}

}  // namespace cvnMapTesting
