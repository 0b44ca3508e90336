// The flow types of the application, registered with the root frame in this order.
#pragma once

#include "UIFlowMngr.h"

#include <vector>

struct UiFlowType {
    const char* type;
    // The class that a screen subsystem provides, and its factory once it exists.
    const char* flowClass;
    FlowFactory factory;
    // Only on models with media.
    bool mediaOnly = false;
    // A flow that registers itself: called in place of registering the factory above, which
    // such a row leaves empty.
    void (*registration)() = nullptr;
};

// The forty rows, whether or not their flows exist yet.
const std::vector<UiFlowType>& UiFlowTypes();

// Registers every type the model has (the media flow only with media), through the flow's own
// registration where it has one; a type whose flow does not exist yet is registered without a
// factory and yields no flow.
void RegisterUiFlowFactories();
