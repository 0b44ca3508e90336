// Point records (kind 11) as the decoders of the kinds lay them out, and the decoder of point
// records with texts (kind 16) built on them. The point levels themselves (CRecordDecoder
// initialised as kind 11) come from the decoders of the kinds through IRecordDecoderKinds.
#pragma once

#include "CRecordDecoder.h"

#include <cstdint>

struct CPointRecordDecoder : CRecordDecoder {
    GeoMapPoint point;
    int32_t identifier;
    uint8_t typeBytes[2];
};

// Area (kind 12) and line (kind 13) records as the decoders of the kinds lay them out: the
// feature identifier, the type byte and the points in map units (owned by the decoder).
struct CShapeRecordDecoder : CRecordDecoder {
    int32_t identifier;
    uint8_t typeByte;
    GeoMapPoint* points;
    uint16_t pointCount;
};

// What the map database takes from the decoders of the record kinds (11-13, 15, 17-24).
class IRecordDecoderKinds {
public:
    virtual ~IRecordDecoderKinds() = default;
    // A new decoder of the kind, or null.
    virtual CRecordDecoder* Create(int kind) = 0;
    // Initialises a point decoder as kind 11 with capacity levels: the base (Reset), the point
    // level at slot 1 (its parse sets the point from the box's minimum corner), the kind's
    // parse at slot 2. 1, or 0 with nothing held.
    virtual int Rewind(CPointRecordDecoder* decoder, uint16_t capacity) = 0;
};

// Null clears; the kinds must outlive every decoder they made.
void EngSetRecordDecoderKinds(IRecordDecoderKinds* kinds);
IRecordDecoderKinds* EngGetRecordDecoderKinds();

struct CTextRecordDecoder : CPointRecordDecoder {
    static constexpr uint8_t kKind = 16;
    static constexpr uint16_t kLevels = 3;

    // From the pool, initialised as kind 11 and turned into kind 16; null when memory runs out
    // or no point level is installed.
    static CTextRecordDecoder* Create();
    static void Parse(CRecordDecoder* decoder);
    // Frees the text and the part array (reset and destroy slot 1).
    static void Release(CRecordDecoder* decoder);

    // The text of part i (0 the first), null past the parts.
    const char* Part(uint32_t i) const;
    uint32_t PartCount() const { return text != nullptr ? partCount + 1 : 0; }

    uint16_t nameIndex;
    uint32_t trailingValue;
    char* text;            // NUL-terminated parts, tabs replaced by NUL
    char** parts;          // the parts after the first, in text order
    uint32_t partCount;    // number of tabs
};
