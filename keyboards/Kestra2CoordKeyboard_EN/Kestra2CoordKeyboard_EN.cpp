// The library's entry points: the host's registry loads the library, then adds and removes the
// one static factory through these, on the registry it hands over and no other.
#include "Ui_Impl_Kestra2CoordKeyboard_ENContainer.h"
#include "cvnCLayoutRegistry.h"
#include "cvnLayoutEntryPoints.h"

namespace {

// Constant-initialised: no code runs for it at load, and it lives until the library goes.
constinit Ui_Impl_Kestra2CoordKeyboard_ENContainer g_factory;

}  // namespace

extern "C" int RegisterLayout(cvnCLayoutRegistry* registry)
{
    if (registry)
        registry->RegisterLayout(Kestra2CoordKeyboardEN::kLayoutName, &g_factory);
    return 1;
}

extern "C" int UnregisterLayout(cvnCLayoutRegistry* registry)
{
    if (registry)
        registry->UnregisterLayout(Kestra2CoordKeyboardEN::kLayoutName, &g_factory);
    return 1;
}
