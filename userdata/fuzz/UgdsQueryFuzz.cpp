// libFuzzer target of the query parser: the input's bytes are UTF-16 units. Whatever the text,
// the parse ends, stays within its buffers and keeps the error position inside the text.
#include "UgdsQuery.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);
    const std::u16string terminated = text.substr(0, text.find(u'\0'));
    UgdsQueryParser parser;
    UgdsParsedQuery parsed;
    if (parser.ParseQuery(terminated.c_str(), parsed) == 0 &&
        (parser.ErrorPosition() < 0 || static_cast<size_t>(parser.ErrorPosition()) > terminated.size() + 1))
        std::abort();
    return 0;
}
