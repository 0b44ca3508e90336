// Reads a UGDS.BIN without the store and says whether the store would accept it and, if so,
// whether its chains are sound: every chain ends, no block is in two chains, every used block
// belongs to a chain, and the chains are as long as the additional header says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace UgdsTesting {

struct ChainDef {
    uint32_t start = 0;
    uint32_t bytes = 0;  // what the chain holds
};

struct BlockFileImage {
    std::vector<uint8_t> bytes;
    uint32_t U32(size_t offset) const;
    uint32_t Add(uint32_t offset) const { return U32(48 + offset); }  // additional header word
    uint32_t blockSize = 0;
    uint32_t totalBlocks = 0;
    uint32_t headerBlocks = 0;
    uint32_t Bat(uint32_t block) const;
    // The bytes of a chain, in chain order (empty when the chain is broken).
    std::vector<uint8_t> ReadChain(uint32_t start, uint32_t bytes) const;
};

enum class Verdict {
    Missing,   // no file
    Rejected,  // the store rebuilds it (wrong header, modification mark, wrong size)
    Sound,
    Broken,    // accepted by the header check, but its chains are not sound
};

struct CheckResult {
    Verdict verdict = Verdict::Missing;
    std::string problem;
    BlockFileImage image;
};

// The cell table and its cells are checked always; further chains come from the caller.
CheckResult CheckBlockFile(const std::string& hostPath, const std::vector<ChainDef>& chains);

}  // namespace UgdsTesting
