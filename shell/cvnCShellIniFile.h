// The shell's configuration file: per model (the first four characters of the unit serial
// number) or "DEFAULT", it may override the model name and number and the firmware version and
// date that the device-information file gives. A file that does not load whole is ignored.
#pragma once

#include "cvnCIniFile.h"

#include <cstdint>
#include <string>

class cvnCShellIniFile : public cvnCIniFile {
public:
    static constexpr char16_t kPath[] = u"/HDD/APP/cvnShell/cvnShell.ini";
    static constexpr char kDefaultSection[] = "DEFAULT";

    // Key indexes.
    enum Key : int {
        kModelName = 0,
        kModelNumber = 1,
        kFirmwareMajor = 2,
        kFirmwareMinor = 3,
        kFirmwareInternal = 4,
        kFirmwareBuild = 5,
        kFirmwareDate = 6,
    };

    explicit cvnCShellIniFile(const char16_t* path = kPath) : cvnCIniFile(path) {}

    // Reads the file; the lookups answer only when the whole file was read without an error.
    bool Load();
    bool IsLoaded() const { return m_loaded; }

    // The section of the unit's model code when it exists and holds a key, else "DEFAULT".
    std::string GetSectionName() const;
    // The key's value in the section (empty when absent); false when the file is not loaded or
    // the index is not a key's.
    bool GetText(int index, std::string& out) const;
    // The value as a decimal number (atoi's reading, kept within 32 bits); false also for an
    // absent or empty value.
    bool GetNumber(int index, int32_t& out) const;

    // The key's name, null for another index.
    static const char* KeyName(int index);

private:
    bool m_loaded = false;
};
