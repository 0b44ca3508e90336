// libFuzzer target of the text reader: the input is the file. Every section name and key the
// input seems to hold (text between "[" and "]", text before "=") is looked up, and every
// section's entries are listed.
#include "CStringPairArray.h"
#include "CTextIniReader.h"
#include "FuzzContainer.h"

#include <string>
#include <vector>

namespace {

constexpr size_t kMaxNames = 64;
constexpr uint32_t kBufferSize = 16;

// Pieces of the input ended by stop and started after start (or a line start when start is
// 0), without blanks around them.
std::vector<std::string> Pieces(const std::string& text, char start, char stop)
{
    std::vector<std::string> pieces;
    size_t from = 0;
    while (pieces.size() < kMaxNames && from < text.size()) {
        size_t begin = start != 0 ? text.find(start, from) : from;
        if (begin == std::string::npos) {
            break;
        }
        begin += start != 0 ? 1 : 0;
        const size_t end = text.find(stop, begin);
        const size_t line = text.find('\n', begin);
        if (end == std::string::npos) {
            break;
        }
        std::string piece = text.substr(begin, end - begin);
        const size_t first = piece.find_first_not_of(" \t\r\n");
        const size_t last = piece.find_last_not_of(" \t");
        pieces.push_back(first == std::string::npos ? "" : piece.substr(first, last - first + 1));
        from = start != 0 ? end + 1 : (line == std::string::npos ? text.size() : line + 1);
    }
    return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cvnConfigFuzz::SetUpOnce();
    const std::string text(reinterpret_cast<const char*>(data), size);
    cvnConfigFuzz::MountedFile file("fuzz.ini", text);

    CTextIniReader reader;
    if (!reader.Load(file.Path())) {
        cvnConfigFuzz::Check(size == 0);
        return 0;
    }
    const std::vector<std::string> sections = Pieces(text, '[', ']');
    const std::vector<std::string> keys = Pieces(text, 0, '=');
    char buffer[kBufferSize];
    for (const std::string& section : sections) {
        for (const std::string& key : keys) {
            const int copied = reader.GetString(section.c_str(), key.c_str(), "", buffer, sizeof buffer);
            cvnConfigFuzz::Check(copied >= 0 && static_cast<uint32_t>(copied) < kBufferSize && buffer[copied] == '\0');
            reader.GetInt(section.c_str(), key.c_str(), 0);
        }
        CStringPairArray entries;
        if (reader.GetSectionEntries(section.c_str(), &entries)) {
            for (uint32_t i = 0; i < entries.GetCount(); ++i) {
                // Every listed key is found again (a value never holds a CR, the default here).
                const int copied = reader.GetString(section.c_str(), entries.GetAt(i).key.c_str(), "\r", buffer,
                                                    sizeof buffer);
                cvnConfigFuzz::Check(copied >= 0 && buffer[0] != '\r');
            }
        }
    }
    return 0;
}
