// The configuration provider: makes text configuration readers and hands out the shared
// configuration text buffer.
#pragma once

#include "EngServices.h"

class CIniProvider final : public IEngIniProvider {
public:
    static constexpr uint32_t kTextBufferSize = 65000;

    IIniReader* CreateIniReader() override;   // through the installed maker, null without one
    char* GetTextBuffer(uint32_t* size) override;
    // The file table's IsValidPath; 0 while no file table is kept.
    int FileExists(const char* path) override;
};
