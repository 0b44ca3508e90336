// The byte-level codes that the record kinds share: the feature code behind a marker byte and
// the optional attribute block it flags, the first point of a coordinate stream and the delta
// runs after it, the box-corner ends of a straight link and the attribute tails of links.
//
// The readers work at a decoder's read position and stay inside its record: the bytes left are
// the record length less the position, never less than 0. A field that does not fit sets the
// decoder's error flag and reads nothing; once the flag is set every reader does nothing.
#pragma once

#include "CRecordDecoder.h"
#include "GeoTypes.h"

#include <cstdint>

constexpr uint32_t kNoFeatureCode = 0xFFFFFFFFu;

// Markers 249 to 254 flag an attribute block; the others carry a plain feature code.
constexpr uint8_t kFirstBlockMarker = 249;
constexpr uint8_t kLastBlockMarker = 254;

struct CAttributeBlock {
    static constexpr uint32_t kTextBytes = 80;
    static constexpr uint32_t kPairNone = 0;
    static constexpr uint32_t kPairOrdinary = 1;
    static constexpr uint32_t kPairExtended = 2;

    uint8_t text[kTextBytes];   // as stored, not terminated
    uint8_t textLength;
    int16_t key;
    uint8_t first;
    uint8_t second;
    uint32_t textPresent;
    uint32_t pairMode;
};

// The attribute block behind marker (mask marker - 247: bit 0 code, bit 1 byte pair, bit 2
// text) in bytesLeft bytes at source. The bytes consumed; never reads past bytesLeft.
uint16_t ReadAttributeBlock(const uint8_t* source, uint32_t bytesLeft, uint8_t marker, CAttributeBlock* block,
                            uint32_t* code, int16_t key);

// The feature code behind marker at the decoder's position, after the geometry: an attribute
// block for markers 249 to 254, else marker << 24 with the 16 or 24 bits that follow; no code
// (kNoFeatureCode) with fewer than 2 bytes left.
void ReadFeatureCode(CRecordDecoder* decoder, uint8_t marker, CAttributeBlock* block, uint32_t* code);

// The first point of a coordinate stream by its 2-bit mode: 0 absolute (8 bytes), 1 and 2 the
// box minimum plus unsigned 16-bit or 8-bit offsets, 3 the box minimum itself.
void ReadFirstPoint(CRecordDecoder* decoder, int mode, GeoMapPoint* out);

// count points, each the previous plus a delta. With escapes allowed a run that starts with two
// zero bytes holds 16-bit deltas, or, with four more zero bytes, absolute points; otherwise
// 8-bit deltas. The caller decides escapes (layer flag bit 0 and a box that is not a point).
void ReadDeltaPoints(CRecordDecoder* decoder, GeoMapPoint previous, uint32_t count, bool escapesAllowed,
                     GeoMapPoint* out);

// The diagonal of the box named by a 2-bit corner code: 0 (min, min) to (max, max), 1 (max, min)
// to (min, max), 2 (min, max) to (max, min), 3 (max, max) to (min, min).
void CornerEnds(const int32_t box[4], int corner, GeoMapPoint* first, GeoMapPoint* last);

// The ends and link id of a straight link: with more than 4 bytes left a 32-bit word gives the
// id (bits 0-29) and the corner code (bits 30-31); with exactly 4 nothing is read. The position
// advances by 4 either way; with fewer than 4 left the word does not fit.
struct CLinkEnds {
    uint32_t linkId = 0;
    uint32_t idAsRead = 0;
    uint32_t detail = 0;
    GeoMapPoint first{};
    GeoMapPoint last{};
};
void ReadLinkEnds(CRecordDecoder* decoder, CLinkEnds* ends);

// The attribute tail of a link: 5 bytes (four 8-bit values, a class byte) or 18 bytes (four
// signed 32-bit values and a 16-bit class word, after them or, class word first, before).
struct CLinkTail {
    static constexpr uint32_t kShortBytes = 5;
    static constexpr uint32_t kLongBytes = 18;

    int32_t values[4] = {};
    uint8_t classCode = 0;
    uint8_t lowValue = 0;
    uint8_t highValue = 0;
    uint8_t shortTail = 0;
};
void ReadShortTail(CRecordDecoder* decoder, CLinkTail* tail);
void ReadLongTail(CRecordDecoder* decoder, CLinkTail* tail, bool classWordFirst);
// plain or a layer without link detail: the bytes left modulo 256 choose, 5-11 short, 18-24
// long, any other count is an error. Otherwise extended picks (0 short, 1 long).
void ChooseTail(CRecordDecoder* decoder, CLinkTail* tail, uint8_t linkDetail, int plain, int extended,
                int classWordFirst);
