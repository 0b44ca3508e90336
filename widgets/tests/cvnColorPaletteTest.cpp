// The colour palette, driven by taps on its swatches.
#include <QSignalSpy>
#include <QTest>

#include "cvnColorIndicatorCtrl.h"
#include "cvnColorPaletteCtrl.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

class Palette : public cvnWidgetTesting::ScreenTest {
protected:
    // A palette on the screen, shown and with its swatches made.
    cvnColorPaletteCtrl* ShownPalette()
    {
        auto* palette = new cvnColorPaletteCtrl(&Screen());
        palette->setGeometry(0, 0, kScreenWidth, kScreenHeight);
        palette->show();
        Settle();
        return palette;
    }

    static QList<cvnActiveColorIndicatorCtrl*> Swatches(cvnColorPaletteCtrl& palette)
    {
        return palette.findChildren<cvnActiveColorIndicatorCtrl*>(Qt::FindDirectChildrenOnly);
    }
};

TEST_F(Palette, TheDefaultGridOfTwelveSwatches)
{
    cvnColorPaletteCtrl* palette = ShownPalette();
    cvnWidgetTesting::SaveScreenshot(*palette, QStringLiteral("palette_default"));
    const auto swatches = Swatches(*palette);
    ASSERT_EQ(swatches.size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(swatches[i]->geometry(), QRect((i % 3) * 65, (i / 3) * 65, 61, 61)) << i;
        EXPECT_EQ(swatches[i]->margin(), 10) << i;
        EXPECT_EQ(swatches[i]->userData(), i);
        EXPECT_EQ(swatches[i]->selected(), i == 0) << i;
    }
    EXPECT_EQ(palette->selectedColorIndex(), 0u);
    EXPECT_EQ(palette->selectedColorRGB(), 0xFF0000FFu);
    // The blue tile of swatch 0 and the yellow frame round it.
    const QImage shown = cvnWidgetTesting::Render(*palette);
    EXPECT_EQ(shown.pixel(30, 20), 0xFF0000FFu);
    const QColor frame = shown.pixelColor(6, 30);
    EXPECT_TRUE(frame.red() > 200 && frame.green() > 200 && frame.blue() < 60);
    EXPECT_NE(shown.pixelColor(65 + 6, 30), frame) << "no frame round swatch 1";
}

TEST_F(Palette, AnIndexAskedBeforeTheSwatchesExistIsAppliedOnceTheyDo)
{
    auto* palette = new cvnColorPaletteCtrl(&Screen());
    palette->setSelectedColorIndex(5);
    EXPECT_EQ(palette->selectedColorIndex(), 0u);
    palette->show();
    Settle();
    EXPECT_EQ(palette->selectedColorIndex(), 5u);
    EXPECT_TRUE(Swatches(*palette)[5]->selected());
    EXPECT_FALSE(Swatches(*palette)[0]->selected());
    palette->setSelectedColorIndex(12);
    EXPECT_EQ(palette->selectedColorIndex(), 5u) << "past the swatches";
}

TEST_F(Palette, PaletteValuesAreReadAsHexadecimalAndMadeOpaque)
{
    cvnColorPaletteCtrl* palette = ShownPalette();
    palette->setPaletteValues({QStringLiteral("ff0000"), QStringLiteral("00ff00"), QStringLiteral("zz")});
    EXPECT_EQ(palette->colors(), (QVector<uint>{0xFFFF0000u, 0xFF00FF00u, 0xFF000000u}));
    EXPECT_EQ(palette->paletteValues(),
              (QStringList{QStringLiteral("ff0000"), QStringLiteral("00ff00"), QStringLiteral("000000")}));
    const auto swatches = Swatches(*palette);
    ASSERT_EQ(swatches.size(), 3);
    EXPECT_EQ(swatches[2]->color(), 0xFF000000u);
    palette->setPaletteValues({});
    EXPECT_EQ(palette->colors().size(), 3) << "an empty list is ignored";
}

TEST_F(Palette, NearestColourCountsEveryChannelAndTheFirstOfEqualsWins)
{
    cvnColorPaletteCtrl* palette = ShownPalette();
    palette->selectNearestColor(qRgb(254, 1, 1));
    EXPECT_EQ(palette->selectedColorIndex(), 3u);
    palette->setColors({0xFF102030u, 0xFF102030u, 0xFFFFFFFFu});
    palette->selectNearestColor(0x00FFFFFEu);  // alpha does not count
    EXPECT_EQ(palette->selectedColorIndex(), 2u);
    palette->selectNearestColor(0xFF102030u);
    EXPECT_EQ(palette->selectedColorIndex(), 0u);
}

TEST_F(Palette, ATapMakesTheSwatchCurrentAndAnnouncesItsIndex)
{
    cvnColorPaletteCtrl* palette = ShownPalette();
    QSignalSpy selected(palette, &cvnColorPaletteCtrl::sigSelected);
    auto swatches = Swatches(*palette);
    QTest::mouseClick(swatches[4], Qt::LeftButton, {}, QPoint(30, 30));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 4);
    EXPECT_EQ(palette->selectedColorIndex(), 4u);
    EXPECT_TRUE(swatches[4]->selected());
    EXPECT_FALSE(swatches[0]->selected());

    // Tapping the current swatch keeps it and announces it again.
    QTest::mouseClick(swatches[4], Qt::LeftButton, {}, QPoint(30, 30));
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).toInt(), 4);
    EXPECT_TRUE(swatches[4]->selected());
}

TEST_F(Palette, APressReleasedOutsideLeavesTheCurrentSwatch)
{
    cvnColorPaletteCtrl* palette = ShownPalette();
    QSignalSpy selected(palette, &cvnColorPaletteCtrl::sigSelected);
    auto swatches = Swatches(*palette);
    auto frameAt = [&](QPoint at) {
        const QColor c = cvnWidgetTesting::Render(*palette).pixelColor(at);
        return c.red() > 200 && c.green() > 200 && c.blue() < 60;
    };
    const QPoint frame0(6, 30);
    const QPoint frame4(65 + 6, 65 + 30);
    QTest::mousePress(swatches[4], Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_TRUE(frameAt(frame4)) << "the pressed swatch shows the frame";
    EXPECT_FALSE(frameAt(frame0)) << "the current one hides it";
    QTest::mouseRelease(swatches[4], Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(palette->selectedColorIndex(), 0u);
    EXPECT_TRUE(frameAt(frame0));
    EXPECT_FALSE(frameAt(frame4));
}

TEST_F(Palette, TheSameCellCountMovesTheSwatchesAnotherMakesThemAgain)
{
    cvnColorPaletteCtrl* palette = ShownPalette();
    palette->setSelectedColorIndex(7);
    const auto before = Swatches(*palette);
    palette->setDimensions(QSize(6, 2));
    auto after = Swatches(*palette);
    EXPECT_EQ(after, before) << "moved, not made again";
    EXPECT_EQ(after[7]->geometry(), QRect(65, 65, 61, 61));
    EXPECT_EQ(after[5]->geometry(), QRect(5 * 65, 0, 61, 61));
    EXPECT_EQ(palette->selectedColorIndex(), 7u);

    palette->setDimensions(QSize(0, 4));
    EXPECT_EQ(palette->dimensions(), QSize(6, 2)) << "ignored";

    palette->setDimensions(QSize(3, 5));
    Settle();
    after = Swatches(*palette);
    ASSERT_EQ(after.size(), 12) << "twelve colours in fifteen cells";
    EXPECT_EQ(after[11]->geometry(), QRect(2 * 65, 3 * 65, 61, 61));
    EXPECT_EQ(palette->selectedColorIndex(), 0u) << "made again, the first is current";
}

TEST_F(Palette, SizesPushEachOtherAndMarginsMoveTheGrid)
{
    cvnColorPaletteCtrl* palette = ShownPalette();
    palette->setIndicatorSize(70);
    EXPECT_EQ(palette->selectionSize(), 70);
    auto swatches = Swatches(*palette);
    EXPECT_EQ(swatches[1]->geometry(), QRect(74, 0, 70, 70));
    EXPECT_EQ(swatches[1]->margin(), 0);

    palette->setSelectionSize(50);
    EXPECT_EQ(palette->indicatorSize(), 50);
    palette->setLeftMargin(3);
    palette->setTopMargin(7);
    EXPECT_EQ(swatches[4]->geometry(), QRect(3 + 54, 7 + 54, 50, 50));
    palette->setIndicatorSize(0);
    palette->setSelectionSize(-1);
    EXPECT_EQ(palette->indicatorSize(), 50);
    EXPECT_EQ(palette->selectionSize(), 50);
}

}  // namespace
