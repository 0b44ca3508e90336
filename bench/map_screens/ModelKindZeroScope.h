// Model kind 0 with a heap that always has room, keypad navigation off and the signatures'
// argument types registered, for a benchmark's scene; the configuration is put back when the
// scope ends. A scene holds it as its first member, so it outlives everything the scene made.
#pragma once

#include "CorvanaControls.h"
#include "ProductConfig.h"
#include "UiHelpers.h"

#include <cstddef>

namespace mapscreenbench {

class ModelKindZeroScope {
public:
    ModelKindZeroScope()
    {
        ProductConfig::SetAddHeapCallForTest(&NoHeap);
        ProductConfig::ResetForTest(0);
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(false);
        RegisterSignatureArgumentTypes();
    }
    ~ModelKindZeroScope()
    {
        ProductConfig::ResetForTest();
        ProductConfig::GetModelKind();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        CorvanaControls::SetKeypadNavigation(false);
    }
    ModelKindZeroScope(const ModelKindZeroScope&) = delete;
    ModelKindZeroScope& operator=(const ModelKindZeroScope&) = delete;

private:
    static int NoHeap(std::size_t) noexcept { return 1; }
};

}  // namespace mapscreenbench
