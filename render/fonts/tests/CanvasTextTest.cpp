// The blend canvas hands scalable text to the font engine with its whole bitmap.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "BlendCanvas.h"
#include "cvnCFontEngine.h"
#include "testing/cvnHostTestRoot.h"

namespace {

constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kWidth = 160;
constexpr int kHeight = 80;

class CanvasText : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("HDD/APP"));
        std::filesystem::copy_file(kDejaVuBold, Host("HDD/APP/BT_Bold.ttf"));
    }
};

TEST_F(CanvasText, DrawsWhatTheEngineDrawsIgnoringTheClip)
{
    cvnCFontEngine engine;
    ASSERT_TRUE(engine.IsFontReady(0));
    std::vector<uint16_t> direct(kWidth * kHeight, 0xFFFF);
    std::vector<uint16_t> viaCanvas(direct);
    BlendCanvas canvas(viaCanvas.data(), kWidth, kHeight);
    canvas.SetClipRect(0, 10, 0, 10);  // not looked at

    engine.DrawTextHorizontal(direct.data(), 16, kWidth, kHeight, 0, u"Hamburg", 20, 30, 0, true,
                              0xF800);
    canvas.DrawTextHorizontal(u"Hamburg", &engine, 0, 20, 30, 0, 1, 0xF800);
    EXPECT_EQ(viaCanvas, direct);
    EXPECT_NE(direct, std::vector<uint16_t>(kWidth * kHeight, 0xFFFF));

    engine.DrawText(direct.data(), 16, kWidth, kHeight, 0, u"Rue", 80, 50, 3, -2, 0x07E0, 0, 0);
    canvas.DrawText(u"Rue", &engine, 0, 80, 50, 3, -2, 0x07E0, 0, 0);
    EXPECT_EQ(viaCanvas, direct);

    // Without an engine or a text nothing happens.
    canvas.DrawTextHorizontal(u"x", nullptr, 0, 20, 30, 0, 0, 0);
    canvas.DrawText(nullptr, &engine, 0, 20, 30, 1, 0, 0, 0, 0);
    EXPECT_EQ(viaCanvas, direct);
}

}  // namespace
