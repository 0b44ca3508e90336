#include "DebugLines.h"
#include "FaultImage.h"
#include "FaultScreen.h"
#include "FaultWatch.h"

#include "cvnDebugWindow.h"
#include "cvnScreenService.h"
#include "testing/cvnHostWindowTesting.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Header(uint8_t kind, uint8_t check, uint16_t width, uint16_t height)
{
    std::string header(16, '\0');
    header[0] = char(kind);
    header[1] = char(check);
    header[2] = char(width);
    header[3] = char(width >> 8);
    header[4] = char(height);
    header[5] = char(height >> 8);
    return header;
}

// A run of count pixels of a 5-bit plane value, as packed runs of at most 8 + 127 pixels.
void Runs(std::string& plane, uint32_t count, uint8_t value, int bits)
{
    const uint32_t longest = bits == 5 ? 8 + 127 : 4 + 127;
    while (count > 0) {
        const uint32_t take = std::min(count, longest);
        const uint32_t base = bits == 5 ? 8 : 4;
        if (take >= base) {
            plane.push_back(char((bits == 5 ? 7 << 5 : 3 << 6) | value));
            plane.push_back(char(take - base));
        } else {
            plane.push_back(char(((take - 1) << bits) | value));
        }
        count -= take;
    }
}

// A plain image: the top half red, the bottom half blue, over w x h pixels.
std::string PlainImage(uint16_t w, uint16_t h)
{
    const uint32_t half = uint32_t(w) * (h / 2);
    const uint32_t all = uint32_t(w) * h;
    std::string red, green, blue;
    Runs(red, half, 31, 5);
    Runs(red, all - half, 0, 5);
    Runs(green, all, 0, 6);
    Runs(blue, half, 0, 5);
    Runs(blue, all - half, 31, 5);
    // 12, the green and blue offsets as two-byte packed numbers, then the planes.
    std::string stream(5, '\0');
    stream[0] = 12;
    const uint32_t greenAt = uint32_t(stream.size() + red.size());
    const uint32_t blueAt = greenAt + uint32_t(green.size());
    stream[1] = char(0x80 | (greenAt & 0x7F));
    stream[2] = char(greenAt >> 7);
    stream[3] = char(0x80 | (blueAt & 0x7F));
    stream[4] = char(blueAt >> 7);
    return Header(kFaultImagePlain, 32, w, h) + stream + red + green + blue;
}

class FaultScreen : public cvnHostTesting::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        SetDebugPrintPause(0);
        ASSERT_TRUE(cvnScreenService::Open());
    }
    void TearDown() override
    {
        CloseFaultWindow();
        cvnScreenService::Shutdown();
        SetDebugPrintPause(10);
        WindowTest::TearDown();
    }
    QImage Shown(const char* png)
    {
        QWidget* window = FaultWindow();
        EXPECT_NE(window, nullptr);
        const QImage image = window ? window->grab().toImage() : QImage();
        image.save(QString(FAULT_SCREENSHOT_DIR) + "/" + png);
        return image;
    }
};

TEST_F(FaultScreen, BoxOfTheImageOrOfTheScreen)
{
    struct Case {
        std::string file;
        FaultWindowBox box;
        bool loaded;
    };
    const Case cases[] = {
        {"", {15, 20, 210, 280}, false},  // no file
        {Header(0x02, 32, 200, 100).substr(0, 15), {15, 20, 210, 280}, false},
        {Header(0x02, 33, 200, 100) + "\x0c", {15, 20, 210, 280}, false},
        {Header(0x10, 32, 200, 100) + "\x0c", {15, 20, 210, 280}, false},
        {Header(0x82, 32, 2001, 100) + "\x0c", {15, 20, 210, 280}, false},
        {Header(0x02, 32, 200, 100) + "\x0c", {20, 110, 200, 100}, true},
        {Header(0x02, 32, 300, 100) + "\x0c", {-30, 110, 300, 100}, true},
        {Header(0x82, 32, 2000, 2000), {-880, -840, 2000, 2000}, true},
    };
    for (const Case& c : cases) {
        if (!c.file.empty())
            WriteHost("bsod.img", c.file);
        const FaultImageState state = LoadBSODImage(c.file.empty() ? u"\\none.img" : u"\\bsod.img", 240, 320);
        EXPECT_EQ(state.loaded, c.loaded) << c.file.size();
        EXPECT_EQ(state.box.x, c.box.x);
        EXPECT_EQ(state.box.y, c.box.y);
        EXPECT_EQ(state.box.width, c.box.width);
        EXPECT_EQ(state.box.height, c.box.height);
    }
}

TEST_F(FaultScreen, ImageIsPaintedInItsWindow)
{
    WriteHost("bsod.img", PlainImage(200, 100));
    ASSERT_TRUE(CreateFaultWindow(u"\\bsod.img"));
    const QImage image = Shown("fault_image.png");
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(FaultWindow()->windowFlags() & Qt::WindowStaysOnTopHint, Qt::WindowStaysOnTopHint);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(FaultWindow()->pos(), QPoint((screen.width() - 200) / 2, (screen.height() - 100) / 2));
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(199, 49), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 50), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(150, 99), qRgb(0, 0, 255));
}

// Without a usable picture the framed box with its three lines; a stream that starts wrong
// shows it too, in a window of the image's size.
TEST_F(FaultScreen, TextBoxWhenNoPictureCanBeShown)
{
    std::string broken = PlainImage(120, 90);
    broken[16] = 13;
    WriteHost("broken.img", broken);
    for (const auto& [path, png, size] : {std::tuple {u"\\missing.img", "fault_textbox.png", QSize()},
                                          std::tuple {u"\\broken.img", "fault_textbox_broken.png", QSize(120, 90)}}) {
        ASSERT_TRUE(CreateFaultWindow(path));
        const QImage image = Shown(png);
        if (size.isValid()) {
            EXPECT_EQ(image.size(), size);
        }
        const QPalette colours = QGuiApplication::palette();
        EXPECT_EQ(image.pixel(0, 0), colours.color(QPalette::Highlight).rgb());
        EXPECT_EQ(image.pixel(3, 3), colours.color(QPalette::Button).rgb());
        // Ink on each of the three lines' heights, none in the band between the box's top and them.
        const int h = image.height();
        auto ink = [&](int y) {
            for (int x = 2; x < image.width() - 2; ++x)
                if (image.pixel(x, y) != colours.color(QPalette::Button).rgb())
                    return true;
            return false;
        };
        bool first = false, second = false, third = false;
        for (int dy = -5; dy <= 5; ++dy) {
            first |= ink(h / 2 - h / 8 + dy);
            second |= ink(h / 2 + dy);
            third |= ink(h / 2 + h / 8 + dy);
        }
        EXPECT_TRUE(first && second && third);
        EXPECT_FALSE(ink(6));
        CloseFaultWindow();
    }
}

// A blended image whose alpha is 0 everywhere shows the screen below it unchanged.
TEST_F(FaultScreen, ZeroAlphaShowsTheScreenBelow)
{
    const uint16_t w = 40, h = 30;
    std::string red, green, blue, alpha;
    Runs(red, w * h, 31, 5);
    Runs(green, w * h, 63, 6);
    Runs(blue, w * h, 31, 5);
    Runs(alpha, w * h, 0, 5);
    std::string stream = "\x0c";
    const uint32_t redAt = 4 + uint32_t(alpha.size());
    stream += char(redAt);
    stream += char(redAt + red.size());
    stream += char(redAt + red.size() + green.size());
    WriteHost("blend.img", Header(kFaultImageBlended, 32, w, h) + stream + alpha + red + green + blue);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    cvnShotPixels below {w, h, {}};
    for (int i = 0; i < w * h; ++i)
        below.bgr.insert(below.bgr.end(), {0, 0, uint8_t(i % 2 ? 0 : 255)});
    const auto under = cvnScreenService::ShowPicture((screen.width() - w) / 2, (screen.height() - h) / 2, below);
    ASSERT_TRUE(CreateFaultWindow(u"\\blend.img"));
    const QImage image = Shown("fault_blend_zero_alpha.png");
    ASSERT_EQ(image.size(), QSize(w, h));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));  // through the 15-bit words
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
    cvnScreenService::Close(under);
}

// The lines the loader and the painting hand to the debugging window, by image file.
TEST_F(FaultScreen, LoaderAndPaintingLines)
{
    std::string wrongStream = PlainImage(40, 30);
    wrongStream[16] = 13;
    const struct {
        std::string file;
        std::vector<std::u16string> lines;
    } cases[] = {
        {PlainImage(40, 30), {u"Bmp-section created.\r\n", u"BSOD shall be shown.\r\n"}},
        {wrongStream, {u"Bmp-section created.\r\n", u"MixImage error.\r\n", u"BSOD shall be shown.\r\n"}},
        {Header(0x02, 32, 40, 30).substr(0, 15), {u"LoadBSODImage: Header read error.\r\n", u"BSOD shall be shown.\r\n"}},
        {Header(0x02, 33, 40, 30) + "\x0c",
         {u"LoadBSODImage: Wrong header context.\r\n", u"BSOD shall be shown.\r\n"}},
    };
    for (const auto& c : cases) {
        WriteHost("bsod.img", c.file);
        DebugLines lines;
        std::atomic<bool> listening{false}, done{false};
        std::thread sinkThread([&] {
            auto sink = lines.Listen();
            ASSERT_TRUE(sink);
            listening = true;
            PumpUntil(*sink, [&] { return done.load(); });
        });
        ASSERT_TRUE(cvnHostTesting::Eventually([&] { return listening.load(); }));
        ASSERT_TRUE(CreateFaultWindow(u"\\bsod.img"));
        done = true;
        sinkThread.join();
        CloseFaultWindow();
        EXPECT_EQ(lines.Lines(), c.lines) << c.file.size();
    }
}

TEST_F(FaultScreen, ShotOfTheScreen)
{
    ASSERT_TRUE(CreateFaultScreenShot(u"\\shot.bmp"));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const std::string bytes = ReadHost("shot.bmp");
    EXPECT_EQ(bytes.size(), 54u + ((3u * screen.width() + 3) & ~3u) * screen.height());
    EXPECT_EQ(QImage(QString::fromStdString(Host("shot.bmp"))).size(), screen);
}

}  // namespace
