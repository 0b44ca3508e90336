// The layer lines of a map's [LAYERS] section in the plain, styled and common formats, and the
// files each layer opens.
#include "CEngLayerRecord.h"
#include "CIniFile.h"
#include "CLayerShared.h"
#include "CMapConfig.h"
#include "CMapData.h"
#include "CMapSetConfig.h"
#include "CSemanticTypeTable.h"
#include "CStringPool.h"
#include "CTokenizer.h"
#include "EngFileStream.h"
#include "EngMemory.h"
#include "EngVirtualPath.h"
#include "ILegendServices.h"
#include "LegendColors.h"
#include "MapConfigValues.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char kLayersSection[] = "LAYERS";
constexpr char kLayExtension[] = ".lay";
constexpr char kCellExtension[] = ".clt";
constexpr char kTreeExtension[] = ".rt";
// Tokens of a styled line between the data-base reference and the colour: scale levels.
constexpr int kStyledLevelTokens = 30;
// 4-bit colours of the device's own palette; any other keeps the layers from using it.
constexpr uint16_t kFirstPalette4Bit = 4;
constexpr uint16_t kLastPalette4Bit = 7;
constexpr uint32_t kNoColour = 0xFFFFFFFF;
// Colour and semantic type names are read into the token scratch size; no known name comes
// near it, so a longer one, cut, stays unknown.
constexpr size_t kStyleNameSize = 256;

// Length of a name's numeric prefix (the characters before its first '_', all digits; possibly
// none), or -1 when the name has no such prefix.
int NumericPrefixLength(const char* name)
{
    const char* underscore = std::strchr(name, '_');
    if (underscore == nullptr) {
        return -1;
    }
    for (const char* c = name; c < underscore; ++c) {
        if (*c < '0' || *c > '9') {
            return -1;
        }
    }
    return static_cast<int>(underscore - name);
}

// A data-base reference outside 0 .. 0x7FFF stands for none.
int16_t DbReference(int value)
{
    return value >= 0 && value <= 0x7FFF ? static_cast<int16_t>(value) : CEngLayerRecord::kNoReference;
}

// A style table's entry for a code. Find answers its default when the code has no entry, so a
// second default tells an entry whose style equals the first one apart from no entry.
bool FindStyle(const IIconTable* table, uint32_t code, LegendStyleEntry& entry)
{
    if (table == nullptr) {
        return false;
    }
    entry.style = table->Find(code, 0, &entry.colour, &entry.colour4);
    return entry.style != 0 || table->Find(code, 1, &entry.colour, &entry.colour4) == 0;
}

bool HasEntries(const IIconTable* table)
{
    return table != nullptr && table->First() <= table->Last();
}

// Both style tables of a reader, deleted with it.
struct StyleTables {
    IIconTable* colours = nullptr;
    IIconTable* marine = nullptr;
    StyleTables() = default;
    StyleTables(const StyleTables&) = delete;
    StyleTables& operator=(const StyleTables&) = delete;
    ~StyleTables()
    {
        delete colours;
        delete marine;
    }
};

// The numbers of a list key ("count-free" in order, one per layer) into a 16-bit array.
template <class Store>
void ReadLayerValues(CIniFile* file, const char* key, uint32_t count, Store store)
{
    uint32_t size = 0;
    char* text = MapConfigTextBuffer(size);
    if (file == nullptr || text == nullptr || file->GetString(kLayersSection, key, "", text, size) == 0) {
        return;
    }
    CTokenizer tokens(text);
    for (uint32_t i = 0; i < count && MapConfigHasToken(tokens); ++i) {
        store(i, MapConfigReadInt(tokens));
    }
}

// [LAYERS] LAYERSVISIBILITY of a file: count, then the numbers of its visible layers.
void ReadVisibleLayers(CIniFile* file, uint32_t fileLayers, uint8_t* visibility)
{
    uint32_t size = 0;
    char* text = MapConfigTextBuffer(size);
    if (file == nullptr || text == nullptr || file->GetString(kLayersSection, "LAYERSVISIBILITY", "", text, size) == 0) {
        return;
    }
    CTokenizer tokens(text);
    const int count = MapConfigReadInt(tokens);
    for (int i = 0; i < count && MapConfigHasToken(tokens); ++i) {
        const int layer = MapConfigReadInt(tokens);
        if (layer >= 0 && static_cast<uint32_t>(layer) < fileLayers) {
            visibility[layer] = 1;
        }
    }
}

}  // namespace

// ---- Shared by the formats ---------------------------------------------------------------

CIniFile* CMapConfig::LayerIni(uint32_t layer, uint32_t& key) const
{
    if (layer < MainLayers() || mainLayerCount == kAllLayersInMain) {
        key = layer;
        return m_main;
    }
    key = layer - mainLayerCount;
    return m_poi;
}

bool CMapConfig::LayersFit(const CMapData& data) const
{
    return data.layerRecords != nullptr && data.layerFiles != nullptr && data.drawOrder != nullptr &&
           data.queueSizes != nullptr && data.visibility != nullptr &&
           static_cast<uint32_t>(firstLayer) + layerCount <= data.layerCount;
}

int CMapConfig::ReadLayerLine(uint32_t layer, char* buffer, uint32_t size, CIniFile** previous) const
{
    uint32_t key = 0;
    CIniFile* file = LayerIni(layer, key);
    buffer[0] = '\0';
    if (file == nullptr) {
        return 0;
    }
    char keyText[16];
    std::snprintf(keyText, sizeof keyText, "%u", key);
    int length = 0;
    if (previous != nullptr && *previous == file) {
        length = file->GetNextString(kLayersSection, keyText, "", buffer, size);
    }
    if (length == 0) {
        length = file->GetString(kLayersSection, keyText, "", buffer, size);
    }
    if (previous != nullptr) {
        *previous = file;
    }
    return length;
}

bool CMapConfig::ReadNameAndStem(CTokenizer& tokens, char (&name)[kMaxLayerName + 1],
                                 char (&stem)[kMaxLayerStem + 1], bool takePrefix) const
{
    const size_t nameLength = tokens.ReadToken(name, sizeof name);
    const size_t stemLength = tokens.ReadToken(stem, sizeof stem);
    if (nameLength == 0 || nameLength > kMaxLayerName || stemLength == 0 || stemLength > kMaxLayerStem) {
        return false;
    }
    const int prefix = NumericPrefixLength(name);
    if (takePrefix && mapNumber != 0 && prefix >= 0) {
        std::memmove(name, name + prefix + 1, nameLength - static_cast<size_t>(prefix));
    }
    return true;
}

int CMapConfig::OpenLayerFile(const char* stem, size_t stemLength, const char* extension, CEngineStream* stream,
                              uint8_t* kind) const
{
    *stream = CEngineStream{};
    const size_t directoryLength = static_cast<size_t>(m_layersDirectory.GetLength());
    const size_t extensionLength = std::strlen(extension);
    char file[kEngMaxPath + 1];
    if (directoryLength + stemLength + extensionLength > kEngMaxPath) {
        return 0;
    }
    std::memcpy(file, m_layersDirectory.c_str(), directoryLength);
    std::memcpy(file + directoryLength, stem, stemLength);
    std::memcpy(file + directoryLength + stemLength, extension, extensionLength + 1);
    char path[kEngMaxPath + 1];
    if (!EngMakeVirtualPath(m_entry.container.c_str(), file, path, sizeof path)) {
        return 0;
    }
    // The check maps the file; the stream keeps its file id and is mapped again when read.
    if (!EngFileOpen(path, stream) || !EngFileMap(stream)) {
        *stream = CEngineStream{};
        return 0;
    }
    if (kind != nullptr) {
        // The partition and the map list sort layers by it before the engine reads the headers.
        *kind = CLayerShared::ReadKind(stream);
    }
    EngFileClose(stream);
    return 1;
}

void CMapConfig::LoadStyleTables(CIniFile& file, IIconTable*& colours, IIconTable*& marine)
{
    ILegendServices* services = LegendGetServices();
    colours = services != nullptr ? services->CreateIconTable() : nullptr;
    marine = services != nullptr ? services->CreateIconTable() : nullptr;
    if (colours != nullptr) {
        colours->Load(file, "COLORS4BITS", "LAY_COLOR", false);
        if (HasEntries(colours)) {
            layerColourFlag = 0;
        }
    }
    if (marine != nullptr) {
        marine->Load(file, "MARINE_MODE", "LAY_COLOR4BITS", false);
    }
}

void CMapConfig::ApplyLayerStyle(CEngLayerRecord& record, uint32_t localLayer, const char* colourName,
                                 const char* typeName, const IIconTable* colours, const IIconTable* marine,
                                 const CMapData& data)
{
    record.colour = LegendColorFromName(colourName);
    record.colour4 = LegendColor4BitFromName(colourName);
    record.semanticType = data.semanticTypes != nullptr
                              ? data.semanticTypes->FindForKind(typeName, CSemanticTypeTable::kAllKinds)
                              : 0;
    LegendStyleEntry entry;
    if (FindStyle(colours, localLayer, entry)) {
        record.colour = entry.colour;
        record.colour4 = entry.colour4;
        record.semanticType = entry.style;
    }
    record.defaultColour = record.colour;
    record.marineColour = record.colour;
    record.anyKindSemanticType = record.semanticType;
    record.marineSemanticType = record.semanticType;
    if (FindStyle(marine, localLayer, entry)) {
        record.marineColour = entry.colour;
        record.marineSemanticType = entry.style;
    }
    if (record.colour4 < kFirstPalette4Bit || record.colour4 > kLastPalette4Bit) {
        layerColourFlag = 0;
    }
}

// ---- Plain format ------------------------------------------------------------------------

int CMapConfigPlain::LoadLayers(CMapData& data)
{
    if (!LayersFit(data)) {
        return 0;
    }
    layerColourFlag = 1;
    EngFree(prefixTaken);
    EngFree(layerNamePrefix);
    layerNamePrefix = nullptr;
    prefixTaken = static_cast<uint32_t*>(EngAlloc((layerCount != 0 ? layerCount : 1u) * sizeof(uint32_t)));
    if (prefixTaken == nullptr) {
        return 0;
    }
    std::memset(prefixTaken, 0, (layerCount != 0 ? layerCount : 1u) * sizeof(uint32_t));

    uint32_t size = 0;
    char* line = MapConfigTextBuffer(size);
    if (line == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < layerCount; ++i) {
        const uint32_t layer = firstLayer + i;
        if (ReadLayerLine(i, line, size) == 0) {
            return 0;
        }
        CTokenizer tokens(line);
        char name[kMaxLayerName + 1];
        char stem[kMaxLayerStem + 1];
        if (!ReadNameAndStem(tokens, name, stem, false)) {
            return 0;
        }
        const char* shown = name;
        const int prefix = NumericPrefixLength(name);
        if (mapNumber != 0 && prefix >= 0) {
            if (layerNamePrefix == nullptr) {
                layerNamePrefix = static_cast<char*>(EngAlloc(static_cast<size_t>(prefix) + 1));
                if (layerNamePrefix == nullptr) {
                    return 0;
                }
                std::memcpy(layerNamePrefix, name, static_cast<size_t>(prefix));
                layerNamePrefix[prefix] = '\0';
            }
            if (std::strlen(layerNamePrefix) == static_cast<size_t>(prefix) &&
                std::memcmp(layerNamePrefix, name, static_cast<size_t>(prefix)) == 0) {
                shown = name + prefix + 1;
                prefixTaken[i] = 1;
            }
        }

        CEngLayerRecord& record = data.layerRecords[layer];
        record.name = data.namePool != nullptr ? data.namePool->Intern(shown) : nullptr;
        const size_t stemLength = std::strlen(stem);
        if (!OpenLayerFile(stem, stemLength, kLayExtension, data.LayerFile(layer, CMapData::kLayerFile),
                           &record.recordKind) ||
            !OpenLayerFile(stem, stemLength, kCellExtension, data.LayerFile(layer, CMapData::kCellFile))) {
            return 0;
        }
        OpenLayerFile(stem, stemLength, kTreeExtension, data.LayerFile(layer, CMapData::kTreeFile));
        record.semanticType = CEngLayerRecord::kNoType;
        record.typeCode = CEngLayerRecord::kNoType;
        record.mapNumber = mapNumber;
    }
    LoadDrawOrder(data);

    const uint16_t mainLayers = MainLayers();
    const uint32_t poiLayers = layerCount - mainLayers;
    uint16_t* queues = data.queueSizes + firstLayer;
    for (uint32_t i = 0; i < layerCount; ++i) {
        queues[i] = CEngLayerRecord::kDefaultQueueSize;
    }
    const auto setQueue = [queues](uint32_t i, int value) { queues[i] = static_cast<uint16_t>(value); };
    ReadLayerValues(GetMainIni(), "SIZEQUEUES", mainLayers, setQueue);
    if (poiLayers != 0) {
        ReadLayerValues(GetPoiIni(), "SIZEQUEUES", poiLayers,
                        [&](uint32_t i, int value) { setQueue(mainLayers + i, value); });
    }

    CEngLayerRecord* records = data.layerRecords + firstLayer;
    for (uint32_t i = 0; i < layerCount; ++i) {
        records[i].dbReference = i < mainLayers ? CEngLayerRecord::kNoReference : poiIndex;
    }
    ReadLayerValues(GetMainIni(), "DB_REF", mainLayers, [records](uint32_t i, int value) {
        records[i].dbReference = (value & 0x8000) != 0 ? CEngLayerRecord::kNoReference : DbReference(value & 0xFFFF);
    });

    uint8_t* visibility = data.visibility + firstLayer;
    std::memset(visibility, 0, layerCount);
    ReadVisibleLayers(GetMainIni(), layerCount, visibility);
    if (poiLayers != 0) {
        ReadVisibleLayers(GetPoiIni(), poiLayers, visibility + mainLayers);
    }
    return 1;
}

// ---- Styled format -----------------------------------------------------------------------

int CMapConfigStyled::LoadLayers(CMapData& data)
{
    if (!LayersFit(data)) {
        return 0;
    }
    layerColourFlag = 1;
    StyleTables tables;
    if (GetMainIni() != nullptr) {
        LoadStyleTables(*GetMainIni(), tables.colours, tables.marine);
    }
    uint32_t size = 0;
    char* line = MapConfigTextBuffer(size);
    if (line == nullptr) {
        return 0;
    }
    const uint16_t mainLayers = MainLayers();
    CIniFile* previous = nullptr;
    for (uint32_t i = 0; i < layerCount; ++i) {
        const uint32_t layer = firstLayer + i;
        if (ReadLayerLine(i, line, size, &previous) == 0) {
            return 0;
        }
        CTokenizer tokens(line);
        char name[kMaxLayerName + 1];
        char stem[kMaxLayerStem + 1];
        if (!ReadNameAndStem(tokens, name, stem, true)) {
            return 0;
        }
        CEngLayerRecord& record = data.layerRecords[layer];
        record.name = data.namePool != nullptr ? data.namePool->Intern(name) : nullptr;
        data.queueSizes[layer] = static_cast<uint16_t>(MapConfigReadInt(tokens));
        data.visibility[layer] = MapConfigReadInt(tokens) != 0 ? 1 : 0;
        const int reference = MapConfigReadInt(tokens);
        record.dbReference = i < mainLayers ? DbReference(reference) : poiIndex;
        record.mapNumber = mapNumber;
        for (int level = 0; level < kStyledLevelTokens; ++level) {
            tokens.SkipBlanks().NextToken();
        }
        char colourName[kStyleNameSize];
        char typeName[kStyleNameSize];
        tokens.ReadToken(colourName, sizeof colourName);
        tokens.ReadToken(typeName, sizeof typeName);
        const size_t stemLength = std::strlen(stem);
        const char* dot = std::strchr(stem, '.');
        const size_t baseLength = dot != nullptr ? static_cast<size_t>(dot - stem) : stemLength;
        if (!OpenLayerFile(stem, stemLength, kLayExtension, data.LayerFile(layer, CMapData::kLayerFile),
                           &record.recordKind) ||
            !OpenLayerFile(stem, baseLength, kCellExtension, data.LayerFile(layer, CMapData::kCellFile))) {
            return 0;
        }
        OpenLayerFile(stem, baseLength, kTreeExtension, data.LayerFile(layer, CMapData::kTreeFile));
        ApplyLayerStyle(record, i, colourName, typeName, tables.colours, tables.marine, data);
    }
    LoadDrawOrder(data);
    return 1;
}

// ---- Common format -----------------------------------------------------------------------

int CMapConfigCommon::LoadLayers(CMapData& data)
{
    if (!LayersFit(data)) {
        return 0;
    }
    layerColourFlag = 1;
    for (uint32_t i = 0; i < layerCount; ++i) {
        data.queueSizes[firstLayer + i] = CEngLayerRecord::kDefaultQueueSize;
        data.layerRecords[firstLayer + i].dbReference = CEngLayerRecord::kNoReference;
        data.layerRecords[firstLayer + i].colour = kNoColour;
    }
    uint32_t size = 0;
    char* line = MapConfigTextBuffer(size);
    if (line == nullptr && layerCount != 0) {
        return 0;
    }
    const uint16_t mainLayers = MainLayers();
    int16_t previousReference = CEngLayerRecord::kNoReference;
    for (uint32_t i = 0; i < layerCount; ++i) {
        const uint32_t layer = firstLayer + i;
        if (ReadLayerLine(i, line, size) == 0) {
            return 0;
        }
        CTokenizer tokens(line);
        char name[kMaxLayerName + 1];
        char stem[kMaxLayerStem + 1];
        if (!ReadNameAndStem(tokens, name, stem, true)) {
            return 0;
        }
        CEngLayerRecord& record = data.layerRecords[layer];
        record.name = data.namePool != nullptr ? data.namePool->Intern(name) : nullptr;
        data.queueSizes[layer] = static_cast<uint16_t>(MapConfigReadInt(tokens));
        data.visibility[layer] = static_cast<uint8_t>(MapConfigReadInt(tokens));
        const int reference = MapConfigReadInt(tokens);
        if (i >= mainLayers) {
            record.dbReference = poiIndex;
        } else {
            record.dbReference = reference >= 0 ? DbReference(reference) : previousReference;
        }
        previousReference = record.dbReference;
        record.mapNumber = mapNumber;
        const size_t stemLength = std::strlen(stem);
        if (!OpenLayerFile(stem, stemLength, kLayExtension, data.LayerFile(layer, CMapData::kLayerFile),
                           &record.recordKind) ||
            !OpenLayerFile(stem, stemLength, kCellExtension, data.LayerFile(layer, CMapData::kCellFile)) ||
            !OpenLayerFile(stem, stemLength, kTreeExtension, data.LayerFile(layer, CMapData::kTreeFile))) {
            return 0;
        }
    }
    LoadDrawOrder(data);
    FinishLayers(data);
    return 1;
}

void CMapConfigCommonPlain::FinishLayers(CMapData& data)
{
    for (uint32_t i = 0; i < layerCount; ++i) {
        data.layerRecords[firstLayer + i].semanticType = CEngLayerRecord::kNoType;
        data.layerRecords[firstLayer + i].typeCode = CEngLayerRecord::kNoType;
    }
}

void CMapConfigCommonStyled::FinishLayers(CMapData& data)
{
    CIniFile* settings = GetSettingsIni();
    if (settings == nullptr) {
        return;
    }
    StyleTables tables;
    LoadStyleTables(*settings, tables.colours, tables.marine);
    uint32_t size = 0;
    char* line = MapConfigTextBuffer(size);
    if (line == nullptr) {
        return;
    }
    const uint16_t mainLayers = MainLayers();
    for (uint32_t i = 0; i < mainLayers; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "%u", i);
        settings->GetString("LAYER_TO_RENDER", key, "", line, size);
        CTokenizer tokens(line);
        char colourName[kStyleNameSize];
        char typeName[kStyleNameSize];
        tokens.ReadToken(colourName, sizeof colourName);
        tokens.ReadToken(typeName, sizeof typeName);
        ApplyLayerStyle(data.layerRecords[firstLayer + i], i, colourName, typeName, tables.colours, tables.marine,
                        data);
    }
}
