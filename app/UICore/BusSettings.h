// A setting's current value as the saved-settings component answers it on the data bus.
#pragma once

#include "cvnCSettingValue.h"

#include <cstdint>
#include <optional>

// Copied under the item's lock; empty when no component answers or the lock fails.
std::optional<cvnCSettingValue> ReadBusSetting(uint32_t id);
