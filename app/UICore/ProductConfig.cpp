#include "ProductConfig.h"

#include "CorvanaControls.h"
#include "WidgetsTransition.h"
#include "cvnHeap.h"
#include "cvnHostMemory.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// The heap area the memory set-up adds, and the memory division it records (storage pages).
constexpr std::size_t kAddedHeapBytes = 0x1400000;  // 20 MB
constexpr uint32_t kMemoryDivisionPages = 256;

// Dashboard data-field types run from 0 to this; each model leaves some out.
constexpr int kLastDataFieldType = 40;

struct Column {
    bool media;
    bool demoMode;
    bool profiles;
    bool mapsMenu;
    bool poiSearch;
    bool awards;
    bool flag10;
    int word12;
    int word16;
    bool keypadNavigation;
    bool animations;
    bool memorySetUp;
    std::initializer_list<int> excludedDataFields;
};

// One column per model kind.
const std::array<Column, 4>& Columns()
{
    static const std::array<Column, 4> columns = {{
        {true, true, true, true, true, false, true, 1, 0, false, true, false, {}},
        {false, true, false, true, true, false, true, 0, 0, true, false, true, {3}},
        {false, true, false, false, false, false, true, 0, 0, true, false, true, {3, 5, 17, 18, 27, 28, 29, 30}},
        {false, true, false, true, false, true, false, 0, 1, true, false, true,
         {3, 5, 8, 10, 11, 14, 16, 17, 18, 27, 28, 29, 30, 31, 32}},
    }};
    return columns;
}

ProductConfig::AddHeapCall g_addHeap = nullptr;
int g_nextModelKind = ProductConfig::kSelectedModelKind;
ProductConfig* g_config = nullptr;  // never destroyed, as the device's

}  // namespace

const ProductConfig& ProductConfig::Instance()
{
    if (!g_config) {
        g_config = new ProductConfig;
        g_config->SetUp(g_nextModelKind);
    }
    return *g_config;
}

void ProductConfig::SetUp(int modelKind)
{
    // Another kind leaves the table empty and sets nothing.
    if (modelKind < 0 || modelKind >= static_cast<int>(Columns().size()))
        return;
    const Column& column = Columns()[static_cast<std::size_t>(modelKind)];
    m_modelKind = modelKind;
    m_media = column.media;
    m_demoMode = column.demoMode;
    m_profiles = column.profiles;
    m_mapsMenu = column.mapsMenu;
    m_poiSearch = column.poiSearch;
    m_awards = column.awards;

    CorvanaControls::SetKeypadNavigation(column.keypadNavigation);
    WidgetsTransitionSettings::SetAnimationsEnabled(column.animations);

    for (int type = 0; type <= kLastDataFieldType; ++type) {
        if (std::find(column.excludedDataFields.begin(), column.excludedDataFields.end(), type) ==
            column.excludedDataFields.end())
            m_dataFieldTypes.push_back(type);
    }
    std::sort(m_dataFieldTypes.begin(), m_dataFieldTypes.end());

    m_flag10 = column.flag10;
    m_word12 = column.word12;
    m_word16 = column.word16;

    // The results are not used: a device without the memory runs with the pool it has.
    if (column.memorySetUp) {
        cvnHost::SetSystemMemoryDivision(kMemoryDivisionPages);
        (g_addHeap ? g_addHeap : cvnHM_AddHeap)(kAddedHeapBytes);
    }
}

int ProductConfig::GetModelKind() { return Instance().m_modelKind; }
bool ProductConfig::HasMedia() { return Instance().m_media; }
bool ProductConfig::HasDemoMode() { return Instance().m_demoMode; }
bool ProductConfig::HasProfiles() { return Instance().m_profiles; }
bool ProductConfig::HasMapsMenu() { return Instance().m_mapsMenu; }
bool ProductConfig::HasPoiSearch() { return Instance().m_poiSearch; }
bool ProductConfig::HasAwards() { return Instance().m_awards; }
bool ProductConfig::GetFlag10() { return Instance().m_flag10; }
int ProductConfig::GetWord12() { return Instance().m_word12; }
int ProductConfig::GetWord16() { return Instance().m_word16; }
const std::vector<int>& ProductConfig::GetDataFieldTypes() { return Instance().m_dataFieldTypes; }

void ProductConfig::SortDataFieldTypes(const std::function<bool(int, int)>& before)
{
    Instance();
    std::stable_sort(g_config->m_dataFieldTypes.begin(), g_config->m_dataFieldTypes.end(), before);
}

void ProductConfig::SetAddHeapCallForTest(AddHeapCall call)
{
    g_addHeap = call;
}

void ProductConfig::ResetForTest(int modelKind)
{
    delete g_config;
    g_config = nullptr;
    g_nextModelKind = modelKind;
}
