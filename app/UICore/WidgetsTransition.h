// Animated showing and hiding of screens. So far only the process-wide switch: the product
// configuration turns the animations on for the touch model and off for the keypad models;
// with them off every transition is a plain show() or hide().
#pragma once

namespace WidgetsTransitionSettings {

// Off until the product configuration sets it.
void SetAnimationsEnabled(bool on);
bool AnimationsEnabled();

}  // namespace WidgetsTransitionSettings
