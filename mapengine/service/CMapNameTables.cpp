#include "CMapNameTables.h"

#include "CIniFile.h"
#include "CMapConfigList.h"
#include "CMapConfigStartup.h"
#include "CMapEngine.h"
#include "CMapListNode.h"
#include "CMapSession.h"
#include "CStringPairArray.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// UTF-8 to UTF-16; a malformed sequence reads as one U+FFFD for its lead byte.
size_t DecodeUtf8(const char* text, size_t maxChars, char16_t* out, size_t outSize)
{
    if (out == nullptr || outSize == 0)
        return 0;
    size_t n = 0, chars = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    while (*p != 0 && chars < maxChars && n + 1 < outSize) {
        uint32_t c = *p;
        int extra = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xC2 && c <= 0xDF ? 1 : 0;
        if (c >= 0x80 && extra == 0) {
            c = 0xFFFD;
        } else {
            uint32_t value = extra == 0 ? c : c & (0x3Fu >> extra);
            bool ok = true;
            for (int i = 1; i <= extra; ++i) {
                if ((p[i] & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                value = value << 6 | (p[i] & 0x3Fu);
            }
            if (!ok || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
                c = 0xFFFD;
                extra = 0;
            } else {
                c = value;
            }
        }
        p += 1 + extra;
        ++chars;
        if (c >= 0x10000) {
            if (n + 2 >= outSize)
                break;
            c -= 0x10000;
            out[n++] = static_cast<char16_t>(0xD800 + (c >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out[n++] = static_cast<char16_t>(c);
        }
    }
    out[n] = 0;
    return n;
}

// The names' code page: UTF-8, compared byte by byte; the labels only decode with it.
class Utf8Names final : public IDbCollation {
public:
    uint16_t CodePage() const override { return kCollationCodePageUtf8; }
    int Compare(const char* a, const char* b, int) const override { return Sign(std::strcmp(a, b)); }
    int CompareN(const char* a, const char* b, size_t n, int) const override { return Sign(std::strncmp(a, b, n)); }
    void FoldText(const char* text, size_t n, char* out, size_t outSize, size_t* outLength, int, int) const override
    {
        size_t length = 0;
        if (out != nullptr && outSize > 0) {
            length = std::min(std::min(n, std::strlen(text)), outSize - 1);
            std::memcpy(out, text, length);
            out[length] = 0;
        }
        if (outLength != nullptr)
            *outLength = length;
    }
    char FoldChar(char c, int, int) const override { return c; }
    void DecodeText(const char* text, size_t n, char16_t* out, size_t outSize) const override
    {
        DecodeUtf8(text, n, out, outSize);
    }
    size_t DecodeString(const char* text, char16_t* out, size_t outSize, uint32_t) const override
    {
        return DecodeUtf8(text, SIZE_MAX, out, outSize);
    }
    // The names are only read.
    int EncodeString(const char16_t*, char* out, size_t outSize) const override { return Empty(out, outSize); }
    int EncodeText(const char16_t*, size_t, char* out, size_t outSize) const override { return Empty(out, outSize); }
    int ConvertBySecondTable(const char*, char*, size_t) const override { return 0; }

private:
    static int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }
    static int Empty(char* out, size_t outSize)
    {
        if (out != nullptr && outSize > 0)
            out[0] = 0;
        return 0;
    }
};

Utf8Names g_utf8;

// A feature code as a key: decimal, 0 to 0xFFFFFFFF, nothing after it.
bool ParseCode(const char* key, uint32_t* code)
{
    if (key == nullptr || *key < '0' || *key > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(key, &end, 10);
    if (errno != 0 || end == nullptr || *end != 0 || value > 0xFFFFFFFFull)
        return false;
    *code = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

class CMapNameTables::Table final : public IPlaceTable {
public:
    std::map<uint32_t, std::string> names;

    int ReadField(uint32_t record, char* out, size_t size) override
    {
        if (out == nullptr || size == 0)
            return 0;
        out[0] = 0;
        const auto found = names.find(record);
        if (found == names.end())
            return 0;
        const size_t n = std::min(found->second.size(), size - 1);
        std::memcpy(out, found->second.data(), n);
        out[n] = 0;
        return 1;
    }
    IDbCollation* Collation() override { return &g_utf8; }
    uint8_t DescriptorKind() const override { return 0; }
};

CMapNameTables::CMapNameTables() = default;
CMapNameTables::~CMapNameTables() = default;

void CMapNameTables::AddMap(CIniFile& file, uint16_t firstLayer, uint16_t layerCount)
{
    for (uint32_t local = 0; local < layerCount; ++local) {
        const uint32_t layer = uint32_t{firstLayer} + local;
        if (layer >= 0xFFFF)
            return;
        const std::string section = "NAMES_L" + std::to_string(local);
        CStringPairArray entries;
        if (!file.HasSection(section.c_str()) || file.GetSectionEntries(section.c_str(), &entries) == 0)
            continue;
        auto table = std::make_unique<Table>();
        const uint32_t count = std::min(entries.GetCount(), kMaxNamesPerLayer);
        for (uint32_t i = 0; i < count; ++i) {
            const CStringPairArray::Pair& pair = entries.GetAt(i);
            uint32_t code = 0;
            const char* value = pair.value.c_str();
            if (!ParseCode(pair.key.c_str(), &code) || value == nullptr || value[0] == 0)
                continue;
            // A name is cut at a character's start, never inside one.
            size_t n = std::min<size_t>(std::strlen(value), kMaxNameBytes);
            while (n > 0 && n < std::strlen(value) && (static_cast<unsigned char>(value[n]) & 0xC0) == 0x80)
                --n;
            table->names[code] = std::string(value, n);
        }
        if (table->names.empty())
            continue;
        if (m_tables.size() <= layer)
            m_tables.resize(layer + 1);
        m_tables[layer] = std::move(table);
    }
}

std::unique_ptr<CMapNameTables> CMapNameTables::Load(const CMapConfigList& list)
{
    auto tables = std::make_unique<CMapNameTables>();
    for (uint32_t m = 0; m < list.GetCount(); ++m) {
        CIniFile* file = list.GetIniFile(m, 0);
        const uint16_t first = list.GetFirstLayer(m), count = list.GetLayerCount(m);
        if (file != nullptr && first != 0xFFFF && count != 0xFFFF)
            tables->AddMap(*file, first, count);
    }
    return tables;
}

std::unique_ptr<CMapNameTables> CMapNameTables::ForSessionSet(const MapSessionSet& set)
{
    return ForEngine(set.map != nullptr ? set.map->Engine() : nullptr);
}

std::unique_ptr<CMapNameTables> CMapNameTables::ForEngine(CMapEngine* engine)
{
    auto* handle = engine != nullptr ? dynamic_cast<CMapConfigListHandle*>(engine->GetConfigList()) : nullptr;
    return handle != nullptr ? Load(handle->List()) : std::make_unique<CMapNameTables>();
}

IPlaceTable* CMapNameTables::GetTable(uint16_t index)
{
    return index < m_tables.size() ? m_tables[index].get() : nullptr;
}

size_t CMapNameTables::NameCount() const
{
    size_t n = 0;
    for (const auto& table : m_tables)
        n += table != nullptr ? table->names.size() : 0;
    return n;
}
