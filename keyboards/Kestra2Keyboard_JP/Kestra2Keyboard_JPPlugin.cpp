// The library's entry points. The module's state (the controller with its dictionary, then the
// romaji tables) is made at the first registration, when the host's application exists, and
// goes when the library is unloaded. Only the registry handed over is used.
#include "Kestra2Keyboard_JP.h"
#include "RomajiTables.h"
#include "cvnCLayoutRegistry.h"
#include "cvnLayoutEntryPoints.h"

namespace {

struct ModuleState {
    ModuleState() : keyboardInstance(new (std::nothrow) Kestra2Keyboard_JP)
    {
        HiraganaTable();
        KatakanaTable();
    }

    // The factory the library registers: the controller's form base.
    cvnILayoutFactory* factory() const
    {
        return keyboardInstance ? static_cast<Ui_Impl_Kestra2Keyboard_JPContainer*>(keyboardInstance.get()) : nullptr;
    }

    std::unique_ptr<Kestra2Keyboard_JP> keyboardInstance;
};

ModuleState& Module()
{
    static ModuleState state;
    return state;
}

}  // namespace

extern "C" [[gnu::visibility("default")]] int RegisterLayout(cvnCLayoutRegistry* registry)
{
    if (registry)
        registry->RegisterLayout(Kestra2KeyboardJP::kLayoutName, Module().factory());
    return 1;
}

extern "C" [[gnu::visibility("default")]] int UnregisterLayout(cvnCLayoutRegistry* registry)
{
    if (registry)
        registry->UnregisterLayout(Kestra2KeyboardJP::kLayoutName, Module().factory());
    return 1;
}
