#include "DbWideText.h"

#include "CCharExpansionTable.h"
#include "EngWideFormat.h"

#include <cstring>

namespace {

int Format(int format)
{
    return format < 0 ? GetWideFormat() : format;
}

bool IsHighSurrogate(uint32_t v)
{
    return v >= 0xD800 && v <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t v)
{
    return v >= 0xDC00 && v <= 0xDFFF;
}

// A wide output: characters written and the room left, the terminator kept back.
struct WideOut {
    void* data;
    size_t capacity;
    int format;
    size_t length = 0;

    bool Room(size_t units) const { return capacity > 0 && length + units <= capacity - 1; }
    void Put(uint32_t unit) { EngWideWrite(data, length++, static_cast<uint16_t>(unit), format); }
    // A code point as one unit or a surrogate pair; false when it does not fit.
    bool PutCode(uint32_t code)
    {
        if (code > 0xFFFF) {
            if (!Room(2)) {
                return false;
            }
            code -= 0x10000;
            Put(0xD800 | code >> 10);
            Put(0xDC00 | (code & 0x3FF));
            return true;
        }
        if (!Room(1)) {
            return false;
        }
        Put(code);
        return true;
    }
    void End()
    {
        if (capacity > 0) {
            EngWideWrite(data, length, 0, format);
        }
    }
};

uint16_t ReadUnit(const void* wide, size_t i, bool fromWideFormat, int format)
{
    return fromWideFormat ? EngWideRead(wide, i, format) : static_cast<const char16_t*>(wide)[i];
}

}  // namespace

uint32_t Utf8Decode(const char*& cursor)
{
    const auto* p = reinterpret_cast<const uint8_t*>(cursor);
    const uint32_t c = p[0];
    if (c == 0) {
        return 0;
    }
    size_t length = 1;
    uint32_t value = c;
    if (c >= 0x80 && c < 0xC0) {
        ++cursor;
        return kDbStrayByte;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        value = c & 0x07;
    } else if (c >= 0xE0) {
        length = 3;
        value = c & 0x0F;
    } else if (c >= 0xC0) {
        length = 2;
        value = c & 0x1F;
    }
    for (size_t i = 1; i < length; ++i) {
        if (p[i] == 0) {
            cursor += i;   // cut short: the text ends here
            return 0;
        }
        value = value << 6 | (p[i] & 0x3Fu);
    }
    cursor += length;
    return value;
}

uint32_t Utf8Encode(const void* wide, char*& cursor, bool fromWideFormat, const char* limit, int format)
{
    const int f = Format(format);
    for (size_t i = 0;; ++i) {
        uint32_t v = ReadUnit(wide, i, fromWideFormat, f);
        if (v == 0) {
            return 0;
        }
        size_t units = 1;
        if (IsHighSurrogate(v)) {
            const uint32_t low = ReadUnit(wide, i + 1, fromWideFormat, f);
            if (IsLowSurrogate(low)) {
                v = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
                units = 2;
            }
        }
        uint8_t bytes[4];
        size_t length = 0;
        if (v < 0x80) {
            bytes[length++] = static_cast<uint8_t>(v);
        } else if (v < 0x800) {
            bytes[length++] = static_cast<uint8_t>(0xC0 | v >> 6);
            bytes[length++] = static_cast<uint8_t>(0x80 | (v & 0x3F));
        } else if (v < 0x10000) {
            bytes[length++] = static_cast<uint8_t>(0xE0 | v >> 12);
            bytes[length++] = static_cast<uint8_t>(0x80 | (v >> 6 & 0x3F));
            bytes[length++] = static_cast<uint8_t>(0x80 | (v & 0x3F));
        } else {
            bytes[length++] = static_cast<uint8_t>(0xF0 | v >> 18);
            bytes[length++] = static_cast<uint8_t>(0x80 | (v >> 12 & 0x3F));
            bytes[length++] = static_cast<uint8_t>(0x80 | (v >> 6 & 0x3F));
            bytes[length++] = static_cast<uint8_t>(0x80 | (v & 0x3F));
        }
        if (limit != nullptr && length > static_cast<size_t>(limit - cursor)) {
            return v;
        }
        std::memcpy(cursor, bytes, length);
        cursor += length;
        i += units - 1;
    }
}

size_t NarrowToWide(const CDbCollation& collation, const char* text, size_t maxChars, void* out, size_t capacity,
                    int format)
{
    WideOut o{out, out != nullptr ? capacity : 0, Format(format)};
    const char* p = text != nullptr ? text : "";
    if (collation.IsUtf8()) {
        for (size_t n = 0; n < maxChars; ++n) {
            const uint32_t code = Utf8Decode(p);
            if (code == 0 || !o.PutCode(code)) {
                break;
            }
        }
    } else {
        for (size_t n = 0; n < maxChars && p[n] != '\0' && o.Room(1); ++n) {
            o.Put(collation.ByteToUnicode(static_cast<uint8_t>(p[n])));
        }
    }
    o.End();
    return o.length;
}

size_t NarrowToWideExpanded(const CDbCollation& collation, const char* text, void* out, size_t capacity, bool expand,
                            int format)
{
    const CCharExpansionTable* table = collation.ExpansionTable();
    if (!expand || table == nullptr || collation.IsUtf8()) {
        return NarrowToWide(collation, text, SIZE_MAX, out, capacity, format);
    }
    WideOut o{out, out != nullptr ? capacity : 0, Format(format)};
    const char* p = text != nullptr ? text : "";
    bool full = false;
    while (*p != '\0' && !full) {
        uint8_t bytes[CCharExpansionTable::kMaxExpansion];
        const size_t n = table->ExpandChar(bytes, p);
        if (!o.Room(n)) {
            full = true;   // a character's search form is kept whole or not at all
            break;
        }
        for (size_t i = 0; i < n; ++i) {
            o.Put(collation.ByteToUnicode(bytes[i]));
        }
    }
    o.End();
    return o.length;
}

namespace {

bool WideToBytes(const CDbCollation& collation, const void* wide, size_t maxChars, char* out, size_t outSize,
                 int format)
{
    if (out == nullptr || outSize == 0) {
        return false;
    }
    const int f = Format(format);
    bool complete = true;
    size_t n = 0;
    for (; n < maxChars; ++n) {
        const uint16_t unit = EngWideRead(wide, n, f);
        if (unit == 0) {
            break;
        }
        if (n + 1 >= outSize) {
            complete = false;
            break;
        }
        uint8_t byte = 0;
        if (!collation.UnicodeToByte(unit, &byte)) {
            complete = false;
        }
        out[n] = static_cast<char>(byte);
    }
    out[n] = '\0';
    return complete;
}

bool WideToUtf8(const void* wide, size_t maxBytes, char* out, size_t outSize, int format)
{
    if (out == nullptr || outSize == 0) {
        return false;
    }
    const size_t room = maxBytes < outSize - 1 ? maxBytes : outSize - 1;
    char* cursor = out;
    const uint32_t left = Utf8Encode(wide, cursor, true, out + room, format);
    *cursor = '\0';
    // Cut by the caller's own count is what was asked; cut by the buffer is a loss.
    return left == 0 || room == maxBytes;
}

}  // namespace

bool WideToNarrow(const CDbCollation& collation, const void* wide, char* out, size_t outSize, int format)
{
    if (wide == nullptr) {
        if (out != nullptr && outSize > 0) {
            out[0] = '\0';
        }
        return true;
    }
    return collation.IsUtf8() ? WideToUtf8(wide, SIZE_MAX, out, outSize, format)
                              : WideToBytes(collation, wide, SIZE_MAX, out, outSize, format);
}

bool WideToNarrowN(const CDbCollation& collation, const void* wide, size_t maxChars, char* out, size_t outSize,
                   int format)
{
    if (wide == nullptr) {
        if (out != nullptr && outSize > 0) {
            out[0] = '\0';
        }
        return true;
    }
    return collation.IsUtf8() ? WideToUtf8(wide, maxChars, out, outSize, format)
                              : WideToBytes(collation, wide, maxChars, out, outSize, format);
}

bool ExpandText(const CDbCollation& collation, const char* text, char* out, size_t outSize)
{
    const CCharExpansionTable* table = collation.ExpansionTable();
    if (table == nullptr || out == nullptr || outSize == 0) {
        return false;
    }
    const char* p = text != nullptr ? text : "";
    size_t written = 0;
    while (*p != '\0') {
        uint8_t bytes[CCharExpansionTable::kMaxExpansion];
        const size_t n = table->ExpandChar(bytes, p);
        if (written + n + 1 > outSize) {
            break;
        }
        std::memcpy(out + written, bytes, n);
        written += n;
    }
    out[written] = '\0';
    return true;
}

bool FoldWide(const CDbCollation& collation, void* wide, bool convertSeparators, bool convertHyphen, int format)
{
    if (collation.Mode() >= 3 && collation.ConversionTable() == nullptr) {
        return false;
    }
    if (wide == nullptr) {
        return true;
    }
    const int f = Format(format);
    for (size_t i = 0;; ++i) {
        const uint16_t c = EngWideRead(wide, i, f);
        if (c == 0) {
            return true;
        }
        if ((c == kDbHyphen && !convertHyphen) || (DbIsSeparator(c) && !convertSeparators)) {
            continue;
        }
        uint16_t folded = 0;
        if (collation.IsUtf8()) {
            folded = static_cast<uint16_t>(collation.FoldCode(c));
        } else {
            uint8_t byte = 0;
            if (!collation.UnicodeToByte(c, &byte)) {
                return false;
            }
            folded = collation.ByteToUnicode(static_cast<uint8_t>(collation.FoldCode(byte)));
        }
        EngWideWrite(wide, i, folded, f);
    }
}

bool FoldText(const CDbCollation& collation, char* text, bool convertSeparators, bool convertHyphen, void* wideOut,
              size_t wideCapacity, int format)
{
    if (collation.Mode() >= 3 && collation.ConversionTable() == nullptr) {
        return false;
    }
    if (text == nullptr) {
        return true;
    }
    if (!collation.IsUtf8()) {
        for (char* p = text; *p != '\0'; ++p) {
            *p = static_cast<char>(collation.ConvertByte(static_cast<uint8_t>(*p), convertSeparators, convertHyphen));
            if (*p == '\0') {
                break;   // a separator folded to 0 ends the text
            }
        }
        if (wideOut != nullptr) {
            NarrowToWide(collation, text, SIZE_MAX, wideOut, wideCapacity, format);
        }
        return true;
    }
    if (wideOut != nullptr) {
        WideOut o{wideOut, wideCapacity, Format(format)};
        const char* p = text;
        for (;;) {
            uint32_t code = Utf8Decode(p);
            if (code == 0) {
                break;
            }
            const bool keep = (code == kDbHyphen && !convertHyphen) || (DbIsSeparator(code) && !convertSeparators);
            if (!keep && code <= 0xFFFF) {
                code = collation.FoldCode(code);
            }
            if (!o.PutCode(code)) {
                break;
            }
        }
        o.End();
    }
    text[0] = '\0';
    return true;
}
