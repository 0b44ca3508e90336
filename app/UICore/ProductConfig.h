// The product configuration: the features of the device model, built once on first use, that
// the interface asks instead of testing the device. Building it also applies the model's
// process-wide settings: keypad navigation in the widget library, the transition animations
// and the memory set-up (a 20 MB heap area). The program is built for model kind 1.
//
// First use happens on the start-up thread before any other thread exists (the start-up of
// the application core asks for the model kind first); afterwards the table is only read, but for the
// order of the data-field types, which the interface thread sorts.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

class ProductConfig {
public:
    // The model kind this program serves; the table below knows kinds 0 to 3.
    static constexpr int kSelectedModelKind = 1;

    static int GetModelKind();
    // Camera, pictures, video and voice memos; the media flow exists only with them.
    static bool HasMedia();
    static bool HasDemoMode();
    static bool HasProfiles();
    // The "Maps" entry of the map context menu and the map version line.
    static bool HasMapsMenu();
    static bool HasPoiSearch();
    // Awards, their unlockable backgrounds and award icons.
    static bool HasAwards();
    // Map tracks switch: the map's "GoTo" entry asks for object mask 15 (14 when clear).
    static bool GetFlag10();
    // Not 0: the platform start-up waits (at most 3000 ms) for the shell manager.
    static int GetWord12();
    // 1: the map's return goes to the main menu instead of the map screen.
    static int GetWord16();
    // The dashboard data-field types offered, ascending until a field type list sorts them.
    static const std::vector<int>& GetDataFieldTypes();
    // Sorts the offered types in place (stable); the order holds for every later list.
    static void SortDataFieldTypes(const std::function<bool(int, int)>& before);

    // Tests only. The heap call of the memory set-up (null: cvnHM_AddHeap again).
    using AddHeapCall = int (*)(std::size_t bytes) noexcept;
    static void SetAddHeapCallForTest(AddHeapCall call);
    // Forgets the configuration; the next accessor builds it for the given kind.
    static void ResetForTest(int modelKind = kSelectedModelKind);

    ProductConfig(const ProductConfig&) = delete;
    ProductConfig& operator=(const ProductConfig&) = delete;

private:
    ProductConfig() = default;
    static const ProductConfig& Instance();
    void SetUp(int modelKind);

    int m_modelKind = 0;
    bool m_media = false;
    bool m_demoMode = false;
    bool m_profiles = false;
    bool m_mapsMenu = false;
    bool m_poiSearch = false;
    bool m_awards = false;
    bool m_flag10 = false;
    int m_word12 = 0;
    int m_word16 = 0;
    std::vector<int> m_dataFieldTypes;
};
