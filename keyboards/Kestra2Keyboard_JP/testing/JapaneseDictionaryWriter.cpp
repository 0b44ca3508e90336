#include "JapaneseDictionaryWriter.h"

#include <algorithm>
#include <iconv.h>

namespace cvnJapaneseDictionaryTesting {

namespace {

constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kEntryBytes = 12;

struct Entry {
    char16_t key[4];
    int32_t offset;
};

Entry MakeEntry(const std::u16string& key, int units, int32_t offset)
{
    Entry entry{{0, 0, 0, 0}, offset};
    for (int i = 0; i < units && i < int(key.size()); ++i)
        entry.key[i] = key[i];
    return entry;
}

bool SamePrefix(const std::u16string& a, const std::u16string& b, int units)
{
    for (int i = 0; i < units; ++i) {
        const char16_t x = i < int(a.size()) ? a[i] : u'\0';
        const char16_t y = i < int(b.size()) ? b[i] : u'\0';
        if (x != y)
            return false;
    }
    return true;
}

void AppendText(std::string& out, const std::u16string& text)
{
    for (char16_t unit : text) {
        out.push_back(char(unit & 0xFF));
        out.push_back(char(unit >> 8));
    }
}

void AppendEntry(std::string& out, const Entry& entry)
{
    for (char16_t unit : entry.key) {
        out.push_back(char(unit & 0xFF));
        out.push_back(char(unit >> 8));
    }
    const std::size_t at = out.size();
    out.append(4, '\0');
    SetFieldAt(out, at, uint32_t(entry.offset));
}

bool IsKana(char16_t unit)
{
    return unit >= 0x3040 && unit <= 0x30FF;
}

}  // namespace

uint32_t FieldAt(const std::string& bytes, std::size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | uint8_t(bytes.at(offset + i));
    return value;
}

void SetFieldAt(std::string& bytes, std::size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = char((value >> (8 * i)) & 0xFF);
}

std::string WriteDictionary(std::vector<Record> records, uint32_t blockBytes)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.key < b.key; });
    records.erase(std::unique(records.begin(), records.end(),
                              [](const Record& a, const Record& b) { return a.key == b.key; }),
                  records.end());

    // Blocks by 2-unit prefix, each block's records as parts by 4-unit prefix.
    struct Part {
        std::u16string firstKey;
        std::u16string text;
    };
    struct Block {
        std::u16string firstKey;
        std::vector<Part> parts;
        std::size_t bytes = 0;
    };
    std::vector<Block> blocks;
    for (const Record& record : records) {
        std::u16string text = record.key + u"=" + record.value + u";";
        if (blocks.empty() || !SamePrefix(blocks.back().firstKey, record.key, 2))
            blocks.push_back({record.key, {}, 0});
        Block& block = blocks.back();
        if (block.parts.empty() || !SamePrefix(block.parts.back().firstKey, record.key, 4))
            block.parts.push_back({record.key, {}});
        block.parts.back().text += text;
        block.bytes += 2 * text.size();
    }
    std::size_t largest = 0;
    std::size_t index2Count = 0;
    for (const Block& block : blocks) {
        if (block.bytes <= blockBytes) {
            largest = std::max(largest, block.bytes);
            continue;
        }
        index2Count += block.parts.size();
        for (const Part& part : block.parts)
            largest = std::max(largest, 2 * part.text.size());
    }

    std::string out(kHeaderBytes, '\0');
    out.replace(0, 4, "#MKD");
    SetFieldAt(out, 12, uint32_t(blocks.size()));
    SetFieldAt(out, 16, uint32_t(largest));
    SetFieldAt(out, 20, uint32_t(index2Count));
    std::size_t offset = kHeaderBytes + kEntryBytes * (blocks.size() + index2Count);
    std::string index2;
    for (const Block& block : blocks) {
        AppendEntry(out, MakeEntry(block.firstKey, 2, int32_t(offset)));
        if (block.bytes > blockBytes) {
            std::size_t partOffset = offset;
            for (std::size_t i = 0; i < block.parts.size(); ++i) {
                AppendEntry(index2, MakeEntry(block.parts[i].firstKey, 4, i == 0 ? -1 : int32_t(partOffset)));
                partOffset += 2 * block.parts[i].text.size();
            }
        }
        offset += block.bytes;
    }
    out += index2;
    for (const Block& block : blocks) {
        for (const Part& part : block.parts)
            AppendText(out, part.text);
    }
    return out;
}

std::vector<Record> RecordsFromSkk(const std::u16string& text)
{
    std::vector<Record> records;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(u'\n', at);
        if (end == std::u16string::npos)
            end = text.size();
        const std::u16string line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t blank = line.find(u' ');
        if (line.empty() || line[0] == u';' || blank == std::u16string::npos || blank == 0)
            continue;
        const std::u16string key = line.substr(0, blank);
        std::size_t kana = key.size();
        if (kana > 1 && key.back() >= u'a' && key.back() <= u'z')
            --kana;
        if (!std::all_of(key.begin(), key.begin() + kana, IsKana))
            continue;
        std::u16string value;
        std::size_t from = line.find(u'/', blank);
        while (from != std::u16string::npos) {
            const std::size_t next = line.find(u'/', from + 1);
            if (next == std::u16string::npos)
                break;
            std::u16string candidate = line.substr(from + 1, next - from - 1);
            from = next;
            candidate = candidate.substr(0, candidate.find(u';'));
            if (candidate.empty() || candidate[0] == u'(' || candidate.find(u' ') != std::u16string::npos
                || candidate.find(u'\r') != std::u16string::npos)
                continue;
            if (!value.empty())
                value += u' ';
            value += candidate;
        }
        if (!value.empty())
            records.push_back({key, value});
    }
    return records;
}

bool EucJpToUtf16(const std::string& bytes, std::u16string& text)
{
    iconv_t cd = iconv_open("UTF-16LE", "EUC-JP");
    if (cd == iconv_t(-1))
        return false;
    std::string out(bytes.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    const bool ok = iconv(cd, &in, &inLeft, &outAt, &outLeft) != std::size_t(-1) && inLeft == 0;
    iconv_close(cd);
    if (!ok)
        return false;
    const std::size_t written = out.size() - outLeft;
    text.resize(written / 2);
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(uint8_t(out[2 * i]) | uint8_t(out[2 * i + 1]) << 8);
    return true;
}

}  // namespace cvnJapaneseDictionaryTesting
