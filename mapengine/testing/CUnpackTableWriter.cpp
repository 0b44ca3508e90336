#include "CUnpackTableWriter.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <queue>
#include <utility>

#include "CUnpackTable.h"

namespace cvnMapTesting {

namespace {

constexpr uint32_t kShortCodeBits = 8;
constexpr uint32_t kMaxLengthOffset = 9;   // escape 255 searches from 9 - A
constexpr uint8_t kFirstEscape = 254;
constexpr uint8_t kLongEscape = 255;

template <class T>
void PutLittleEndian(std::string& out, T value)
{
    auto bits = static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    for (size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<char>(bits & 0xFF));
        bits >>= 8;
    }
}

template <class T>
void PutAll(std::string& out, const std::vector<T>& values)
{
    for (T value : values) {
        PutLittleEndian(out, value);
    }
}

// Depth of each leaf in a Huffman tree over counts (at least two of them).
std::vector<uint8_t> HuffmanDepths(const std::vector<uint64_t>& counts)
{
    const size_t leaves = counts.size();
    std::vector<size_t> parent(2 * leaves - 1, 0);
    using Node = std::pair<uint64_t, size_t>;
    std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
    for (size_t i = 0; i < leaves; ++i) {
        queue.emplace(counts[i], i);
    }
    size_t next = leaves;
    while (queue.size() > 1) {
        const Node a = queue.top();
        queue.pop();
        const Node b = queue.top();
        queue.pop();
        parent[a.second] = next;
        parent[b.second] = next;
        queue.emplace(a.first + b.first, next++);
    }
    const size_t root = next - 1;
    std::vector<uint32_t> depth(2 * leaves - 1, 0);
    for (size_t node = root; node-- > 0;) {   // parents are numbered above their children
        depth[node] = depth[parent[node]] + 1;
    }
    std::vector<uint8_t> lengths(leaves);
    for (size_t i = 0; i < leaves; ++i) {
        lengths[i] = static_cast<uint8_t>(std::min<uint32_t>(depth[i], 255));
    }
    return lengths;
}

}  // namespace

std::string UnpackTableImage::Build() const
{
    std::string out;
    for (uint32_t word : header) {
        PutLittleEndian(out, word);
    }
    out.append(reinterpret_cast<const char*>(lookup.data()), lookup.size());
    PutAll(out, codeLengths);
    PutAll(out, limits);
    PutAll(out, offsets);
    PutAll(out, symbols);
    PutAll(out, dictionaryIndex);
    out += dictionary;
    return out;
}

CUnpackTableWriter::CUnpackTableWriter(std::vector<uint8_t> lengths, std::vector<std::string> dictionary)
    : m_lengths(std::move(lengths)), m_dictionary(std::move(dictionary))
{
    const size_t symbolCount = m_lengths.size();
    std::vector<int> order(symbolCount);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return m_lengths[a] < m_lengths[b]; });
    const uint32_t shortest = m_lengths[order.front()];
    const uint32_t longest = m_lengths[order.back()];

    // Canonical codes: the first code of each length follows the last one of the length before.
    std::vector<uint32_t> count(longest + 1, 0);
    for (uint8_t length : m_lengths) {
        ++count[length];
    }
    std::vector<uint32_t> first(longest + 1, 0);
    uint32_t code = 0;
    for (uint32_t length = 1; length <= longest; ++length) {
        code = (code + count[length - 1]) << 1;
        first[length] = code;
    }
    m_codes.assign(symbolCount, Code{0, 0});
    std::vector<uint32_t> nextCode = first;
    for (int symbol : order) {
        const uint8_t length = m_lengths[symbol];
        m_codes[symbol] = Code{nextCode[length]++, length};
    }

    UnpackTableImage& image = m_image;
    const uint32_t lengthOffset = std::min(shortest, kMaxLengthOffset);
    const uint32_t limitCount = longest - lengthOffset + 1;
    uint32_t placed = 0;   // symbols of the lengths before
    for (uint32_t k = 0; k < limitCount; ++k) {
        const uint32_t length = lengthOffset + k;
        image.limits.push_back(first[length] << (32 - length));
        image.offsets.push_back(static_cast<int16_t>(placed));
        placed += count[length];
    }
    for (int symbol : order) {
        image.symbols.push_back(static_cast<int16_t>(symbol));
    }

    image.lookup.fill(kLongEscape);
    uint32_t lengthBytes = 0;
    uint32_t firstEscaped = 0;   // shortest length taking escape 254; 0 while none
    for (uint32_t place = 0; place < symbolCount; ++place) {
        const int symbol = order[place];
        const Code c = m_codes[symbol];
        if (c.length > kShortCodeBits) {
            break;
        }
        const bool isShort = symbol < kEndSymbol && place < kFirstEscape;
        const uint32_t span = 1u << (kShortCodeBits - c.length);
        std::fill_n(image.lookup.begin() + (c.bits << (kShortCodeBits - c.length)), span,
                    isShort ? static_cast<uint8_t>(place) : kFirstEscape);
        if (isShort) {
            lengthBytes = place + 1;
        } else if (firstEscaped == 0) {
            firstEscaped = c.length;
        }
    }
    for (uint32_t place = 0; place < lengthBytes; ++place) {
        image.codeLengths.push_back(m_lengths[order[place]]);
    }

    uint32_t start = 0;
    for (const std::string& text : m_dictionary) {
        image.dictionaryIndex.push_back(static_cast<uint16_t>(start));
        image.dictionary += text;
        start += static_cast<uint32_t>(text.size());
    }
    image.dictionaryIndex.push_back(static_cast<uint16_t>(start));

    image.header = {1,
                    static_cast<uint32_t>(symbolCount),
                    lengthBytes,
                    firstEscaped != 0 ? firstEscaped - lengthOffset : 0,
                    static_cast<uint32_t>(image.dictionary.size()),
                    lengthOffset,
                    limitCount};
}

CUnpackTableWriter CUnpackTableWriter::ForSample(std::string_view sample, std::vector<std::string> dictionary,
                                                 uint32_t maxLength)
{
    const size_t symbolCount = kEndSymbol + 1 + dictionary.size();
    // Counted with a code-less writer: Symbols needs only the dictionary.
    CUnpackTableWriter counter(std::vector<uint8_t>(symbolCount, 9), dictionary);
    std::vector<uint64_t> counts(symbolCount, 1);
    for (int symbol : counter.Symbols(sample)) {
        ++counts[symbol];
    }
    std::vector<uint8_t> lengths = HuffmanDepths(counts);
    // Flattening the counts shortens the deepest codes until they fit.
    while (*std::max_element(lengths.begin(), lengths.end()) > maxLength) {
        for (uint64_t& c : counts) {
            c = 1 + c / 2;
        }
        lengths = HuffmanDepths(counts);
    }
    return CUnpackTableWriter(std::move(lengths), std::move(dictionary));
}

std::vector<int> CUnpackTableWriter::Symbols(std::string_view plain) const
{
    std::vector<int> symbols;
    size_t at = 0;
    while (at < plain.size()) {
        size_t best = 0;
        int bestSymbol = static_cast<unsigned char>(plain[at]);
        for (size_t s = 0; s < m_dictionary.size(); ++s) {
            const std::string& text = m_dictionary[s];
            if (text.size() >= 2 && text.size() > best && plain.substr(at, text.size()) == text) {
                best = text.size();
                bestSymbol = kEndSymbol + 1 + static_cast<int>(s);
            }
        }
        symbols.push_back(bestSymbol);
        at += best > 0 ? best : 1;
    }
    return symbols;
}

std::string CUnpackTableWriter::Pack(const std::vector<int>& symbols) const
{
    std::string out;
    uint32_t pending = 0;   // bits waiting, in the low end of accumulator
    uint64_t accumulator = 0;
    for (int symbol : symbols) {
        const Code c = m_codes.at(static_cast<size_t>(symbol));
        accumulator = (accumulator << c.length) | c.bits;
        pending += c.length;
        while (pending >= 8) {
            pending -= 8;
            out.push_back(static_cast<char>((accumulator >> pending) & 0xFF));
        }
    }
    if (pending > 0) {
        out.push_back(static_cast<char>((accumulator << (8 - pending)) & 0xFF));
    }
    return out;
}

std::string CUnpackTableWriter::Encode(std::string_view plain, bool endCode) const
{
    std::vector<int> symbols = Symbols(plain);
    if (endCode) {
        symbols.push_back(kEndSymbol);
    }
    return Pack(symbols);
}

bool CUnpackTableWriter::Fill(CUnpackTable& table) const
{
    std::copy(m_image.header.begin(), m_image.header.end(), table.header);
    std::copy(m_image.lookup.begin(), m_image.lookup.end(), table.lookup);
    table.AllocArrays();
    if (!table.IsComplete()) {
        return false;
    }
    auto copy = [](auto* to, const auto& from) {
        if (!from.empty()) {
            std::memcpy(to, from.data(), from.size() * sizeof(from[0]));
        }
    };
    copy(table.codeLengths, m_image.codeLengths);
    copy(table.limits, m_image.limits);
    copy(table.offsets, m_image.offsets);
    copy(table.symbols, m_image.symbols);
    copy(table.dictionaryIndex, m_image.dictionaryIndex);
    copy(table.dictionary, m_image.dictionary);
    return true;
}

}  // namespace cvnMapTesting
