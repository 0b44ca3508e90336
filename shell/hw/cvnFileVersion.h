// A program file's product version: on this system the text of "<program file>.version"
// beside the file, which the build writes for the project's programs.
#pragma once

#include <cstdint>
#include <string_view>

struct cvnFileVersion_t {
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Internal = 0;
    int32_t Build = 0;
    bool operator==(const cvnFileVersion_t&) const = default;
};

// Parses "%i.%i.%i.%i" as C's scanf reads it (decimal, hexadecimal after "0x", octal after a
// leading zero), stopping at the first character that does not fit; the fields not reached
// stay 0. Numbers too long for 32 bits keep their low 32 bits (scanf leaves them undefined).
cvnFileVersion_t cvnParseFileVersion(std::string_view text);

// False for a null argument or when the program file has no readable version; the version is
// then all zero (unless null).
bool cvnGetFileVersion(const char16_t* programPath, cvnFileVersion_t* version);
