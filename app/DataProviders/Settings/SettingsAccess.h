// What every settings object shares with the store: the typed writes of one setting and the
// start-up step that copies the active profile into the working copy.
#pragma once

#include <QString>

#include <cstdint>

// Writes through the saved-settings store; with saveNow the store also writes its file now.
// A store that is not started refuses the value: nothing changes then.
void WriteIntSetting(uint32_t id, int32_t value, bool saveNow);
void WriteTextSetting(uint32_t id, const QString& text, bool saveNow);
void WriteDoubleSetting(uint32_t id, double value, bool saveNow);

// The active profile index as it forms setting identifiers: the stored ACTIVE_PROFILE when it
// is 0 to 7, else 0. The file can be edited over USB: a 9 would name the route section, a -1
// the store's own built-in group.
int32_t ActiveProfileIndexOf(int32_t stored);
// Reads ACTIVE_PROFILE from the bus; 0 when it holds no value or one outside 0 to 7.
int32_t ReadActiveProfileIndex();

// Copies every stored key of the active profile into CURRENT_SETTINGS (keys without a stored
// value stay as they are). Nothing is saved at once.
void ApplyActiveProfile();
