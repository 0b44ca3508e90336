#include "cvnFileVersion.h"

#include "cvnHostFile.h"

#include <string>

namespace {

// A version text is one short line; more is not read.
constexpr uint32_t kMaxVersionBytes = 256;

int Digit(char c, int base)
{
    int value;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else
        return -1;
    return value < base ? value : -1;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// One "%i" at pos: false on a matching failure (nothing stored).
bool ScanInteger(std::string_view text, std::size_t& pos, int32_t& out)
{
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int base = 10;
    uint32_t value = 0;
    bool digits = false;
    if (pos < text.size() && text[pos] == '0') {
        ++pos;
        digits = true;
        base = 8;
        if (pos + 1 < text.size() && (text[pos] == 'x' || text[pos] == 'X') && Digit(text[pos + 1], 16) >= 0) {
            ++pos;
            base = 16;
        }
    }
    for (int d; pos < text.size() && (d = Digit(text[pos], base)) >= 0; ++pos) {
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
        digits = true;
    }
    if (!digits)
        return false;
    out = static_cast<int32_t>(negative ? 0u - value : value);
    return true;
}

}  // namespace

cvnFileVersion_t cvnParseFileVersion(std::string_view text)
{
    cvnFileVersion_t version;
    int32_t* fields[] = {&version.Major, &version.Minor, &version.Internal, &version.Build};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != '.')
                break;
            ++pos;
        }
        if (!ScanInteger(text, pos, *fields[i]))
            break;
    }
    return version;
}

bool cvnGetFileVersion(const char16_t* programPath, cvnFileVersion_t* version)
{
    if (programPath == nullptr || version == nullptr)
        return false;
    *version = cvnFileVersion_t{};
    std::u16string path(programPath);
    cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(path + u".version", cvnHost::kAccessRead,
                                                         cvnHost::Disposition::OpenExisting,
                                                         cvnHost::Sharing::ReadWrite);
    // A program named with ".exe" whose file lies without that ending.
    if (!file && path.size() > 4) {
        std::u16string end = path.substr(path.size() - 4);
        for (char16_t& c : end)
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c + 32);
        if (end == u".exe")
            file = cvnHost::OpenFile(path.substr(0, path.size() - 4) + u".version", cvnHost::kAccessRead,
                                     cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    }
    if (!file)
        return false;
    char text[kMaxVersionBytes];
    const std::optional<uint32_t> read = file->Read(text, sizeof text);
    if (!read || *read == 0)
        return false;
    *version = cvnParseFileVersion(std::string_view(text, *read));
    return true;
}
