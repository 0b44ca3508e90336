#include "VigiloSounds.h"

#include "VigiloConfig.h"
#include "VigiloLog.h"
#include "cvnHostDevice.h"
#include "cvnHostHardware.h"

#include <chrono>
#include <thread>

namespace {

constexpr uint32_t kToneFrequency = 0x430D4;
constexpr uint32_t kToneDuration = 0x430D8;
constexpr uint32_t kToneStart = 0x430DC;

std::string g_folder;
// The beeper "Bep1:" is opened on the run's first tone and kept; a failed open is not tried again.
enum class Beeper { Unopened, Open, Failed };
Beeper g_beeper = Beeper::Unopened;

void Pause(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void PlayFile(const char* name)
{
    cvnHost::PlaySoundFile(Widen(g_folder + name));
    Pause(150);
}

}  // namespace

void SetSoundFolder(const std::string& moduleFolder)
{
    g_folder = moduleFolder;
    g_beeper = Beeper::Unopened;
}

void PlayTone(uint32_t frequencyHz, uint32_t durationMs)
{
    if (g_beeper == Beeper::Unopened)
        g_beeper = cvnHost::DriverPresent(u"Bep1:") ? Beeper::Open : Beeper::Failed;
    if (g_beeper == Beeper::Open) {
        // The input is {frequency, duration}; the recorder keeps one word, so each call gives its own.
        cvnHost::BeeperControl(kToneFrequency, frequencyHz);
        cvnHost::BeeperControl(kToneDuration, durationMs);
        cvnHost::BeeperControl(kToneStart, std::nullopt);
    }
    // A silent beeper keeps the pattern's timing.
    Pause(durationMs);
}

void PlaySuccessSound(const VigiloConfig& config)
{
    if (!config.useDorvelSoundPatch) {
        PlayFile("success.wav");
        return;
    }
    const uint32_t groups[3] = {100, 300, 100};
    for (int g = 0; g < 3; ++g) {
        for (int t = 0; t < 3; ++t) {
            PlayTone(1050, groups[g]);
            if (t < 2)
                Pause(50);
        }
        if (g < 2)
            Pause(200);
    }
}

void PlayFailSound(const VigiloConfig& config)
{
    if (!config.useDorvelSoundPatch) {
        PlayFile("fail.wav");
        return;
    }
    for (uint32_t f = 1350; f >= 750; f -= 100) {
        PlayTone(f, 200);
        if (f > 750)
            Pause(50);
    }
}
