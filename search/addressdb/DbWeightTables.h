// Weight tables of the key collations: 256 byte weights for 8-bit code pages, or 65536 word
// weights for UTF-8 sort orders. Tables are shared between the sort-order list and the
// collations that point into it; they never change after they are built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class IDbWeightTable {
public:
    virtual ~IDbWeightTable() = default;
    // Codes the table covers: 256 or 65536.
    virtual uint32_t Size() const = 0;
    // Exactly one of the two is set.
    virtual const uint8_t* ByteWeights() const = 0;
    virtual const uint16_t* WordWeights() const = 0;
    virtual uint32_t FirstCode() const = 0;
    virtual uint32_t LastCode() const = 0;
};

using DbWeightTableRef = std::shared_ptr<const IDbWeightTable>;

class CByteWeightTable final : public IDbWeightTable {
public:
    // Copies the 256 bytes when owned, else points at them (they must outlive the table).
    CByteWeightTable(const uint8_t* bytes, bool owned);
    uint32_t Size() const override { return 256; }
    const uint8_t* ByteWeights() const override { return m_bytes; }
    const uint16_t* WordWeights() const override { return nullptr; }
    uint32_t FirstCode() const override { return 0; }
    uint32_t LastCode() const override { return 255; }

private:
    uint8_t m_copy[256] = {};
    const uint8_t* m_bytes;
};

class CWordWeightTable final : public IDbWeightTable {
public:
    // Every code starts at 0xFFFF; then entry[codes[i]] = values[i] (later pairs win). The
    // first and last codes are the lowest and highest codes given (0xFFFF and 0 for n = 0).
    CWordWeightTable(const uint16_t* codes, const uint16_t* values, size_t n);
    uint32_t Size() const override { return 65536; }
    const uint8_t* ByteWeights() const override { return nullptr; }
    const uint16_t* WordWeights() const override { return m_weights.get(); }
    uint32_t FirstCode() const override { return m_first; }
    uint32_t LastCode() const override { return m_last; }

private:
    std::unique_ptr<uint16_t[]> m_weights;
    uint32_t m_first = 0xFFFF;
    uint32_t m_last = 0;
};
