// The map database's side of the layer cache's cell tables: a cell's table of kind 0, 1 or 2
// is made from the auxiliary pair that the cell's layer registered for the kind (its number in
// the layer record's word for the kind), its part found through the pair's cell index and read
// from the pair's first file. A cell whose part is missing or damaged has no table of that
// kind; the cache does not try it again.
#pragma once

#include "CAuxLayerTables.h"
#include "MapContainerServices.h"
#include "MapDatabaseServices.h"

#include <cstdint>

class CLayerDecoderSlot;

// The layer cache's decoder over one auxiliary table.
class CAuxTableDecoder final : public CLayerDecoder {
public:
    explicit CAuxTableDecoder(int kind) : m_kind(kind) {}
    ~CAuxTableDecoder() override { CAuxTable::Destroy(m_table); }
    CAuxTableDecoder(const CAuxTableDecoder&) = delete;
    CAuxTableDecoder& operator=(const CAuxTableDecoder&) = delete;

    // 1 when the cell's part of the registered pair loaded.
    int Load(const CLayerDecoderInput& input) override;
    uint32_t GetSize() override;

    int Kind() const { return m_kind; }
    CAuxTable* Table() const { return m_table; }
    // The table of a slot the cache handed out; null when it holds none of this make.
    static CAuxTable* TableOf(const CLayerDecoderSlot* slot);

private:
    int m_kind;
    CAuxTable* m_table = nullptr;
};

class CAuxTableFactory final : public IMapDatabaseServices {
public:
    // The header loads go to rest; without it a handed-in header counts as loaded.
    explicit CAuxTableFactory(IMapDatabaseServices* rest = nullptr) : m_rest(rest) {}

    // Null for another kind or when memory runs out.
    CLayerDecoder* CreateDecoder(int kind) override;
    // 0 without a cell or a pair registered for the kind.
    int PrepareDecoderInput(int kind, uintptr_t configuration, CLayerCell* cell, CLayerDecoderInput* input) override;
    int EnsureLoaded(CCellHeaderRecord* header) override;

    // The factory the engine uses unless a test installed its own services.
    static void Install();

private:
    IMapDatabaseServices* m_rest;
};
