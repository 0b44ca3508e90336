#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"

namespace {

// Registered by every test library; each also registers one factory under its own name.
constexpr const char* kShared = "RouteListScreen240x320";
constexpr const char* kAlphaOwn = "AlphaContainer";
constexpr const char* kBetaOwn = "BetaContainer";
constexpr const char* kGammaOwn = "GammaContainer";

const char16_t* const kAlpha = u"" TEST_LIBRARY_ALPHA;
const char16_t* const kBeta = u"" TEST_LIBRARY_BETA;
const char16_t* const kNoUnregister = u"" TEST_LIBRARY_NO_UNREGISTER;

// Whether the dynamic linker still holds the library: a module left loaded shows here.
bool IsResident(const char* path)
{
    void* module = dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
    if (module != nullptr) {
        dlclose(module);
    }
    return module != nullptr;
}

class FakeFactory final : public cvnILayoutFactory {
public:
    void Create(int, QWidget*) override {}
    void Retranslate(int, QWidget*) override {}
};

TEST(cvnCLayoutRegistry, LatestLibraryWinsAndUnloadRestoresTheEarlier)
{
    cvnCLayoutRegistry registry;
    ASSERT_EQ(1, registry.LoadLibrary(kAlpha));
    cvnILayoutFactory* const alpha = registry.FindLayout(kAlphaOwn);
    ASSERT_NE(nullptr, alpha);
    EXPECT_EQ(alpha, registry.FindLayout(kShared));

    ASSERT_EQ(1, registry.LoadLibrary(kBeta));
    cvnILayoutFactory* const beta = registry.FindLayout(kBetaOwn);
    ASSERT_NE(nullptr, beta);
    EXPECT_NE(alpha, beta);
    EXPECT_EQ(beta, registry.FindLayout(kShared));

    EXPECT_EQ(1, registry.UnloadLibrary(kBeta));
    EXPECT_EQ(alpha, registry.FindLayout(kShared));
    EXPECT_EQ(nullptr, registry.FindLayout(kBetaOwn));
    EXPECT_FALSE(IsResident(TEST_LIBRARY_BETA));

    EXPECT_EQ(1, registry.UnloadLibrary(kAlpha));
    EXPECT_EQ(nullptr, registry.FindLayout(kShared));
    EXPECT_FALSE(IsResident(TEST_LIBRARY_ALPHA));
}

TEST(cvnCLayoutRegistry, EveryLoadNeedsItsUnloadAndTheLastOneFrees)
{
    cvnCLayoutRegistry registry;
    ASSERT_EQ(1, registry.LoadLibrary(kAlpha));
    ASSERT_EQ(1, registry.LoadLibrary(kAlpha));
    cvnILayoutFactory* const alpha = registry.FindLayout(kAlphaOwn);
    ASSERT_NE(nullptr, alpha);

    EXPECT_EQ(1, registry.UnloadLibrary(kAlpha));
    EXPECT_EQ(alpha, registry.FindLayout(kAlphaOwn));
    EXPECT_TRUE(IsResident(TEST_LIBRARY_ALPHA));

    // Registered once for both loads, so the library's one unregistration clears the names.
    EXPECT_EQ(1, registry.UnloadLibrary(kAlpha));
    EXPECT_EQ(nullptr, registry.FindLayout(kAlphaOwn));
    EXPECT_EQ(nullptr, registry.FindLayout(kShared));
    EXPECT_FALSE(IsResident(TEST_LIBRARY_ALPHA));
    EXPECT_EQ(0, registry.UnloadLibrary(kAlpha));
}

TEST(cvnCLayoutRegistry, FailedLoadLeavesNoTrace)
{
    struct Case {
        const char* what;
        const char16_t* path;
    };
    const Case cases[] = {
        {"null path", nullptr},
        {"empty path", u""},
        {"missing file", u"/nonexistent/layouts/libNoSuchLayouts.so"},
        {"library without UnregisterLayout", kNoUnregister},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cvnCLayoutRegistry registry;
        EXPECT_EQ(0, registry.LoadLibrary(c.path));
        EXPECT_EQ(nullptr, registry.FindLayout(kShared));
        EXPECT_EQ(nullptr, registry.FindLayout(kGammaOwn));
        EXPECT_EQ(0, registry.UnloadLibrary(c.path));
    }
    EXPECT_FALSE(IsResident(TEST_LIBRARY_NO_UNREGISTER));
}

TEST(cvnCLayoutRegistry, UnloadOfWhatIsNotLoadedReturnsZero)
{
    cvnCLayoutRegistry registry;
    ASSERT_EQ(1, registry.LoadLibrary(kAlpha));
    const char16_t* const paths[] = {nullptr, u"", kBeta};
    for (const char16_t* path : paths) {
        EXPECT_EQ(0, registry.UnloadLibrary(path));
    }
    EXPECT_NE(nullptr, registry.FindLayout(kAlphaOwn));
    EXPECT_EQ(1, registry.UnloadLibrary(kAlpha));
}

TEST(cvnCLayoutRegistry, NameStackKeepsEveryRegistrationAndRemovesFromTheFront)
{
    FakeFactory f1, f2, f3;
    struct Step {
        bool add;
        cvnILayoutFactory* factory;
        cvnILayoutFactory* found;  // FindLayout after the step
    };
    const Step steps[] = {
        {true, &f1, &f1},
        {true, &f2, &f2},
        {true, &f1, &f1},
        {false, &f1, &f1},  // the front f1 goes: [f2, f1]
        {false, &f3, &f1},  // not in the stack
        {false, &f1, &f2},
        {false, &f2, nullptr},
        {false, &f2, nullptr},  // the name is gone
        {true, &f3, &f3},
    };
    cvnCLayoutRegistry registry;
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(index++);
        if (s.add) {
            registry.RegisterLayout(kShared, s.factory);
        } else {
            registry.UnregisterLayout(kShared, s.factory);
        }
        EXPECT_EQ(s.found, registry.FindLayout(kShared));
    }
}

TEST(cvnCLayoutRegistry, LibraryRegistersIntoTheRegistryThatLoadedIt)
{
    cvnCLayoutRegistry* const shared = cvnCLayoutRegistry::Instance();
    ASSERT_EQ(shared, cvnCLayoutRegistry::Instance());
    cvnCLayoutRegistry own;

    ASSERT_EQ(1, own.LoadLibrary(kAlpha));
    ASSERT_EQ(1, cvnLayouts::LoadLibrary(kBeta));
    EXPECT_NE(nullptr, own.FindLayout(kAlphaOwn));
    EXPECT_EQ(nullptr, own.FindLayout(kBetaOwn));
    EXPECT_NE(nullptr, cvnLayouts::FindLayout(kBetaOwn));
    EXPECT_EQ(nullptr, cvnLayouts::FindLayout(kAlphaOwn));
    EXPECT_EQ(shared->FindLayout(kShared), cvnLayouts::FindLayout(kShared));

    EXPECT_EQ(0, cvnLayouts::UnloadLibrary(kAlpha));
    EXPECT_EQ(1, cvnLayouts::UnloadLibrary(kBeta));
    EXPECT_EQ(nullptr, cvnLayouts::FindLayout(kShared));
    EXPECT_NE(nullptr, own.FindLayout(kShared));
    EXPECT_EQ(1, own.UnloadLibrary(kAlpha));
}

TEST(cvnCLayoutRegistry, DestroyedRegistryFreesItsLibraries)
{
    {
        cvnCLayoutRegistry registry;
        ASSERT_EQ(1, registry.LoadLibrary(kAlpha));
        ASSERT_EQ(1, registry.LoadLibrary(kAlpha));
        ASSERT_EQ(1, registry.LoadLibrary(kBeta));
    }
    EXPECT_FALSE(IsResident(TEST_LIBRARY_ALPHA));
    EXPECT_FALSE(IsResident(TEST_LIBRARY_BETA));
}

TEST(cvnCLayoutRegistry, ConcurrentLoadsLookupsAndUnloads)
{
    constexpr int kRounds = 200;
    cvnCLayoutRegistry registry;
    std::atomic<int> failures{0};
    auto worker = [&](const char16_t* path, const char* own) {
        for (int i = 0; i < kRounds; ++i) {
            // While this thread holds its load, its names must resolve.
            const bool ok = registry.LoadLibrary(path) == 1 && registry.FindLayout(own) != nullptr &&
                            registry.FindLayout(kShared) != nullptr && registry.UnloadLibrary(path) == 1;
            if (!ok) {
                ++failures;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back(worker, kAlpha, kAlphaOwn);
        threads.emplace_back(worker, kBeta, kBetaOwn);
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(nullptr, registry.FindLayout(kShared));
    EXPECT_FALSE(IsResident(TEST_LIBRARY_ALPHA));
    EXPECT_FALSE(IsResident(TEST_LIBRARY_BETA));
}

}  // namespace
