// Marine object types of a map: soundings, depth contours and areas, annotations, light sectors
// and isolines. The per-map CMarineTypeMap ties feature codes (per record kind) and layers to
// a type and holds one handler per type, which decodes a record's attribute payload into
// values and formats depths as text.
//
// The configuration fills a map during the engine start-up and binds it to the engine's layer
// records; each session then works on its own copy (Clone). Handlers keep the values of the
// record decoded last, so one map and its handlers serve one thread at a time. The display
// settings are engine-wide and may be replaced from any thread.
#pragma once

#include "CMarineTypeTable.h"

#include <cstddef>
#include <cstdint>

class CSemanticTypeTable;
struct CEngLayerRecord;

enum MarineType : uint8_t {
    kMarineDepthSpot = 0,
    kMarineDepthLine = 1,
    kMarineDepthArea = 2,
    kMarineAnnotation = 3,
    kMarineLightSector = 4,
    kMarineIsoStatic = 5,
    kMarineTypeCount = 6,
    kMarineNone = 255,
};

// The engine-wide marine display settings; the depth tests read the values before the flags.
struct MarineDepthSettings {
    int32_t value0 = 0;
    int32_t value1 = 1;
    double depth0 = 0.0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    double depth1 = 20.0;
    double depth2 = 0.0;
    double depth3 = 10.0;
    double depth4 = 20.0;
    double depth5 = 10.0;
    int32_t value4 = 0;
    int32_t showDepthSpots = 1;
    int32_t value5 = 1;
    int32_t showAnnotations = 1;
    int32_t showLightSectors = 1;
    int32_t useContourTest2 = 1;
    int32_t useAreaClass2 = 1;
    int32_t value6 = 0;
};

MarineDepthSettings MarineGetDepthSettings();
void MarineSetDepthSettings(const MarineDepthSettings& settings);
// Each returns the previous value.
int32_t MarineSetContourTest2(int32_t value);
int32_t MarineSetAreaClass2(int32_t value);

// What the unit formatter is given for every depth text.
struct MarineDepthUnit {
    int32_t words[3] = {0, 2, 0};
};

// The depth tests of the address database and the map service's unit formatter. Without them
// contours are drawn, areas are of class 0, and depths stay in metres ("m").
class IMarineDepthServices {
public:
    virtual ~IMarineDepthServices() = default;
    // 1 to draw a contour of that depth.
    virtual int ContourVisible(const MarineDepthSettings& settings, double depth, bool second) = 0;
    // 1 when the area is drawn; its class (0, 1 or 2) into areaClass.
    virtual int ClassifyArea(const MarineDepthSettings& settings, double shallow, double deep, bool second,
                             int16_t& areaClass) = 0;
    // The value in display units and its unit text (cut to size).
    virtual double FormatUnit(double value, const MarineDepthUnit& unit, char* text, size_t size) = 0;
};

// Null uninstalls; the services must outlive their installation.
void MarineSetDepthServices(IMarineDepthServices* services);
IMarineDepthServices* MarineGetDepthServices();

// What a record decoder exposes of a record to the handlers.
struct MarineRecord {
    uint8_t kind = 0;                 // 11 point, 12 area, 13 line
    const uint8_t* payload = nullptr; // the attribute payload, big-endian values
    uint32_t length = 0;
    int32_t x = 0, y = 0;             // point position
    uint8_t itemListMode = 0;
    uint8_t header[2] = {0, 0};       // the two header bytes of an item list
    uint8_t firstIndex = 0;
    uint8_t lastIndex = 0;
    int32_t typeInfo = -1;            // -1: none
};

// The engine's layers and classes that a map is bound to; all four are set once bound.
struct MarineContext {
    const CEngLayerRecord* layers = nullptr;
    uint16_t layerCount = 0;
    const void* classes = nullptr;
    uint16_t classCount = 0;
    bool IsComplete() const { return layers != nullptr && layerCount != 0 && classes != nullptr && classCount != 0; }
};

class CMarineHandler {
public:
    virtual ~CMarineHandler() = default;
    // 1 when the record was decoded as this type's object.
    virtual int Decode(const MarineRecord& /*record*/) { return 0; }
    virtual int HasItems() const { return 0; }
    // The value without and with its unit, cut to size; 0 when the type has no value text.
    virtual int FormatValue(char* /*out*/, size_t /*size*/) const { return 0; }
    virtual int FormatValueWithUnit(char* /*out*/, size_t /*size*/) const { return 0; }

    uint8_t type = kMarineNone;
    const MarineContext* context = nullptr;
    int32_t drawn = 1;
    int32_t selectable = 0;
    int32_t hasText = 0;
    int32_t hasSymbol = 0;
};

// Depth spots, depth lines and isolines: one depth.
class CDepthHandler : public CMarineHandler {
public:
    int FormatValue(char* out, size_t size) const override;
    int FormatValueWithUnit(char* out, size_t size) const override;
    double depth = -1.0;
    double second = -1.0;
    int32_t hasFill = 0;
};

class CDepthSpotHandler final : public CDepthHandler {
public:
    int Decode(const MarineRecord& record) override;
};

class CDepthLineHandler : public CDepthHandler {
public:
    int Decode(const MarineRecord& record) override;
};

class CIsoStaticHandler final : public CDepthLineHandler {};

class CDepthAreaHandler final : public CMarineHandler {
public:
    int Decode(const MarineRecord& record) override;
    int FormatValue(char* out, size_t size) const override;
    int FormatValueWithUnit(char* out, size_t size) const override;
    double shallow = -1.0;
    double deep = -1.0;
    int16_t areaClass = -1;
    int32_t hasFill = 0;
};

class CAnnotationHandler final : public CMarineHandler {
public:
    static constexpr uint32_t kMaxItems = 50;
    struct Item {
        bool flagA, flagB, flagC;
        uint16_t number;   // 9 bits
        int8_t first, second;
        uint8_t value2;    // 2 bits
        uint8_t value3;    // 3 bits
    };
    int Decode(const MarineRecord& record) override;
    int HasItems() const override { return 1; }

    Item items[kMaxItems] = {};
    uint32_t itemCount = 0;
    uint8_t firstIndex = 0, lastIndex = 0;
    uint8_t header[2] = {0, 0};
    int32_t x = 0, y = 0;
    int32_t typeInfo = -1;
};

class CLightSectorHandler final : public CMarineHandler {
public:
    int Decode(const MarineRecord& record) override;
    double values[3] = {0.01, 40.0, 4.0};
    uint8_t code = 0;
    int16_t first = 0, second = 0;
    int32_t x = 0, y = 0;
};

// The type's name; null for a type above 5.
const char* MarineObjectTypeName(const CMarineHandler& handler);
// 0-5, or kMarineNone.
uint8_t MarineObjectTypeFromName(const char* name);
// A new handler of type 0-5; null otherwise or when memory runs out.
CMarineHandler* CreateMarineHandler(uint8_t type);

// "unknown", or the value whole ("%d" of the value + 0.5 cut toward zero) when that equals it
// or it exceeds 10 in size, else with one decimal.
void FormatDepthNumber(char* out, size_t size, double value, bool unknown);
// A depth handler's value (single) or a depth area's range "first : second", through the unit
// formatter, with " unit" when asked; cut to size.
int FormatDepthText(const CMarineHandler& handler, char* out, size_t size, bool single, bool withUnit);

class CMarineTypeMap final : public CMarineTypeTable {
public:
    static constexpr uint32_t kCodes = 1000;
    static constexpr int kKinds = 3;   // record kinds 11, 12, 13
    static constexpr uint8_t kNoCode = 0xFF;

    CMarineTypeMap();
    ~CMarineTypeMap() override;
    CMarineTypeMap(const CMarineTypeMap&) = delete;
    CMarineTypeMap& operator=(const CMarineTypeMap&) = delete;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Codes back to none; the owned handlers deleted; unbound; not modified.
    void Reset();
    // One "GA_INFO" line: "!name! count kind code ...".
    void ParseLine(const char* text);
    // The named type for a kind and code, its handler made; unknown names are ignored.
    void AddCode(uint8_t kind, uint32_t code, const char* name);
    // The type of a name, its handler made when missing; kMarineNone for an unknown name.
    uint8_t EnsureHandler(const char* name);
    void SetCode(uint8_t kind, uint32_t code, uint8_t type);
    uint8_t GetCode(uint8_t kind, uint32_t code) const;
    CMarineHandler* GetHandler(uint8_t type) const;
    // Keeps the context and gives each layer the type its semantic code selects (types of the
    // semantic names the table holds), then points the owned handlers at the context.
    void BindFeatureTypes(const CEngLayerRecord* layers, uint16_t count, const void* classes, uint16_t classCount,
                          const CSemanticTypeTable* types);
    // The layer's type, -1 for none or beyond the layers.
    int16_t GetLayerType(uint32_t layer) const;
    // The handler of a record: by its kind and class code, else by its layer; null for none.
    CMarineHandler* FindHandler(uint8_t kind, uint32_t code, uint32_t layer) const;
    // A copy for a session: handlers shared, or (deep) its own; null when the source is missing,
    // unbound or memory runs out.
    static CMarineTypeMap* Clone(const CMarineTypeMap* source, bool deep);

    // A session's copy: deep when the layer mode asks for one.
    CMarineTypeTable* Copy(int layerMode) override { return Clone(this, layerMode != 0); }
    void Destroy() override { delete this; }

    bool IsModified() const { return m_modified != 0; }
    bool IsClone() const { return m_isClone != 0; }
    const MarineContext& Context() const { return m_context; }

    // The record looked up last, for the map service to skip a repeated decode.
    uint16_t lastMap = 0xFFFF;
    int16_t lastLayer = 0;
    int32_t lastCell = -1;
    int16_t lastRecord = -1;
    CMarineHandler* current = nullptr;

private:
    bool OwnsHandlers() const { return m_isClone == 0 || m_ownsHandlers != 0; }

    CMarineHandler* m_handlers[kMarineTypeCount] = {};
    int32_t m_handlerCount = kMarineTypeCount;
    int16_t* m_layerTypes = nullptr;   // engine pool
    uint8_t m_codes[kKinds][kCodes];
    MarineContext m_context;
    const CSemanticTypeTable* m_types = nullptr;
    int32_t m_isClone = 0;
    int32_t m_ownsHandlers = 0;
    int32_t m_modified = 0;
};
