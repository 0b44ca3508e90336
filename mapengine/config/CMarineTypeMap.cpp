// Marine object types: names, the per-map code and layer tables, session copies, the six
// handlers' payload decoders, depth texts and the engine-wide display settings.
#include "CMarineTypeMap.h"

#include "CEngLayerRecord.h"
#include "CSemanticTypeTable.h"
#include "CTokenizer.h"
#include "EngMemory.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

namespace {

constexpr const char* kTypeNames[kMarineTypeCount] = {"DEPTH_SPT", "DEPTH_LINE",   "DEPTH_PGON",
                                                      "ANNOT",     "LIGHT_SECTOR", "ISO_STATIC"};

// The semantic types that select a marine type, in the order they are compared.
struct SemanticMarineType {
    const char* name;
    int table;
    uint8_t type;
};
constexpr SemanticMarineType kSemanticTypes[] = {
    {"MSOUNDING_POINT", 0, kMarineDepthSpot}, {"MANNOT_POINT", 0, kMarineAnnotation},
    {"MDEPTH_LINE", 1, kMarineDepthLine},     {"MDEPTH_AREA", 2, kMarineDepthArea},
    {"LIGHTSEC", 0, kMarineLightSector},      {"TOPO_THICK", 1, kMarineIsoStatic},
    {"TOPO_THIN", 1, kMarineIsoStatic},
};

constexpr uint32_t kMaxTypeName = 49;
constexpr double kUnknownDepth = 214748364.6;
constexpr size_t kUnitTextSize = 11;   // at most 10 characters
constexpr uint8_t kRepeatItem = 0xFF;
constexpr uint32_t kItemBytes = 5;

std::mutex g_settingsLock;
MarineDepthSettings g_settings;
std::atomic<IMarineDepthServices*> g_services{nullptr};

uint16_t Big16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

int32_t Big32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                                static_cast<uint32_t>(p[2]) << 8 | p[3]);
}

int KindRow(uint32_t kind)
{
    const uint32_t low = kind & 0xFF;
    return low >= 11 && low <= 13 ? static_cast<int>(low - 11) : -1;
}

void Copy(char* out, size_t size, const char* text)
{
    if (out != nullptr && size != 0) {
        std::snprintf(out, size, "%s", text);
    }
}

double InUnits(double value, char (&unit)[kUnitTextSize])
{
    const MarineDepthUnit depthUnit;
    if (IMarineDepthServices* services = g_services.load(std::memory_order_acquire)) {
        unit[0] = '\0';
        return services->FormatUnit(value, depthUnit, unit, sizeof unit);
    }
    Copy(unit, sizeof unit, "m");
    return value;
}

}  // namespace

// ---- Settings ------------------------------------------------------------------------------

MarineDepthSettings MarineGetDepthSettings()
{
    std::lock_guard<std::mutex> hold(g_settingsLock);
    return g_settings;
}

void MarineSetDepthSettings(const MarineDepthSettings& settings)
{
    std::lock_guard<std::mutex> hold(g_settingsLock);
    g_settings = settings;
}

int32_t MarineSetContourTest2(int32_t value)
{
    std::lock_guard<std::mutex> hold(g_settingsLock);
    return std::exchange(g_settings.useContourTest2, value);
}

int32_t MarineSetAreaClass2(int32_t value)
{
    std::lock_guard<std::mutex> hold(g_settingsLock);
    return std::exchange(g_settings.useAreaClass2, value);
}

void MarineSetDepthServices(IMarineDepthServices* services)
{
    g_services.store(services, std::memory_order_release);
}

IMarineDepthServices* MarineGetDepthServices()
{
    return g_services.load(std::memory_order_acquire);
}

// ---- Names and handlers ----------------------------------------------------------------------

const char* MarineObjectTypeName(const CMarineHandler& handler)
{
    return handler.type < kMarineTypeCount ? kTypeNames[handler.type] : nullptr;
}

uint8_t MarineObjectTypeFromName(const char* name)
{
    for (uint8_t i = 0; name != nullptr && i < kMarineTypeCount; ++i) {
        if (std::strcmp(kTypeNames[i], name) == 0) {
            return i;
        }
    }
    return kMarineNone;
}

CMarineHandler* CreateMarineHandler(uint8_t type)
{
    CMarineHandler* handler = nullptr;
    switch (type) {
    case kMarineDepthSpot: handler = new (std::nothrow) CDepthSpotHandler; break;
    case kMarineDepthLine: handler = new (std::nothrow) CDepthLineHandler; break;
    case kMarineDepthArea: handler = new (std::nothrow) CDepthAreaHandler; break;
    case kMarineAnnotation: handler = new (std::nothrow) CAnnotationHandler; break;
    case kMarineLightSector: handler = new (std::nothrow) CLightSectorHandler; break;
    case kMarineIsoStatic: handler = new (std::nothrow) CIsoStaticHandler; break;
    default: return nullptr;
    }
    if (handler != nullptr) {
        handler->type = type;
    }
    return handler;
}

int CDepthSpotHandler::Decode(const MarineRecord& record)
{
    if (MarineGetDepthSettings().showDepthSpots == 0) {
        return 0;
    }
    if (record.length != 2 || record.payload == nullptr) {
        selectable = hasText = 0;
        return 0;
    }
    const uint16_t value = Big16(record.payload);
    // Low 14 bits a two's-complement number, the top two bits its scale.
    const int32_t number = static_cast<int32_t>(value & 0x3FFF) - ((value & 0x2000) != 0 ? 0x4000 : 0);
    constexpr double kDivisors[4] = {10.0, 1.0, 0.1, 0.01};
    depth = number / kDivisors[value >> 14];
    selectable = hasText = 1;
    return 1;
}

int CDepthLineHandler::Decode(const MarineRecord& record)
{
    if (record.length != 4 || record.payload == nullptr) {
        return 0;
    }
    depth = Big32(record.payload) * 0.1;
    int visible = 1;
    if (type != kMarineIsoStatic) {
        const MarineDepthSettings settings = MarineGetDepthSettings();
        if (IMarineDepthServices* services = g_services.load(std::memory_order_acquire)) {
            visible = services->ContourVisible(settings, depth, settings.useContourTest2 != 0);
        }
    }
    drawn = selectable = hasText = visible;
    return 1;
}

int CDepthAreaHandler::Decode(const MarineRecord& record)
{
    selectable = 0;
    if (record.length != 8 || record.payload == nullptr) {
        return 0;
    }
    shallow = Big32(record.payload) * 0.1;
    deep = Big32(record.payload + 4) * 0.1;
    const MarineDepthSettings settings = MarineGetDepthSettings();
    int drawnArea = 1;
    areaClass = 0;
    if (IMarineDepthServices* services = g_services.load(std::memory_order_acquire)) {
        drawnArea = services->ClassifyArea(settings, shallow, deep, settings.useAreaClass2 != 0, areaClass);
    }
    drawn = hasText = hasFill = drawnArea != 0 ? 1 : 0;
    return 1;
}

int CLightSectorHandler::Decode(const MarineRecord& record)
{
    if (MarineGetDepthSettings().showLightSectors == 0) {
        return 0;
    }
    if (record.kind != 11 || context == nullptr || !context->IsComplete() || record.length != 5 ||
        record.payload == nullptr) {
        x = y = 0;
        code = 0;
        first = second = 0;
        return 0;
    }
    x = record.x;
    y = record.y;
    code = record.payload[0];
    first = static_cast<int16_t>(Big16(record.payload + 1));
    second = static_cast<int16_t>(Big16(record.payload + 3));
    return 1;
}

int CAnnotationHandler::Decode(const MarineRecord& record)
{
    if (MarineGetDepthSettings().showAnnotations == 0) {
        return 0;
    }
    drawn = selectable = hasText = hasSymbol = 0;
    if (record.itemListMode != 1 || record.kind != 11 || context == nullptr || !context->IsComplete()) {
        return 0;
    }
    header[0] = record.header[0];
    header[1] = record.header[1];
    firstIndex = record.firstIndex;
    lastIndex = record.lastIndex;
    const int32_t count = static_cast<int32_t>(lastIndex) - static_cast<int32_t>(firstIndex) + 1;
    if (count < 1 || count > static_cast<int32_t>(kMaxItems) || record.typeInfo == -1) {
        return 0;
    }
    x = record.x;
    y = record.y;
    typeInfo = record.typeInfo;
    itemCount = 0;
    uint32_t at = 0;
    while (itemCount < static_cast<uint32_t>(count) && at < record.length && record.payload != nullptr) {
        const uint8_t* p = record.payload + at;
        if (p[0] == kRepeatItem) {
            if (itemCount == 0) {
                return 0;
            }
            items[itemCount] = items[itemCount - 1];
            ++itemCount;
            ++at;
            continue;
        }
        if (record.length - at < kItemBytes) {
            break;
        }
        const uint16_t word = Big16(p + 1);
        items[itemCount++] = Item{(p[0] & 0x80) != 0,
                                  (p[0] & 0x08) != 0,
                                  (word & 0x200) != 0,
                                  static_cast<uint16_t>(word & 0x1FF),
                                  static_cast<int8_t>(p[3]),
                                  static_cast<int8_t>(p[4]),
                                  static_cast<uint8_t>((p[0] >> 5) & 0x3),
                                  static_cast<uint8_t>(p[0] & 0x7)};
        at += kItemBytes;
    }
    if (itemCount != static_cast<uint32_t>(count)) {
        return 0;
    }
    drawn = hasSymbol = 1;
    return 1;
}

// ---- Depth texts ---------------------------------------------------------------------------

void FormatDepthNumber(char* out, size_t size, double value, bool unknown)
{
    if (out == nullptr || size == 0) {
        return;
    }
    if (unknown) {
        Copy(out, size, "unknown");
        return;
    }
    // Values beyond the integer range are written whole without the conversion.
    constexpr double kLimit = static_cast<double>(std::numeric_limits<int32_t>::max());
    const double shifted = value + 0.5;
    if (!(std::fabs(shifted) < kLimit)) {
        std::snprintf(out, size, "%.0f", std::trunc(shifted));
        return;
    }
    const auto whole = static_cast<int32_t>(shifted);
    if (whole == value || std::fabs(value) > 10.0) {
        std::snprintf(out, size, "%d", whole);
    } else {
        std::snprintf(out, size, "%.1f", value);
    }
}

int FormatDepthText(const CMarineHandler& handler, char* out, size_t size, bool single, bool withUnit)
{
    if (out == nullptr || size == 0) {
        return 0;
    }
    char text[64];
    char unit[kUnitTextSize] = "";
    if (single) {
        const auto* depth = dynamic_cast<const CDepthHandler*>(&handler);
        if (depth == nullptr) {
            return 0;
        }
        FormatDepthNumber(text, sizeof text, InUnits(depth->depth, unit), false);
    } else {
        const auto* area = dynamic_cast<const CDepthAreaHandler*>(&handler);
        if (area == nullptr) {
            return 0;
        }
        char first[24];
        char second[24];
        FormatDepthNumber(first, sizeof first, InUnits(area->shallow, unit), area->shallow >= kUnknownDepth);
        FormatDepthNumber(second, sizeof second, InUnits(area->deep, unit), area->deep >= kUnknownDepth);
        std::snprintf(text, sizeof text, "%s : %s", first, second);
    }
    if (withUnit) {
        const size_t length = std::strlen(text);
        std::snprintf(text + length, sizeof text - length, " %s", unit);
    }
    Copy(out, size, text);
    return 1;
}

int CDepthHandler::FormatValue(char* out, size_t size) const
{
    return FormatDepthText(*this, out, size, true, false);
}

int CDepthHandler::FormatValueWithUnit(char* out, size_t size) const
{
    return FormatDepthText(*this, out, size, true, true);
}

int CDepthAreaHandler::FormatValue(char* out, size_t size) const
{
    return FormatDepthText(*this, out, size, false, false);
}

int CDepthAreaHandler::FormatValueWithUnit(char* out, size_t size) const
{
    return FormatDepthText(*this, out, size, false, true);
}

// ---- The map -------------------------------------------------------------------------------

void* CMarineTypeMap::operator new(size_t size) noexcept
{
    return EngPoolAlloc(size, 1);
}

void CMarineTypeMap::operator delete(void* block) noexcept
{
    EngPoolFree(block);
}

CMarineTypeMap::CMarineTypeMap()
{
    std::memset(m_codes, kNoCode, sizeof m_codes);
}

CMarineTypeMap::~CMarineTypeMap()
{
    Reset();
}

void CMarineTypeMap::Reset()
{
    std::memset(m_codes, kNoCode, sizeof m_codes);
    for (CMarineHandler*& handler : m_handlers) {
        if (OwnsHandlers()) {
            delete handler;
        }
        handler = nullptr;
    }
    EngPoolFree(m_layerTypes);
    m_layerTypes = nullptr;
    m_context = MarineContext{};
    current = nullptr;
    lastMap = 0xFFFF;
    lastLayer = 0;
    lastCell = -1;
    lastRecord = -1;
    m_modified = 0;
}

uint8_t CMarineTypeMap::EnsureHandler(const char* name)
{
    const uint8_t type = MarineObjectTypeFromName(name);
    if (type == kMarineNone || m_handlers[type] != nullptr) {
        return type;
    }
    // A shallow copy shares the source's handlers and adds none of its own.
    if (!OwnsHandlers()) {
        return type;
    }
    if ((m_handlers[type] = CreateMarineHandler(type)) != nullptr) {
        m_handlers[type]->context = m_context.IsComplete() ? &m_context : nullptr;
        m_modified = 1;
    }
    return type;
}

void CMarineTypeMap::SetCode(uint8_t kind, uint32_t code, uint8_t type)
{
    const int row = KindRow(kind);
    if (row >= 0 && code < kCodes) {
        m_codes[row][code] = type;
    }
}

uint8_t CMarineTypeMap::GetCode(uint8_t kind, uint32_t code) const
{
    const int row = KindRow(kind);
    return row >= 0 && code < kCodes ? m_codes[row][code] : kNoCode;
}

CMarineHandler* CMarineTypeMap::GetHandler(uint8_t type) const
{
    return type < kMarineTypeCount ? m_handlers[type] : nullptr;
}

void CMarineTypeMap::AddCode(uint8_t kind, uint32_t code, const char* name)
{
    const uint8_t type = EnsureHandler(name);
    if (type != kMarineNone) {
        SetCode(kind, code, type);
    }
}

void CMarineTypeMap::ParseLine(const char* text)
{
    if (text == nullptr) {
        return;
    }
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    if (*text++ != '!') {
        return;
    }
    char name[kMaxTypeName + 1];
    size_t length = 0;
    while (*text != '\0' && *text != '!') {
        if (length < kMaxTypeName) {
            name[length++] = *text;
        }
        ++text;
    }
    name[length] = '\0';
    if (*text == '!') {
        ++text;
    }
    const uint8_t type = EnsureHandler(name);
    if (type == kMarineNone || m_handlers[type] == nullptr) {
        return;
    }
    // A copy to cut into tokens; values are read whole, so the line is bounded by its reader.
    const size_t rest = std::strlen(text);
    auto* copy = static_cast<char*>(EngAlloc(rest + 1));
    if (copy == nullptr) {
        return;
    }
    std::memcpy(copy, text, rest + 1);
    CTokenizer tokens(copy);
    uint32_t count = 0;
    tokens.ReadUInt(count);
    for (uint32_t i = 0; i < count && *tokens.SkipBlanks().current != '\0'; ++i) {
        uint32_t kind = 0;
        uint32_t code = 0;
        tokens.ReadUInt(kind);
        tokens.ReadUInt(code);
        if (KindRow(kind) >= 0 && (code & 0xFFFF) < kCodes) {
            SetCode(static_cast<uint8_t>(kind & 0xFF), code & 0xFFFF, type);
        }
    }
    EngFree(copy);
}

void CMarineTypeMap::BindFeatureTypes(const CEngLayerRecord* layers, uint16_t count, const void* classes,
                                      uint16_t classCount, const CSemanticTypeTable* types)
{
    m_context = MarineContext{layers, count, classes, classCount};
    m_types = types;
    EngPoolFree(m_layerTypes);
    m_layerTypes = count != 0 ? static_cast<int16_t*>(EngPoolAlloc(sizeof(int16_t) * count, 0)) : nullptr;
    // Only the names the table holds: an absent name would give code 0 and turn every layer
    // of code 0 into its type.
    uint16_t codes[std::size(kSemanticTypes)];
    bool present[std::size(kSemanticTypes)];
    for (size_t k = 0; k < std::size(kSemanticTypes); ++k) {
        int found = 0;
        codes[k] = types != nullptr ? types->Find(kSemanticTypes[k].name, kSemanticTypes[k].table, &found) : 0;
        present[k] = found != 0;
    }
    for (uint32_t i = 0; m_layerTypes != nullptr && i < count; ++i) {
        m_layerTypes[i] = -1;
        const uint16_t code = layers != nullptr ? layers[i].semanticType : CEngLayerRecord::kNoType;
        if (code == CEngLayerRecord::kNoType) {
            continue;
        }
        for (size_t k = 0; k < std::size(kSemanticTypes); ++k) {
            if (present[k] && codes[k] == code) {
                const uint8_t type = EnsureHandler(kTypeNames[kSemanticTypes[k].type]);
                m_layerTypes[i] = type != kMarineNone ? type : int16_t{-1};
                break;
            }
        }
    }
    // Shared handlers stay pointed at their owner's context, which outlives this copy.
    if (OwnsHandlers()) {
        for (CMarineHandler* handler : m_handlers) {
            if (handler != nullptr) {
                handler->context = m_context.IsComplete() ? &m_context : nullptr;
            }
        }
    }
}

int16_t CMarineTypeMap::GetLayerType(uint32_t layer) const
{
    return m_layerTypes != nullptr && layer < m_context.layerCount ? m_layerTypes[layer] : int16_t{-1};
}

CMarineHandler* CMarineTypeMap::FindHandler(uint8_t kind, uint32_t code, uint32_t layer) const
{
    const uint8_t byCode = GetCode(kind, code);
    if (byCode < kMarineTypeCount && m_handlers[byCode] != nullptr) {
        return m_handlers[byCode];
    }
    const int16_t byLayer = GetLayerType(layer);
    return byLayer >= 0 && byLayer < kMarineTypeCount ? m_handlers[byLayer] : nullptr;
}

CMarineTypeMap* CMarineTypeMap::Clone(const CMarineTypeMap* source, bool deep)
{
    if (source == nullptr || !source->m_context.IsComplete()) {
        return nullptr;
    }
    auto* copy = new CMarineTypeMap;
    if (copy == nullptr) {
        return nullptr;
    }
    copy->m_isClone = 1;
    copy->m_ownsHandlers = deep ? 1 : 0;
    copy->m_handlerCount = source->m_handlerCount;
    std::memcpy(copy->m_codes, source->m_codes, sizeof copy->m_codes);
    copy->m_modified = source->m_modified;
    for (int i = 0; i < kMarineTypeCount; ++i) {
        if (source->m_handlers[i] == nullptr) {
            continue;
        }
        copy->m_handlers[i] = deep ? CreateMarineHandler(static_cast<uint8_t>(i)) : source->m_handlers[i];
        if (copy->m_handlers[i] == nullptr) {
            delete copy;
            return nullptr;
        }
    }
    const MarineContext& context = source->m_context;
    copy->BindFeatureTypes(context.layers, context.layerCount, context.classes, context.classCount, source->m_types);
    if (copy->m_layerTypes == nullptr) {
        delete copy;
        return nullptr;
    }
    return copy;
}
