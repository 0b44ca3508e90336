// The symbol set as the map drawing engine drives it. Layer classification needs the map's
// feature classes and the drawer's option bytes; without them kinds 0 to 3 do nothing.
#pragma once

#include "MapSymbolSet.h"
#include "MapViewPort.h"

class EngineSymbolSet : public IMapSymbolSet {
public:
    explicit EngineSymbolSet(int32_t classCount, MapClassSource* classes = nullptr, uint8_t* optionBytes = nullptr)
        : m_symbols(classCount), m_classes(classes), m_optionBytes(optionBytes)
    {
    }

    MapSymbolSet& Symbols() { return m_symbols; }
    const MapSymbolSet& Symbols() const { return m_symbols; }

    int32_t GetLevel() const override { return m_symbols.GetLevel(); }
    void SetLevel(int32_t level) override { m_symbols.SetLevel(level); }
    void SetRedrawRequest(int32_t value) override { m_symbols.SetRedrawRequest(value); }
    void AllocSymbolTable(int32_t table, int32_t count) override { m_symbols.AllocSymbolTable(table, count); }
    const MapSymbol* SetSymbol(int32_t table, int32_t entry, const MapSymbol* symbol) override
    {
        return m_symbols.SetSymbol(table, entry, symbol);
    }
    const ElevationRamp* SetElevationRamp(const ElevationRamp* ramp) override
    {
        return m_symbols.SetElevationRamp(ramp);
    }
    void SetOverlayFlag(int32_t index, uint8_t value) override { m_symbols.SetOverlayFlag(index, value); }
    void ClassifyLayers(int32_t kind, int32_t value) override
    {
        m_symbols.ClassifyLayers(kind, value, m_classes, m_optionBytes);
    }

private:
    MapSymbolSet m_symbols;
    MapClassSource* m_classes;
    uint8_t* m_optionBytes;
};
