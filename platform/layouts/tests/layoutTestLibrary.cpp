// A layout library for the registry's tests, built in variants by its compile definitions.
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnLayoutEntryPoints.h"

namespace {

class TestFactory final : public cvnILayoutFactory {
public:
    void Create(int, QWidget*) override {}
    void Retranslate(int, QWidget*) override {}
};

TestFactory g_factory;

constexpr const char* kSharedLayout = "RouteListScreen240x320";

}  // namespace

extern "C" int RegisterLayout(cvnCLayoutRegistry* registry)
{
    registry->RegisterLayout(kSharedLayout, &g_factory);
    registry->RegisterLayout(TEST_OWN_LAYOUT, &g_factory);
    return 1;
}

#ifndef TEST_WITHOUT_UNREGISTER
extern "C" int UnregisterLayout(cvnCLayoutRegistry* registry)
{
    registry->UnregisterLayout(kSharedLayout, &g_factory);
    registry->UnregisterLayout(TEST_OWN_LAYOUT, &g_factory);
    return 1;
}
#endif
