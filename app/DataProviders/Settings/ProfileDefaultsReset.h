// Puts keys of a profile back to their defaults (the map options screens' reset).
#pragma once

#include <QVector>

// keys: profile key indexes; profile: 0 to 7, or negative for the profile selected for
// editing. The keys of the active profile are reset in CURRENT_SETTINGS too, and then its
// alarms and track logging are pushed to the store's built-in settings. A profile outside
// 0 to 7 resets nothing: its identifiers would name the store's own settings.
void ResetProfileKeys(const QVector<int>& keys, int profile);
