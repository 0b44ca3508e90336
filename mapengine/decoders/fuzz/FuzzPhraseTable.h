// The phrase table of the block fuzzer and its seeds: both must code with the same table.
#pragma once

#include "CUnpackTableWriter.h"

#include <string>

namespace cvnFuzzSeeds {

inline const cvnMapTesting::CUnpackTableWriter& PhraseWriter()
{
    static const cvnMapTesting::CUnpackTableWriter writer = cvnMapTesting::CUnpackTableWriter::ForSample(
        std::string("\x05\x00\x01\x00\x03\x00\x14\x00\xff\x00" "abcdefgh", 18), {"abcd", std::string("\x00\x00", 2)});
    return writer;
}

}  // namespace cvnFuzzSeeds
