// Symbols, styles and colours the layer drawing looks up: one symbol set per engine, with a
// variant per zoom level, per-class overrides and the overlay colour switches, and the
// process-wide map colour table. A new symbol set resets that table, so the skin is handed
// over again after each new engine.
#pragma once

#include "SymbolVariants.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class MapCanvas;
class PerspectiveProjection;
struct MapImage;

// What classification needs of one feature class: its type (1 area, 2 line) and its two names.
struct MapClassDescription {
    int32_t type = 0;
    const char* firstName = nullptr;
    const char* secondName = nullptr;
};

class MapClassSource {
public:
    virtual ~MapClassSource() = default;
    // False when the class cannot be described.
    virtual bool DescribeClass(int32_t index, MapClassDescription* out) = 0;
    virtual bool HasElevation() = 0;
};

class MapSymbolSet {
public:
    enum Table : int32_t { kArea, kLine, kLabel, kShield, kPoint, kPoi, kBrand, kTables };
    static constexpr int32_t kColours = 298;
    static constexpr int32_t kNoClassOverride = -1;
    static constexpr int32_t kNoColourOverride = 298;

    explicit MapSymbolSet(int32_t classCount);
    ~MapSymbolSet();
    MapSymbolSet(const MapSymbolSet&) = delete;
    MapSymbolSet& operator=(const MapSymbolSet&) = delete;

    // The old table goes; on failure the table is left empty (count 0).
    void AllocSymbolTable(int32_t table, int32_t count);
    const SymbolVariants* SetSymbol(int32_t table, int32_t index, const SymbolVariants* symbol);
    int32_t SymbolCount(int32_t table) const;

    const cvnSkin::StyleRecord* GetAreaSymbol(int32_t index) const { return Lookup(kArea, index); }
    const cvnSkin::StyleRecord* GetLineSymbol(int32_t index) const { return Lookup(kLine, index); }
    const cvnSkin::StyleRecord* GetLabelSymbol(int32_t index) const { return Lookup(kLabel, index); }
    const cvnSkin::StyleRecord* GetShieldSymbol(int32_t index) const { return Lookup(kShield, index); }
    const cvnSkin::StyleRecord* GetPointSymbol(int32_t index) const { return Lookup(kPoint, index); }
    const cvnSkin::StyleRecord* GetPoiSymbol(int32_t index) const { return Lookup(kPoi, index); }
    const cvnSkin::StyleRecord* GetBrandSymbol(int32_t index) const { return Lookup(kBrand, index); }
    // The variant of a symbol for a level: entry min(level, count) - 1, none below 0.
    static const cvnSkin::StyleRecord* VariantFor(const SymbolVariants* symbol, int32_t level);

    void SetLevel(int32_t newLevel);
    int32_t GetLevel() const { return level; }
    void SetRedrawRequest(int32_t value) { redrawRequest = value; }
    int32_t GetRedrawRequest() const { return redrawRequest; }

    const SymbolVariants* SetElevationRamp(const SymbolVariants* ramp);
    const SymbolVariants* GetElevationRamp() const { return elevationRamp; }

    void SetClassOverride(int32_t cls, int32_t value);
    void SetColourOverride(int32_t cls, int32_t value);
    void EnableColourOverride(bool on) { colourOverrideOn = on ? 1 : 0; }
    int32_t GetClassOverride(int32_t fallback, int32_t cls) const;
    int32_t GetColourOverride(int32_t fallback, int32_t cls) const;
    int32_t ClassCount() const { return classCount; }

    void SetOverlayFlag(int32_t index, uint8_t value);
    int32_t GetOverlayColour(int32_t type) const;
    int32_t GetOverlayColour2(int32_t type) const;

    // Kinds 0 and 1 classify the feature classes by their names; kinds 2 and 3 set the first
    // or second option byte to (value == 0).
    void ClassifyLayers(int32_t kind, int32_t value, MapClassSource* classes, uint8_t* optionBytes);

    // The process-wide map colour table.
    static void InitColors(const uint16_t* source);
    static uint16_t GetMapColor(int32_t index);
    static bool SetMapColor(int32_t index, uint16_t colour);

    static uint16_t ColourForValues(double first, double second);
    static uint32_t LightColour(MapCanvas* canvas, int32_t code);
    // Table index of a bearing in degrees, any value.
    static int32_t BearingIndex(int32_t bearing);
    static void DrawLightSector(MapCanvas* canvas, const PerspectiveProjection* perspective, int32_t x,
                                int32_t y, int32_t bearing1, int32_t bearing2, uint32_t colour,
                                int32_t style);
    // Two planes of n bits a pixel (1, 2, 4 or 8), rows of ceil(width * n / 8) bytes, into the
    // 16-bit image's pixels. False, drawing nothing, for another depth or planes too short.
    static bool ExpandPattern(MapCanvas* canvas, const uint8_t* dataPlane, size_t dataLength,
                              const uint8_t* maskPlane, size_t maskLength, int32_t bitsPerPixel,
                              MapImage* image);

private:
    const cvnSkin::StyleRecord* Lookup(int32_t table, int32_t index) const;

    int32_t level = 8;
    int32_t redrawRequest = 0;
    std::unique_ptr<const SymbolVariants*[]> symbols[kTables];
    int32_t counts[kTables] = {};
    const SymbolVariants* elevationRamp = nullptr;
    uint8_t classOverrideOn = 0;
    uint8_t colourOverrideOn = 0;
    int32_t classCount = 0;
    std::unique_ptr<int32_t[]> classOverride;
    std::unique_ptr<int32_t[]> colourOverride;
    uint8_t overlayColourOn[8] = {};
    uint8_t overlayColour2On[6] = {};
};
