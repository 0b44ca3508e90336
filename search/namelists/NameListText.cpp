#include "NameListText.h"

#include <cstdint>

namespace {

bool IsUtf8(const CDbCollation* collation) { return collation != nullptr && collation->GetCodePage() == 65001; }

}  // namespace

std::string NameListEncode(const char16_t* text, size_t units, const CDbCollation* collation, size_t outBytes)
{
    const bool utf8 = IsUtf8(collation);
    std::string out;
    for (size_t i = 0; text != nullptr && i < units && text[i] != 0; ++i) {
        uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDFFF) {
            code = '?';   // the map texts have no characters beyond the first plane
            if (text[i] <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                ++i;
            }
        }
        std::string bytes;
        if (utf8) {
            if (code < 0x80) {
                bytes = static_cast<char>(code);
            } else if (code < 0x800) {
                bytes = {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
            } else {
                bytes = {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
                         static_cast<char>(0x80 | (code & 0x3F))};
            }
        } else {
            uint8_t byte = '?';
            if (code < 0x80) {
                byte = static_cast<uint8_t>(code);
            } else if (collation != nullptr) {
                collation->UnicodeToByte(static_cast<uint16_t>(code), &byte);
            }
            bytes = static_cast<char>(byte);
        }
        if (out.size() + bytes.size() + 1 > outBytes) {
            break;
        }
        out += bytes;
    }
    return out;
}

std::u16string NameListDecode(const char* text, const CDbCollation* collation)
{
    const bool utf8 = IsUtf8(collation);
    std::u16string out;
    const auto* p = reinterpret_cast<const uint8_t*>(text != nullptr ? text : "");
    while (*p != 0) {
        uint32_t code = *p++;
        if (utf8 && code >= 0xC0) {
            const int more = code >= 0xE0 ? 2 : 1;
            code &= more == 2 ? 0x0F : 0x1F;
            for (int i = 0; i < more && *p != 0; ++i) {
                code = code << 6 | (*p++ & 0x3F);
            }
        } else if (!utf8 && code >= 0x80 && collation != nullptr) {
            code = collation->ByteToUnicode(static_cast<uint8_t>(code));
        }
        out.push_back(static_cast<char16_t>(code));
    }
    return out;
}
