// A device root with the map renderer installed, the renderer's bold font in its place and a
// resource manager whose day skin is "\Skins\Town.msd" with its colour file beside it; and the
// town skin written for it.
#pragma once

#include "MapRendererResources.h"
#include "ProductConfig.h"
#include "ResourceManager.h"
#include "cvnSkinWriter.h"
#include "testing/cvnHostTestRoot.h"

#include <QPixmapCache>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace skinfixture {

namespace W = cvnSkinWriter;

constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// What the town skin holds.
constexpr int kBackgroundTop = 262;     // the drawing's background colours
constexpr int kBackgroundBottom = 263;
constexpr int kColourCount = 264;
constexpr int kLineTable = 1;
constexpr int kRoadSymbol = 2;
constexpr int kLabelTable = 2;
constexpr int kLabelSymbol = 8;  // a text style in font slot 2
constexpr int kPointTable = 4;
constexpr int kPinSymbol = 5;    // images 16 x 16 (keyed), 24 x 24 and 32 x 32 (alpha)
constexpr uint16_t kKey = 0xF800;

inline W::Node LineSymbol(int32_t number, int32_t colour)
{
    W::Node style = W::Style(3, 0);
    style.Int32(0).Int32(0);
    return W::Symbol(number, {0}, W::List({W::Colour(colour)}), W::List({style}), W::List({}));
}

// A text style of painter type 8 drawing through the font engine's slot.
inline W::Node LabelSymbol(int32_t number, int16_t slot)
{
    W::Node style = W::Style(8, 3);
    style.Int32(0).Int32(0).Int32(static_cast<uint16_t>(slot));
    return W::Symbol(number, {0}, W::List({W::Colour(0)}), W::List({style}), W::List({}));
}

// A 16-bit image whose first pixel is the key colour, the others the fill.
inline W::Node KeyedImage(int16_t side, uint16_t fill)
{
    std::string pixels;
    for (int i = 0; i < side * side; ++i) {
        const uint16_t pixel = i == 0 ? kKey : fill;
        pixels.push_back(static_cast<char>(pixel & 0xFF));
        pixels.push_back(static_cast<char>(pixel >> 8));
    }
    return W::Image(kKey, side, side, 0x10, 16, pixels);
}

inline W::Node AlphaImage(int16_t side)
{
    return W::Image(0, side, side, 0x80, 32, std::string(static_cast<size_t>(side) * side * 4, '\x7F'));
}

// The skin with the background colour at 262 and 263 and the road in roadColour.
inline std::string TownSkin(uint16_t background = 0x07E0, int32_t roadColour = 0x1234)
{
    std::vector<W::Node> colours;
    for (int i = 0; i < kColourCount; ++i)
        colours.push_back(W::Colour(i == kBackgroundTop || i == kBackgroundBottom ? background : i));
    std::array<W::Node, 7> categories;
    for (W::Node& category : categories)
        category = W::EmptyCategory();
    categories[kLineTable] = W::Category(kLineTable, W::List({}), W::List({LineSymbol(kRoadSymbol, roadColour)}));
    categories[kLabelTable] = W::Category(kLabelTable, W::List({}), W::List({LabelSymbol(kLabelSymbol, 2)}));
    W::Node pin = W::Style(1, 2);
    pin.Int32(5).Int32(0);
    categories[kPointTable] = W::Category(
        kPointTable, W::List({KeyedImage(16, 0x001F), KeyedImage(24, 0x07E0), AlphaImage(32)}),
        W::List({W::Symbol(kPinSymbol, {0}, W::List({W::Colour(1)}), W::List({pin}),
                           W::List({W::ImageRef(0), W::ImageRef(1), W::ImageRef(2)}))}));
    return W::Bytes(W::Skin(12, 1, W::List(colours), categories));
}

class MapSkinTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::ResetForTest(1);
        InstallMapRenderer(&renderer_);
        std::filesystem::create_directories(Host("HDD/APP"));
        std::filesystem::copy_file(kDejaVuBold, Host("HDD/APP/BT_Bold.ttf"));
        WriteHost("Skins/Town.msd", TownSkin());
        WriteHost("Skins/Town.clr", "Town 1 2\n0 0 0 0\n100 255 255 255\n");
    }
    void TearDown() override
    {
        manager_.reset();
        InstallMapRenderer(nullptr);
        QPixmapCache::clear();
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        DeviceRootTest::TearDown();
    }

    ResourceManager& Manager()
    {
        if (manager_ == nullptr) {
            ResourceServices services;
            services.iniString = [](const char* section, const char* key) {
                if (QByteArray(section) != "SKIN")
                    return QString();
                if (QByteArray(key) == "DefaultSkinPath")
                    return QStringLiteral("\\Skins\\");
                return QByteArray(key) == "DefaultDaySkin" ? QStringLiteral("Town") : QString();
            };
            manager_ = std::make_unique<ResourceManager>(std::move(services));
        }
        return *manager_;
    }

    MapRendererResources renderer_;
    std::unique_ptr<ResourceManager> manager_;
};

}  // namespace skinfixture
