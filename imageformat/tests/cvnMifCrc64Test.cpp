// CRC-64 of payloads against the check value and crcmod's "crc-64-jones" (crc64_reference.py).
#include <gtest/gtest.h>

#include <string>

#include "CMifTestWriter.h"
#include "cvnMifCrc64.h"

namespace {

struct Reference {
    uint64_t crc;
    const char* hex;
};

const Reference kReferences[] = {
#include "Crc64Reference.inc"
};

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

uint64_t Crc(const std::string& bytes)
{
    return cvnMifCrc64(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(MifCrc64, MatchesTheCheckValueAndCrcmod)
{
    EXPECT_EQ(Crc("123456789"), 0xCAA717168609F281ull);
    EXPECT_EQ(Crc(""), ~0ull);
    ASSERT_GE(std::size(kReferences), 10u);
    for (const Reference& reference : kReferences) {
        const std::string payload = FromHex(reference.hex);
        SCOPED_TRACE(payload.size());
        EXPECT_EQ(Crc(payload), reference.crc);
        // The test writer's bitwise CRC, which the fixtures carry, agrees.
        EXPECT_EQ(cvnMifTesting::CMifTestWriter::Crc64(payload), reference.crc);
    }
}

}  // namespace
