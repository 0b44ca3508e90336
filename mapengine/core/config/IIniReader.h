// A reader of one configuration file: sections in square brackets holding "key=value" lines.
// The text form and the scrambled ".dat" form each have one; CIniFile picks between them.
#pragma once

#include <cstdint>

class CStringPairArray;

class IIniReader {
public:
    virtual ~IIniReader() = default;
    // Reads the file: 1, or 0 (the reader then holds nothing and gives defaults).
    virtual int Load(const char* path) = 0;
    // The key's value as a decimal integer; the default only when the key is absent.
    virtual int GetInt(const char* section, const char* key, int defaultValue) = 0;
    // Copies the value (or the default when the key is absent), cut to size - 1 characters
    // and always terminated; returns the characters copied.
    virtual int GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                          uint32_t size) = 0;
    // The same for reading numbered keys one after the other in file order.
    virtual int GetNextString(const char* section, const char* key, const char* defaultValue, char* buffer,
                              uint32_t size) = 0;
    // Appends every key and value of the section: 1, or 0.
    virtual int GetSectionEntries(const char* section, CStringPairArray* list) = 0;
    // Whether the file has the section, also when it is empty.
    virtual bool HasSection(const char* section) = 0;
};
