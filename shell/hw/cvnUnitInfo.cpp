#include "cvnUnitInfo.h"

namespace {

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Bytes of the sequence a lead byte opens; 1 for a byte that opens none.
std::size_t SequenceLength(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((byte & 0xE0) == 0xC0)
        return 2;
    if ((byte & 0xF0) == 0xE0)
        return 3;
    if ((byte & 0xF8) == 0xF0)
        return 4;
    return 1;
}

}  // namespace

std::size_t cvnUtf8Prefix(std::string_view text, std::size_t max)
{
    if (text.size() <= max)
        return text.size();
    if (!IsContinuation(text[max]))
        return max;
    // The cut falls inside a sequence: find its lead byte, at most three bytes back.
    std::size_t lead = max;
    while (lead > 0 && max - lead < 3 && IsContinuation(text[lead]))
        --lead;
    if (!IsContinuation(text[lead]) && lead + SequenceLength(text[lead]) > max)
        return lead;
    return max;
}
