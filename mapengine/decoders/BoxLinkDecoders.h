// Decoders of box features (kind 15: a rectangle, the record box, with a type, an id, a value
// and a level), road links (kind 17: a straight link between two box corners with node numbers,
// class, link values, optional detail halves naming the neighbouring cells, an attribute tail
// and trailing bytes) and links with sub-records (kind 18: n sub-records, n - 1 inner points
// and a tail). The box stacks on the point level, the links on the two-point level.
//
// The links are the map database's arcs and chains: a parse also fills the arc or chain
// layout from the fields read (FillArcValues, FillChainValues). What the layouts name and the
// records do not store keeps the value that says so: no arm (255), zero masks and lengths,
// an unknown cost, end codes flagged absent and, for chains, no direction forbidden.
#pragma once

#include "CRoadRecordDecoders.h"
#include "DecodeContext.h"
#include "PackedCodes.h"
#include "PointLayers.h"

#include <cstdint>

struct CBoxRecordDecoder : CPointRecordDecoder {
    static constexpr uint8_t kKind = 15;
    static constexpr uint16_t kLevels = 3;

    uint8_t boxType;
    int32_t boxId;
    uint16_t boxValue;
    int16_t level;
};

// One half of a link's detail block: the link as seen from a neighbouring cell.
struct CLinkDetailHalf {
    uint8_t valid;
    uint32_t otherCell;   // the record's own cell when the value's bit 30 was set
    uint16_t word;
    uint32_t value;       // 30 bits; the first of two halves keeps bit 31
    uint32_t valueCopy;
    uint32_t zero;
};

struct CLinkRecordDecoder : CTwoPointLevel<CArcRecordDecoder> {
    static constexpr uint8_t kKind = 17;
    static constexpr uint16_t kLevels = 2;
    static constexpr uint32_t kTrailingBytes = 5;

    uint8_t classCode;        // 3 bits
    uint16_t secondNode;      // 13 bits
    uint16_t firstNode;
    uint8_t linkValue;        // 2 bits
    uint8_t extraPresent;
    uint8_t selector;         // extended form: 1 long tail, 0 short
    uint32_t longValue;
    uint16_t shortValue;
    CLinkDetailHalf halves[2];
    CLinkTail tail;
    uint8_t extraByte;
    uint8_t trailing[kTrailingBytes];
    uint8_t trailingPresent[kTrailingBytes];
    CDecodeContext* context;
};

struct CLinkSubRecord {
    uint32_t value;
    uint16_t words[4];
};

// The chain's inner points (subRecordCount - 1, absolute map units) and its entries (one per
// sub-record) are the chain layout's arrays.
struct CMultiLinkRecordDecoder : CTwoPointLevel<CChainRecordDecoder> {
    static constexpr uint8_t kKind = 18;
    static constexpr uint16_t kLevels = 2;

    // Null after a failed allocation, the counts kept: readers treat null as empty.
    CLinkSubRecord* subRecords;
    uint16_t subRecordCount;
    CLinkTail tail;
    CDecodeContext* context;
};

// The arc a parsed link is: ends, nodes, the feature's record number and value (the 32-bit and
// 16-bit link values), one-way code (the 2-bit link value), the links to the arcs it continues
// in (detail halves), the route bytes (trailing bytes), the flag byte (extra byte), the level
// in its bits 0-2 and the attribute fields that the route bytes and flag byte give through the
// route attribute layout of the arc's map (current routing configuration). A failed parse
// leaves the empty arc.
void FillArcValues(CLinkRecordDecoder* decoder);
// The chain a parsed multi-link is: its ends, and one entry per sub-record (record number, then
// the value, the feature word and the two node words); both ways open and the cost unknown, as
// the record stores neither.
void FillChainValues(CMultiLinkRecordDecoder* decoder);

int InitBox(CBoxRecordDecoder* decoder, uint16_t depth);
int InitLink(CLinkRecordDecoder* decoder, uint16_t depth);
int InitMultiLink(CMultiLinkRecordDecoder* decoder, uint16_t depth);
// From the pool; null when memory runs out.
CBoxRecordDecoder* CreateBoxDecoder();
CLinkRecordDecoder* CreateLinkDecoder();
CMultiLinkRecordDecoder* CreateMultiLinkDecoder();

uint16_t GetBoxValue(const CBoxRecordDecoder* decoder);
uint8_t GetBoxType(const CBoxRecordDecoder* decoder);
