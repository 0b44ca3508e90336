#include "DbFuzzInput.h"

namespace cvnDbFuzz {

namespace {

constexpr uint32_t kOptions[] = {0x08, 0x800, 0x20000, 0x200000};
constexpr size_t kMaxFiles = 16;
constexpr size_t kMaxName = 16;   // a container entry's name

}  // namespace

uint32_t OptionsOf(uint8_t selector)
{
    uint32_t options = 0;
    for (size_t i = 0; i < 4; ++i) {
        options |= (selector >> i & 1) != 0 ? kOptions[i] : 0;
    }
    return options;
}

uint8_t SelectorOf(uint32_t options)
{
    uint8_t selector = 0;
    for (size_t i = 0; i < 4; ++i) {
        selector |= (options & kOptions[i]) != 0 ? static_cast<uint8_t>(1u << i) : 0;
    }
    return selector;
}

std::string Pack(const Input& input)
{
    std::string out(1, static_cast<char>(SelectorOf(input.options)));
    for (const auto& [name, bytes] : input.files) {
        out.push_back(static_cast<char>(name.size()));
        out += name;
        for (size_t i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>(bytes.size() >> (8 * i)));
        }
        out += bytes;
    }
    return out;
}

bool Unpack(const uint8_t* data, size_t size, Input* input)
{
    if (size == 0) {
        return false;
    }
    input->options = OptionsOf(data[0]);
    input->files.clear();
    size_t at = 1;
    bool dictionary = false;
    while (at < size && input->files.size() < kMaxFiles) {
        const size_t nameLength = data[at++];
        if (nameLength == 0 || nameLength > kMaxName || size - at < nameLength + 4) {
            break;
        }
        std::string name(reinterpret_cast<const char*>(data + at), nameLength);
        at += nameLength;
        const size_t length = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8 |
                              static_cast<size_t>(data[at + 2]) << 16 | static_cast<size_t>(data[at + 3]) << 24;
        at += 4;
        if (length > size - at || name.find('\0') != std::string::npos) {
            break;
        }
        dictionary = dictionary || (name.size() > 4 && name.compare(name.size() - 4, 4, ".dbd") == 0);
        input->files.emplace_back(std::move(name), std::string(reinterpret_cast<const char*>(data + at), length));
        at += length;
    }
    return dictionary;
}

}  // namespace cvnDbFuzz
