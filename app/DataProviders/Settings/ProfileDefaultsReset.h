// Puts keys of a profile back to their defaults (the map options screens' reset).
#pragma once

#include <QVector>

#include <cstdint>
#include <functional>

class ICommonSettings;

// keys: profile key indexes; profile: 0 to 7, or negative for the profile selected for
// editing. The keys of the active profile are reset in CURRENT_SETTINGS too, and then its
// alarms and track logging are pushed to the store's built-in settings. A profile outside
// 0 to 7 resets nothing: its identifiers would name the store's own settings.
void ResetProfileKeys(const QVector<int>& keys, int profile);
// The same with the profiles and the reset of one setting given by the caller (a flow's own
// services); the pushes read the working copy from the store when there is one.
void ResetProfileKeys(const QVector<int>& keys, int profile, ICommonSettings* common,
                      const std::function<int(uint32_t id)>& reset);
