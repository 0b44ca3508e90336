#include "PackedCodes.h"

#include <algorithm>
#include <cstring>

namespace {

// Attribute mask bit: the record has a flag byte.
constexpr uint8_t kAttrFlagPresent = 0x02;

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The next n bytes at the position, or null after setting the error flag when they do not fit.
const uint8_t* Take(CRecordDecoder* d, uint32_t n)
{
    if (d->failed || d->record == nullptr || d->Remaining() < n) {
        d->failed = 1;
        return nullptr;
    }
    const uint8_t* p = d->record + d->readOffset;
    d->readOffset = static_cast<uint16_t>(d->readOffset + n);
    return p;
}

// Map units wrap like the stored 32-bit values do.
int32_t Add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

uint16_t ReadAttributeBlock(const uint8_t* source, uint32_t bytesLeft, uint8_t marker, CAttributeBlock* block,
                            uint32_t* code, int16_t key)
{
    block->first = 0;
    block->second = 0;
    block->pairMode = CAttributeBlock::kPairNone;
    block->textPresent = 0;
    block->textLength = 0;
    block->key = key;
    *code = kNoFeatureCode;
    if (marker < 248 || marker > kLastBlockMarker || source == nullptr) {
        return 0;
    }
    const uint32_t mask = static_cast<uint32_t>(marker) - 247;
    uint32_t consumed = 0;
    if (mask & 1) {
        // Five bytes, though the code takes four: a code never ends the record.
        if (bytesLeft < 5) {
            return 0;
        }
        *code = static_cast<uint32_t>(U16(source + 2)) << 16 | U16(source);
        consumed = 4;
    }
    if (mask & 2) {
        if (consumed + 2 > bytesLeft) {
            return static_cast<uint16_t>(consumed);
        }
        const uint8_t a = source[consumed];
        const uint8_t b = source[consumed + 1];
        block->first = a;
        block->second = b;
        block->pairMode = a > b || b >= 128 ? CAttributeBlock::kPairExtended : CAttributeBlock::kPairOrdinary;
        consumed += 2;
    }
    if (mask & 4) {
        const uint32_t length = bytesLeft - consumed;
        if (length == 0 || length > CAttributeBlock::kTextBytes) {
            return static_cast<uint16_t>(consumed);
        }
        std::memcpy(block->text, source + consumed, length);
        block->textPresent = 1;
        block->textLength = static_cast<uint8_t>(length);
        return static_cast<uint16_t>(bytesLeft);
    }
    return static_cast<uint16_t>(consumed);
}

void ReadFeatureCode(CRecordDecoder* d, uint8_t marker, CAttributeBlock* block, uint32_t* code)
{
    *code = kNoFeatureCode;
    if (d->failed || d->record == nullptr) {
        return;
    }
    const uint32_t left = d->Remaining();
    const uint8_t* p = d->record + d->readOffset;
    if (marker >= kFirstBlockMarker && marker <= kLastBlockMarker) {
        const uint16_t used =
            ReadAttributeBlock(p, left, marker, block, code, static_cast<int16_t>(d->key.recordIndex));
        d->readOffset = static_cast<uint16_t>(d->readOffset + used);
        // The record's attributes as its readers take them: an extended pair's second byte is
        // the flag byte (label bit, offset of a value in the text), the text its area.
        if ((block->pairMode & 3) == CAttributeBlock::kPairExtended) {
            d->attributes.mask |= kAttrFlagPresent;
            d->attributes.flags = block->second;
        }
        if (block->textPresent != 0) {
            const size_t n = std::min<size_t>(block->textLength, sizeof d->attributes.area);
            std::memcpy(d->attributes.area, block->text, n);
        }
        return;
    }
    const uint32_t high = static_cast<uint32_t>(marker) << 24;
    if (left >= 4) {
        *code = high | static_cast<uint32_t>(U16(p + 2) & 0xFF) << 16 | U16(p);
        d->readOffset = static_cast<uint16_t>(d->readOffset + 4);
    } else if (left >= 2) {
        *code = high | U16(p);
        d->readOffset = static_cast<uint16_t>(d->readOffset + 2);
    }
}

void ReadFirstPoint(CRecordDecoder* d, int mode, GeoMapPoint* out)
{
    const GeoMapPoint corner{d->box[0], d->box[1]};
    const uint8_t* p = nullptr;
    switch (mode & 3) {
    case 0:
        if ((p = Take(d, 8)) != nullptr) {
            *out = {static_cast<int32_t>(U32(p)), static_cast<int32_t>(U32(p + 4))};
        }
        break;
    case 1:
        if ((p = Take(d, 4)) != nullptr) {
            *out = {Add(corner.x, U16(p)), Add(corner.y, U16(p + 2))};
        }
        break;
    case 2:
        if ((p = Take(d, 2)) != nullptr) {
            *out = {Add(corner.x, p[0]), Add(corner.y, p[1])};
        }
        break;
    default:
        if (!d->failed) {
            *out = corner;
        }
        break;
    }
}

void ReadDeltaPoints(CRecordDecoder* d, GeoMapPoint previous, uint32_t count, bool escapesAllowed, GeoMapPoint* out)
{
    if (d->failed || count == 0 || d->record == nullptr) {
        return;
    }
    enum { Byte, Word, Absolute } form = Byte;
    const uint8_t* p = d->record + d->readOffset;
    const uint32_t left = d->Remaining();
    if (escapesAllowed && left >= 2 && p[0] == 0 && p[1] == 0) {
        d->readOffset = static_cast<uint16_t>(d->readOffset + 2);
        form = Word;
        if (left >= 6 && p[2] == 0 && p[3] == 0 && p[4] == 0 && p[5] == 0) {
            d->readOffset = static_cast<uint16_t>(d->readOffset + 4);
            form = Absolute;
        }
    }
    const uint32_t step = form == Byte ? 2 : form == Word ? 4 : 8;
    if (static_cast<uint64_t>(step) * count > d->Remaining()) {
        d->failed = 1;
        return;
    }
    const uint8_t* q = Take(d, step * count);
    for (uint32_t i = 0; i < count; ++i, q += step) {
        switch (form) {
        case Byte:
            previous = {Add(previous.x, static_cast<int8_t>(q[0])), Add(previous.y, static_cast<int8_t>(q[1]))};
            break;
        case Word:
            previous = {Add(previous.x, static_cast<int16_t>(U16(q))), Add(previous.y, static_cast<int16_t>(U16(q + 2)))};
            break;
        case Absolute:
            previous = {static_cast<int32_t>(U32(q)), static_cast<int32_t>(U32(q + 4))};
            break;
        }
        out[i] = previous;
    }
}

void CornerEnds(const int32_t box[4], int corner, GeoMapPoint* first, GeoMapPoint* last)
{
    const bool maxXFirst = (corner & 3) == 1 || (corner & 3) == 3;
    const bool maxYFirst = (corner & 3) >= 2;
    *first = {maxXFirst ? box[2] : box[0], maxYFirst ? box[3] : box[1]};
    *last = {maxXFirst ? box[0] : box[2], maxYFirst ? box[1] : box[3]};
}

void ReadLinkEnds(CRecordDecoder* d, CLinkEnds* ends)
{
    if (d->failed) {
        return;
    }
    CornerEnds(d->box, 0, &ends->first, &ends->last);
    const uint32_t left = d->Remaining();
    if (left > 4) {
        const uint32_t w = U32(d->record + d->readOffset);
        ends->linkId = w & 0x3FFFFFFFu;
        ends->idAsRead = ends->linkId;
        ends->detail = 0;
        CornerEnds(d->box, static_cast<int>(w >> 30), &ends->first, &ends->last);
    }
    // The word's room is taken whether or not it was read; it must be there.
    Take(d, 4);
}

void ReadShortTail(CRecordDecoder* d, CLinkTail* tail)
{
    const uint8_t* p = Take(d, CLinkTail::kShortBytes);
    if (p == nullptr) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        tail->values[i] = p[i];
    }
    const uint8_t t = p[4];
    tail->classCode = static_cast<uint8_t>(t >> 6);
    tail->lowValue = static_cast<uint8_t>(t & 7);
    tail->highValue = static_cast<uint8_t>(t >> 3 & 7);
}

void ReadLongTail(CRecordDecoder* d, CLinkTail* tail, bool classWordFirst)
{
    const uint8_t* p = Take(d, CLinkTail::kLongBytes);
    if (p == nullptr) {
        return;
    }
    const uint8_t* values = classWordFirst ? p + 2 : p;
    const uint16_t t = U16(classWordFirst ? p : p + 16);
    for (int i = 0; i < 4; ++i) {
        tail->values[i] = static_cast<int32_t>(U32(values + 4 * i));
    }
    tail->classCode = static_cast<uint8_t>(t >> 10 & 3);
    tail->lowValue = static_cast<uint8_t>(t & 0x1F);
    tail->highValue = static_cast<uint8_t>(t >> 5 & 0x1F);
}

void ChooseTail(CRecordDecoder* d, CLinkTail* tail, uint8_t linkDetail, int plain, int extended, int classWordFirst)
{
    if (d->failed) {
        return;
    }
    bool shortTail;
    bool wordFirst = false;
    if (plain != 0 || linkDetail == 0) {
        const uint32_t left = d->Remaining() & 0xFF;
        if (left >= 5 && left <= 11) {
            shortTail = true;
        } else if (left >= 18 && left <= 24) {
            shortTail = false;
        } else {
            d->failed = 1;
            return;
        }
    } else {
        shortTail = extended == 0;
        wordFirst = classWordFirst != 0;
    }
    tail->shortTail = shortTail ? 1 : 0;
    if (shortTail) {
        ReadShortTail(d, tail);
    } else {
        ReadLongTail(d, tail, wordFirst);
    }
}
