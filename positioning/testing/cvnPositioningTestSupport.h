// Small helpers the positioning tests share: waiting for a condition, building a sentence with
// its checksum, a component manager without a platform.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "cvnCManager.h"
#include "cvnOSAbstraction.h"

namespace cvntest {

// True as soon as the condition holds, false when it still does not after ms milliseconds.
inline bool Eventually(const std::function<bool()>& condition, int ms = 20000)
{
    for (int i = 0; i < ms && !condition(); ++i) {
        cvnOS_Sleep(1);
    }
    return condition();
}

// "$" body "*" and the two checksum digits, without the line end.
inline std::string Sentence(const std::string& body)
{
    uint8_t sum = 0;
    for (char c : body) {
        sum ^= static_cast<uint8_t>(c);
    }
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    return "$" + body + tail;
}

class TestManager : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

// Components the test owns stay with it when the manager shuts down.
inline void KeepComponent(cvnBCComponent*) {}

}  // namespace cvntest
