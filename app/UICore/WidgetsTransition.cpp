#include "WidgetsTransition.h"

namespace WidgetsTransitionSettings {
namespace {
// Written once during start-up, read afterwards on the interface thread.
bool g_animationsEnabled = false;
}  // namespace

void SetAnimationsEnabled(bool on)
{
    g_animationsEnabled = on;
}

bool AnimationsEnabled()
{
    return g_animationsEnabled;
}

}  // namespace WidgetsTransitionSettings
