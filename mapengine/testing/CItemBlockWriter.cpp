#include "CItemBlockWriter.h"

#include "CUnpackTableWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace cvnMapTesting {

namespace {

void Put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    }
}

// Field bytes of a 2-bit code: 0 four, 1 two, 2 one, 3 none.
int FieldBytes(int code)
{
    static constexpr int kBytes[4] = {4, 2, 1, 0};
    return kBytes[code];
}

// The shortest code for value, absolute (base 0 and code 3 meaning zero) or relative to base.
int ShortestCode(int64_t value, int64_t base, bool relative)
{
    const int64_t d = value - base;
    if (relative ? d == 0 : value == 0) {
        return 3;
    }
    const int64_t v = relative ? d : value;
    if (v >= 0 && v <= 0xFF) {
        return 2;
    }
    if (v >= 0 && v <= 0xFFFF) {
        return 1;
    }
    return 0;
}

}  // namespace

uint8_t CItemBlockWriter::ShortestFlag(const std::array<int32_t, 4>& h)
{
    const int c0 = ShortestCode(h[0], 0, false);
    const int c1 = ShortestCode(h[1], 0, false);
    const int c2 = ShortestCode(h[2], h[0], true);
    const int c3 = ShortestCode(h[3], h[1], true);
    return static_cast<uint8_t>(c0 | c1 << 2 | c2 << 4 | c3 << 6);
}

std::string CItemBlockWriter::PackHead(const std::array<int32_t, 4>& h, uint8_t flag)
{
    std::string out(1, static_cast<char>(flag));
    for (int i = 0; i < 4; ++i) {
        const int code = flag >> (2 * i) & 3;
        uint32_t value = static_cast<uint32_t>(h[i]);
        if (i >= 2 && code != 0) {
            value = static_cast<uint32_t>(h[i]) - static_cast<uint32_t>(h[i - 2]);
        }
        const int bytes = FieldBytes(code);
        if (bytes > 0 && bytes < 4 && value >> (8 * bytes) != 0) {
            throw std::invalid_argument("head value does not fit its flag");
        }
        if (bytes == 0 && value != 0) {
            throw std::invalid_argument("head value does not fit its flag");
        }
        Put(out, value, bytes);
    }
    return out;
}

std::string CItemBlockWriter::PackItem(const BlockItem& item)
{
    std::string out;
    Put(out, static_cast<uint32_t>(18 + item.payload.size()), 2);
    const uint8_t flag = item.headFlag >= 0 ? static_cast<uint8_t>(item.headFlag) : ShortestFlag(item.head);
    out += PackHead(item.head, flag);
    out += item.payload;
    return out;
}

std::string CItemBlockWriter::Content(const BlockContent& content)
{
    std::string out;
    Put(out, content.itemCount, 2);
    Put(out, static_cast<uint32_t>(content.absent.size()), 2);
    for (uint16_t number : content.absent) {
        Put(out, number, 2);
    }
    for (const BlockItem& item : content.items) {
        out += PackItem(item);
    }
    return out;
}

std::string CItemBlockWriter::Expanded(const BlockItem& item)
{
    std::string out;
    Put(out, static_cast<uint32_t>(20 + item.payload.size()), 2);
    Put(out, 0, 2);
    for (int32_t value : item.head) {
        Put(out, static_cast<uint32_t>(value), 4);
    }
    return out + item.payload;
}

std::string CItemBlockWriter::Zlib(const std::string& content, int64_t lengthWord)
{
    uLongf size = compressBound(content.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(content.data()),
                  content.size(), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("deflate failed");
    }
    out.resize(size);
    Put(out, static_cast<uint32_t>(lengthWord >= 0 ? lengthWord : static_cast<int64_t>(content.size())), 4);
    return out;
}

std::string CItemBlockWriter::Phrase(const CUnpackTableWriter& table, const std::string& content, int64_t lengthWord,
                                     bool endCode)
{
    std::string out = table.Encode(content, endCode);
    Put(out, static_cast<uint32_t>(lengthWord >= 0 ? lengthWord : static_cast<int64_t>(content.size())), 4);
    return out;
}

}  // namespace cvnMapTesting
