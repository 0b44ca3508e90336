// The capture's feedback: the sound files "success.wav" and "fail.wav" beside the program, or
// tone patterns on the beeper "Bep1:" when UseDorvelSoundPatch is on. Each returns when its
// sound has ended.
#pragma once

#include <cstdint>
#include <string>

struct VigiloConfig;

// The program's folder, where the sound files lie; Init sets it at the start of a run, whose
// first tone opens the beeper.
void SetSoundFolder(const std::string& moduleFolder);
void PlayTone(uint32_t frequencyHz, uint32_t durationMs);
void PlaySuccessSound(const VigiloConfig& config);
void PlayFailSound(const VigiloConfig& config);
