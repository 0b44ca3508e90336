// The product configuration: the columns of the model kinds, the settings building applies,
// and the single set-up however it is first asked for.
#include "ProductConfig.h"

#include "CorvanaControls.h"
#include "Qt4Values.h"
#include "WidgetsTransition.h"
#include "cvnHostMemory.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<std::size_t> g_heapCalls;

int RecordAddHeap(std::size_t bytes) noexcept
{
    g_heapCalls.push_back(bytes);
    return 1;
}

class ProductConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_heapCalls.clear();
        ProductConfig::SetAddHeapCallForTest(RecordAddHeap);
        CorvanaControls::SetKeypadNavigation(false);
        WidgetsTransitionSettings::SetAnimationsEnabled(true);
        cvnHost::SetSystemMemoryDivision(0);
    }
    void TearDown() override
    {
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        CorvanaControls::SetKeypadNavigation(false);
        WidgetsTransitionSettings::SetAnimationsEnabled(false);
        cvnHost::SetSystemMemoryDivision(0);
    }
};

std::vector<int> AllBut(std::initializer_list<int> excluded)
{
    std::vector<int> types;
    for (int type = 0; type <= 40; ++type) {
        if (std::find(excluded.begin(), excluded.end(), type) == excluded.end())
            types.push_back(type);
    }
    return types;
}

TEST_F(ProductConfigTest, EachModelKindHasItsColumn)
{
    struct Column {
        int kind;
        bool media, demoMode, profiles, mapsMenu, poiSearch, awards, flag10;
        int word12, word16;
        bool keypad, animations, memorySetUp;
        std::vector<int> dataFieldTypes;
    };
    const Column columns[] = {
        {0, true, true, true, true, true, false, true, 1, 0, false, true, false, AllBut({})},
        {1, false, true, false, true, true, false, true, 0, 0, true, false, true, AllBut({3})},
        {2, false, true, false, false, false, false, true, 0, 0, true, false, true,
         AllBut({3, 5, 17, 18, 27, 28, 29, 30})},
        {3, false, true, false, true, false, true, false, 0, 1, true, false, true,
         AllBut({3, 5, 8, 10, 11, 14, 16, 17, 18, 27, 28, 29, 30, 31, 32})},
    };
    for (const Column& c : columns) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        ProductConfig::ResetForTest(c.kind);
        EXPECT_EQ(ProductConfig::GetModelKind(), c.kind);
        EXPECT_EQ(ProductConfig::HasMedia(), c.media);
        EXPECT_EQ(ProductConfig::HasDemoMode(), c.demoMode);
        EXPECT_EQ(ProductConfig::HasProfiles(), c.profiles);
        EXPECT_EQ(ProductConfig::HasMapsMenu(), c.mapsMenu);
        EXPECT_EQ(ProductConfig::HasPoiSearch(), c.poiSearch);
        EXPECT_EQ(ProductConfig::HasAwards(), c.awards);
        EXPECT_EQ(ProductConfig::GetFlag10(), c.flag10);
        EXPECT_EQ(ProductConfig::GetWord12(), c.word12);
        EXPECT_EQ(ProductConfig::GetWord16(), c.word16);
        EXPECT_EQ(ProductConfig::GetDataFieldTypes(), c.dataFieldTypes);
        EXPECT_EQ(Qt4::KeypadNavigationEnabled(), c.keypad);
        EXPECT_EQ(WidgetsTransitionSettings::AnimationsEnabled(), c.animations);
        EXPECT_EQ(g_heapCalls, c.memorySetUp ? std::vector<std::size_t>{0x1400000} : std::vector<std::size_t>{});
        EXPECT_EQ(cvnHost::SystemMemoryDivision(), c.memorySetUp ? 256u : 0u);
    }
}

TEST_F(ProductConfigTest, TheProductIsModelKindOneWithFortyDataFieldTypes)
{
    ProductConfig::ResetForTest();
    EXPECT_EQ(ProductConfig::GetModelKind(), 1);
    EXPECT_FALSE(ProductConfig::HasMedia());  // so no media flow
    EXPECT_TRUE(Qt4::KeypadNavigationEnabled());
    EXPECT_FALSE(WidgetsTransitionSettings::AnimationsEnabled());
    const std::vector<int>& types = ProductConfig::GetDataFieldTypes();
    EXPECT_EQ(types.size(), 40u);
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
    EXPECT_EQ(std::find(types.begin(), types.end(), 3), types.end());
}

TEST_F(ProductConfigTest, TwoDifferentFirstAccessorsBuildOneConfigurationWithOneHeapArea)
{
    ProductConfig::ResetForTest();
    const std::vector<int>* types = &ProductConfig::GetDataFieldTypes();
    EXPECT_FALSE(ProductConfig::HasMedia());
    EXPECT_EQ(ProductConfig::GetModelKind(), 1);
    EXPECT_EQ(&ProductConfig::GetDataFieldTypes(), types);
    EXPECT_EQ(g_heapCalls, std::vector<std::size_t>{0x1400000});

    ProductConfig::ResetForTest();
    EXPECT_TRUE(ProductConfig::HasDemoMode());
    EXPECT_EQ(ProductConfig::GetWord12(), 0);
    EXPECT_EQ(ProductConfig::GetDataFieldTypes().size(), 40u);
    EXPECT_EQ(g_heapCalls.size(), 2u);  // once more for the new configuration only
}

TEST_F(ProductConfigTest, AnUnknownModelKindLeavesTheTableEmptyAndSetsNothing)
{
    for (int kind : {-1, 4}) {
        SCOPED_TRACE(kind);
        ProductConfig::ResetForTest(kind);
        EXPECT_EQ(ProductConfig::GetModelKind(), 0);
        EXPECT_FALSE(ProductConfig::HasDemoMode());
        EXPECT_TRUE(ProductConfig::GetDataFieldTypes().empty());
        EXPECT_FALSE(Qt4::KeypadNavigationEnabled());
        EXPECT_TRUE(WidgetsTransitionSettings::AnimationsEnabled());  // as the test left it
        EXPECT_TRUE(g_heapCalls.empty());
        EXPECT_EQ(cvnHost::SystemMemoryDivision(), 0u);
    }
}

}  // namespace
