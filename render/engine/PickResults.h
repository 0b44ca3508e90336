// The facade's pick results: one record per feature near the tapped point, the caller's.
#pragma once

#include "FeaturePicker.h"

#include <memory>
#include <vector>

struct PickResults {
    std::vector<std::unique_ptr<PickedFeature>> records;
};
