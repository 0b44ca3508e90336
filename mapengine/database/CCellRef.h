// A layer cursor's stand on one loaded cell: it holds the cell, walks its records in order or
// by an end point, tells the current position and lends a decoder loaded with the current
// record.
//
// A record's line runs from (x1, y1) to (x2, y2) of its box when its orientation word, read as
// a signed number, lies in -2^30 .. 2^30 - 1, otherwise from (x2, y1) to (x1, y2). A road link
// (kinds 17 and 18) has its link word, the payload's first 32 bits with the ends' corner code
// in bits 30-31, as orientation word; other records the first 32 bits of the record. Points
// are in the cell's frame, like the box.
#pragma once

#include "CRecordDecoder.h"

#include <cstdint>

class CLayerCell;
struct CCellRecordTable;
struct CLayerData;

class CCellRef {
public:
    CCellRef() = default;
    ~CCellRef() { Close(); }
    CCellRef(const CCellRef&) = delete;
    CCellRef& operator=(const CCellRef&) = delete;

    // Takes a reference on cell (null clears) and clears the selection.
    void SetCell(CLayerCell* cell, CLayerData* layerData);
    // References the source's cell, drops this one's; copies record and index.
    static void Assign(CCellRef* destination, const CCellRef* source);
    // Copies index and target point (not the cell, not the decoder).
    static void Copy(CCellRef* destination, const CCellRef* source);
    // Drops decoder and cell, clears record and index.
    void Close();

    // The cell's record table, or null (no cell, no records).
    const CCellRecordTable* GetRecordTable() const;
    // Each 1 when a record is selected; 0 clears the selection.
    int First();
    int Next();
    int Select(uint32_t index);
    // The first / next record with a line end at (x, y).
    int SeekPoint(int32_t x, int32_t y);
    int NextAtPoint();

    // Map index, layer, cell number and record index; 0 without a cell.
    int GetPosition(CFeaturePos* out) const;
    // The record kind of the cell's layer; 255 without a cell.
    uint8_t GetRecordKind() const;
    // A decoder loaded with the current record, made on first use and kept until the
    // selection moves; null when none can be made or nothing is selected.
    CRecordDecoder* GetDecoder();
    void DropDecoder();

    // A reference on the cell of the layer data that holds the record at pos, the record
    // selected; 0 with out empty when the layer, cell or record is absent.
    static int Make(CCellRef* out, CLayerData* layerData, const CFeaturePos& pos);

    // Bytes of the cell's data from the current record on (0 without one).
    uint32_t Available() const;
    const uint8_t* Record() const { return m_record; }
    uint16_t Index() const { return m_index; }
    CLayerCell* Cell() const { return m_cell; }

private:
    int SelectIndex(uint32_t index);
    bool EndsAtTarget() const;

    const uint8_t* m_record = nullptr;
    CLayerCell* m_cell = nullptr;
    CLayerData* m_layerData = nullptr;
    uint16_t m_index = 0;
    int32_t m_target[2] = {0, 0};
    CRecordDecoder* m_decoder = nullptr;
};
