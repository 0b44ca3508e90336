// The layout of UGDS.BIN: file header, additional header, BAT values.
#pragma once

#include "UgdsBytes.h"

#include <array>
#include <cstdint>

namespace UgdsFormat {

constexpr uint32_t kHeaderSize = 48;
constexpr uint32_t kAddHeaderSize = 1984;
constexpr uint32_t kAddHeaderOffset = kHeaderSize;
constexpr uint16_t kVersion = 1;
constexpr uint16_t kBuild = 851;
constexpr char kSignature[8] = {'C', 'V', 'N', '_', 'U', 'G', 'D', 'S'};
constexpr char kAddSignature[8] = {'U', 'G', 'D', 'S', '_', 'B', 'I', 'N'};
constexpr uint8_t kMagic[8] = {0xB5, 0xB1, 0x41, 0xD9, 0x68, 0x33, 0x83, 0x5D};
constexpr uint8_t kGapPattern[4] = {'G', 'a', 'p', 0};
constexpr uint8_t kFillByte = 0x01;  // bytes of a block the file grew by

// Flags of the file header.
constexpr uint32_t kFlagModified = 0x1;  // a session changed the file and not all of it is written
constexpr uint32_t kFlagsRejected = 0x3;

// BAT values.
constexpr uint32_t kBatReserved = 0x7C565253;  // "SRV|"
constexpr uint32_t kBatFree = 0x5F5F5F5F;      // "____"
constexpr uint32_t kBatEnd = 0;
constexpr uint32_t kTagCell = 0x7C4C4543;      // "CEL|"
constexpr uint32_t kTagNamePool = 0x5F5F4C4E;  // "NL__"
constexpr uint32_t kTagTrackPoints = 0x7C544E50;  // "PNT|"
constexpr uint32_t kTagTrackTimes = 0x7C324C54;   // "TL2|"
constexpr uint32_t kChainEndBit = 0x40000000;

// Fields of the additional header (offsets inside it).
constexpr uint32_t kAddSizeField = 24;
constexpr uint32_t kAddLimits = 32;          // 16 words
constexpr uint32_t kAddActiveTrackStats = 96;  // 13 words
constexpr uint32_t kAddCellTableStart = 152;
constexpr uint32_t kAddCellCount = 156;
constexpr uint32_t kAddMagic = 1972;
constexpr uint32_t kCellEntrySize = 16;

struct FileHeader {
    uint16_t version = kVersion;
    uint16_t build = kBuild;
    uint16_t clientWord0 = 0;
    uint16_t clientWord1 = 0;
    uint32_t headerSize = kHeaderSize;
    uint32_t blockSize = 0;
    uint32_t headerBlocks = 0;
    uint32_t batEntries = 0;
    uint32_t totalBlocks = 0;
    uint32_t flags = 0;
    bool signatureOk = true;

    static FileHeader Read(const uint8_t (&raw)[kHeaderSize])
    {
        UgdsBytes in(const_cast<uint8_t*>(raw), kHeaderSize);
        FileHeader h;
        h.signatureOk = in.Equal(0, kSignature, 8) && in.Equal(40, kMagic, 8);
        h.version = in.U16(8);
        h.build = in.U16(10);
        h.clientWord0 = in.U16(12);
        h.clientWord1 = in.U16(14);
        h.headerSize = in.U32(16);
        h.blockSize = in.U32(20);
        h.headerBlocks = in.U32(24);
        h.batEntries = in.U32(28);
        h.totalBlocks = in.U32(32);
        h.flags = in.U32(36);
        return h;
    }
    void Write(uint8_t (&raw)[kHeaderSize]) const
    {
        UgdsBytes out(raw, kHeaderSize);
        out.PutBytes(0, kSignature, 8);
        out.PutU16(8, version);
        out.PutU16(10, build);
        out.PutU16(12, clientWord0);
        out.PutU16(14, clientWord1);
        out.PutU32(16, headerSize);
        out.PutU32(20, blockSize);
        out.PutU32(24, headerBlocks);
        out.PutU32(28, batEntries);
        out.PutU32(32, totalBlocks);
        out.PutU32(36, flags);
        out.PutBytes(40, kMagic, 8);
    }
};

using AddHeader = std::array<uint8_t, kAddHeaderSize>;

inline bool IsChainTag(uint32_t link)
{
    return link == kTagCell || link == kTagNamePool || link == kTagTrackPoints || link == kTagTrackTimes;
}

}  // namespace UgdsFormat
