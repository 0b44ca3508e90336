#include "UgdsGpxCallbacks.h"

#include "UgdsRecords.h"

#include <cstring>
#include <string>

namespace {
constexpr uint32_t kNoPoint = 0xFFFFFFFFu;
}  // namespace

int FillMediaListPointIds(void*, const void* text, uint32_t length, void* out, uint32_t* outLength,
                          const uint32_t* ids, uint32_t count)
{
    if (text == nullptr || length == 0 || out == nullptr || outLength == nullptr || ids == nullptr || count == 0)
        return 0;
    const QByteArray bytes(static_cast<const char*>(text), static_cast<qsizetype>(length));
    const int encoding = GetTextEncoding(bytes);
    const int form = GpxFormOfText(UGDS_REC_TRACK, bytes);
    if (encoding == 0 || form == 0 || length < 4)
        return 0;
    std::unique_ptr<MediaList> list = ParseMediaList(bytes, 0xFFFFFFFFu);
    if (!list || list->size() != count)
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        MediaRecord& entry = *(*list)[i];
        // All bits set: the store found no point for the medium; it stays open for a later match.
        if (entry.GetValue(0x4).isEmpty() && ids[i] != kNoPoint)
            entry.SetValue(0x4, QString::number(ids[i]));
    }
    const QByteArray result = EncodeMediaListGpx(form, encoding, list.get());
    list.reset();
    if (result.isEmpty() || static_cast<uint64_t>(result.size()) > *outLength)
        return 0;
    std::memcpy(out, result.constData(), static_cast<size_t>(result.size()));
    *outLength = static_cast<uint32_t>(result.size());
    return 1;
}

namespace {

// The text in its own units: bytes, or UTF-16 units (the mark included) after FF FE.
template <class Unit>
std::basic_string<Unit> Units(const void* text, uint32_t length)
{
    std::basic_string<Unit> units(length / sizeof(Unit), Unit(0));
    std::memcpy(units.data(), text, units.size() * sizeof(Unit));
    return units;
}

template <class Unit>
std::basic_string<Unit> Ascii(const char* text)
{
    std::basic_string<Unit> out;
    for (const char* c = text; *c != 0; ++c)
        out += static_cast<Unit>(static_cast<unsigned char>(*c));
    return out;
}

template <class Unit>
std::basic_string<Unit> WithSchemaLocation(const std::basic_string<Unit>& text)
{
    using String = std::basic_string<Unit>;
    const size_t attribute = text.find(Ascii<Unit>("xsi:schemaLocation"));
    if (attribute == String::npos || text.find(Ascii<Unit>(kCvnExtNamespaceText), attribute) != String::npos)
        return text;
    const size_t open = text.find(Unit('"'), attribute);
    const size_t close = open == String::npos ? String::npos : text.find(Unit('"'), open + 1);
    if (close == String::npos)
        return text;
    const std::string location = CvnExtSchemaLocation().toLatin1().toStdString();
    return text.substr(0, close) + Unit(' ') + Ascii<Unit>(location.c_str()) + text.substr(close);
}

bool Store(const void* bytes, size_t size, void* out, uint32_t* outLength)
{
    if (size > *outLength)
        return false;
    std::memcpy(out, bytes, size);
    *outLength = static_cast<uint32_t>(size);
    return true;
}

}  // namespace

int AddCvnSchemaLocation(void*, const void* head, uint32_t length, void* out, uint32_t* outLength)
{
    if (head == nullptr || length == 0 || out == nullptr || outLength == nullptr)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(head);
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        std::u16string text = WithSchemaLocation(Units<char16_t>(head, length));
        std::string raw(text.size() * 2 + (length & 1), '\0');
        for (size_t i = 0; i < text.size(); ++i) {
            raw[2 * i] = static_cast<char>(text[i] & 0xFF);
            raw[2 * i + 1] = static_cast<char>(text[i] >> 8);
        }
        if (length & 1)
            raw.back() = static_cast<char>(bytes[length - 1]);
        return Store(raw.data(), raw.size(), out, outLength) ? 1 : 0;
    }
    const std::string text = WithSchemaLocation(Units<char>(head, length));
    return Store(text.data(), text.size(), out, outLength) ? 1 : 0;
}
