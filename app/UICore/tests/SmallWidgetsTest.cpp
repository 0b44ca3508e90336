// The direction and geocache pictures of status indicators, the data-field text style, the
// consumed-data notifier, and the two map overlays: the highlight's centre and the pin's arrow
// turned around the anchor.
#include "CConsumedDataNotifier.h"
#include "ControlsLanguage.h"
#include "CvnAnimationCtrl.h"
#include "CvnIcon.h"
#include "CvnStatusIndicator.h"
#include "DisplayRules.h"
#include "IMapQuickInfo.h"
#include "MapOverlays.h"
#include "cvnWidgetScreenFixture.h"
#include "cvnWidgetTesting.h"

#include <QFont>
#include <climits>
#include <gtest/gtest.h>

namespace {

class IndicatorTest : public cvnUICoreTesting::WidgetScreenTest {
protected:
    void SetUp() override
    {
        WidgetScreenTest::SetUp();
        indicator_.setImages(Pictures(QStringLiteral("state"), 8));
    }
    CvnStatusIndicator indicator_;
};

TEST_F(IndicatorTest, DirectionsShowTheirSectorAndOthersHide)
{
    for (unsigned direction = 0; direction < 8; ++direction) {
        indicator_.hide();
        SetStatusIndicatorState(&indicator_, direction);
        EXPECT_FALSE(indicator_.isHidden()) << direction;
        EXPECT_EQ(indicator_.status(), static_cast<int>(direction) + 1);
    }
    for (unsigned direction : {8u, 45u, UINT_MAX}) {
        indicator_.show();
        SetStatusIndicatorState(&indicator_, direction);
        EXPECT_TRUE(indicator_.isHidden()) << direction;
    }
}

TEST_F(IndicatorTest, GeocacheStatusesKeepTheVisibilityUnlessUnknown)
{
    const std::pair<int, int> known[] = {{1, 2}, {2, 1}, {4, 4}, {8, 3}};
    for (bool hidden : {true, false}) {
        for (auto [status, state] : known) {
            indicator_.setHidden(hidden);
            SetGeocacheStatusIndicator(&indicator_, status);
            EXPECT_EQ(indicator_.isHidden(), hidden) << status;
            EXPECT_EQ(indicator_.status(), state) << status;
        }
    }
    for (int status : {0, 3, 16, -1}) {
        indicator_.show();
        SetGeocacheStatusIndicator(&indicator_, status);
        EXPECT_TRUE(indicator_.isHidden()) << status;
    }
}

class TextStyleTest : public ::testing::Test {
protected:
    void TearDown() override { CorvanaControls::ControlsLanguage::Destroy(); }
};

TEST_F(TextStyleTest, SizeClassesTypesAndLanguage)
{
    struct Case {
        QSize box;
        int type;
        bool chinese;
        int sizeClass;
        int pixelSize;
        bool singleLine;
        bool ellipsis;
    };
    const Case cases[] = {
        {{240, 60}, 5, false, 2, 16, true, false},
        {{180, 60}, 5, true, 0, 6, false, false},
        {{180, 60}, 5, false, 0, 12, false, false},
        {{200, 200}, 0, true, 0, 11, false, false},
        {{240, 40}, 4, false, 1, 12, true, false},
        {{240, 45}, 0, false, 1, 20, false, false},
        {{240, 46}, 0, false, 2, 20, false, false},
        {{240, 101}, 4, false, 3, 18, false, false},
        {{240, 100}, 0, false, 2, 20, false, false},
        {{201, 120}, 1, false, 3, 30, false, false},
        {{240, 60}, 9, false, 2, 20, false, true},
        {{120, 60}, 14, false, 0, 20, false, true},
    };
    for (const Case& c : cases) {
        CorvanaControls::ControlsLanguage::Instance()->SetCurrentLanguage(c.chinese ? QLocale::Chinese : QLocale::English);
        DataFieldTextStyle style;
        style.pixelSize = 99;
        style.singleLine = true;
        style.ellipsis = true;
        style.wordWrap = true;
        ComputeDataFieldTextStyle(c.box, c.type, style);
        EXPECT_EQ(DataFieldSizeClass(c.box), c.sizeClass);
        EXPECT_EQ(style.pixelSize, c.pixelSize) << c.box.width() << "x" << c.box.height() << " type " << c.type;
        EXPECT_EQ(style.singleLine, c.singleLine) << c.type;
        EXPECT_EQ(style.ellipsis, c.ellipsis) << c.type;
        EXPECT_FALSE(style.wordWrap);
    }
}

TEST_F(TextStyleTest, TextsTooWideShrinkForSomeTypes)
{
    struct Case {
        QSize box;
        int type;
        bool chinese;
        const char* text;
        int pixelSize;
    };
    const char* wide = "A destination with a long name";
    const Case cases[] = {
        {{240, 60}, 9, false, wide, 16},
        {{240, 40}, 9, false, wide, 12},
        {{240, 120}, 9, false, wide, 18},
        {{240, 60}, 9, false, "Home", 20},
        {{180, 60}, 19, false, "123456789012.5 km", 16},
        {{240, 40}, 19, false, "123456789012345678.5 km", 12},
        {{180, 60}, 20, true, "123456789012.5 km", 11},
        {{240, 60}, 1, false, wide, 20},
    };
    QFont font(QStringLiteral("Liberation Sans"));
    for (const Case& c : cases) {
        CorvanaControls::ControlsLanguage::Instance()->SetCurrentLanguage(c.chinese ? QLocale::Chinese : QLocale::English);
        DataFieldTextStyle style;
        style.font = &font;
        style.text = QString::fromLatin1(c.text);
        ComputeDataFieldTextStyle(c.box, c.type, style);
        EXPECT_EQ(style.pixelSize, c.pixelSize) << c.text << " type " << c.type;
    }
}

class Handler : public CConsumedDataNotifier::IConsumedDataHandler {
public:
    void OnConsumedData(int dataId, int index) override { calls.push_back({dataId, index}); }
    std::vector<std::pair<int, int>> calls;
};

TEST(ConsumedDataNotifierTest, DeliversToTheHandlerOnlyWhenOneIsSet)
{
    CConsumedDataNotifier notifier;
    EXPECT_EQ(notifier.GetItemCount(), 0);
    EXPECT_EQ(notifier.Handler(), nullptr);
    // Through the announcement, as the data-consumer base sends it.
    emit notifier.DataArrived(0x1B001129, 0);
    notifier.SubscribeAll();
    emit notifier.DataArrived(0x1B001129, 0);

    Handler handler;
    notifier.SetHandler(&handler);
    emit notifier.DataArrived(0x1B001129, 2);
    notifier.SetHandler(nullptr);
    emit notifier.DataArrived(0x1B001129, 3);
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0], std::make_pair(0x1B001129, 2));
}

class FixedBearing : public IMapQuickInfo {
public:
    int GetReverseBearing() override { return reverse; }
    unsigned GetBearingSector() override { return 0; }
    int reverse = 0;
};

class OverlayTest : public cvnUICoreTesting::WidgetScreenTest {
protected:
    void SetUp() override
    {
        WidgetScreenTest::SetUp();
        AddLayout("Pin", QSize(60, 60), [](QWidget* root) {
            root->setProperty("Offset", QPoint(30, 40));
            auto* pin = new CvnIcon(root);
            pin->setObjectName(QStringLiteral("picPin"));
            pin->setImage(cvnWidgetTesting::Solid(QSize(10, 10), Qt::blue));
            pin->setGeometry(0, 0, 10, 10);
            auto* arrow = new CvnIcon(root);
            arrow->setObjectName(QStringLiteral("picArrow"));
            arrow->setImage(cvnWidgetTesting::Solid(QSize(6, 10), Qt::red));
            arrow->setGeometry(40, 0, 6, 10);
        });
        AddLayout("AnimatedHighlight", QSize(40, 20), [](QWidget* root) {
            root->setProperty("Center", QPoint(20, 10));
            auto* animation = new CvnAnimationCtrl(root);
            animation->setObjectName(QStringLiteral("AnimatedHighlightClass"));
        });
    }
};

TEST_F(OverlayTest, ThePinsArrowPointsBackAroundTheAnchor)
{
    Pin pin(host_);
    pin.resize(60, 60);
    pin.show();
    EXPECT_EQ(pin.Offset(), QPoint(30, 40));
    EXPECT_TRUE(pin.findChild<CvnIcon*>(QStringLiteral("picArrow"))->isHidden());
    EXPECT_TRUE(pin.findChild<CvnIcon*>(QStringLiteral("picPin"))->isHidden());

    // Without an object only the bubble itself paints.
    QImage bare = cvnWidgetTesting::Render(pin);
    EXPECT_NE(bare.pixelColor(5, 5), QColor(Qt::blue));

    FixedBearing bearing;
    pin.SetQuickInfo(&bearing);
    QImage north = cvnWidgetTesting::Render(pin);
    EXPECT_EQ(north.pixelColor(5, 5), QColor(Qt::blue));
    // From (27, 26) to (32, 35): 14 pixels above the anchor down to 4 above it.
    EXPECT_EQ(north.pixelColor(30, 27), QColor(Qt::red));
    EXPECT_EQ(north.pixelColor(30, 35), QColor(Qt::red));
    EXPECT_NE(north.pixelColor(30, 45), QColor(Qt::red));

    bearing.reverse = 180;
    pin.update();
    QImage south = cvnWidgetTesting::Render(pin);
    EXPECT_EQ(south.pixelColor(30, 52), QColor(Qt::red));
    EXPECT_NE(south.pixelColor(30, 30), QColor(Qt::red));

    bearing.reverse = 90;
    QImage east = cvnWidgetTesting::Render(pin);
    // A quarter turn clockwise: the arrow lies right of the anchor.
    EXPECT_EQ(east.pixelColor(40, 40), QColor(Qt::red));
    EXPECT_NE(east.pixelColor(22, 40), QColor(Qt::red));
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(pin, QStringLiteral("PinEast")).isEmpty());
}

TEST_F(OverlayTest, TheHighlightMovesItsCentreOntoThePoint)
{
    auto* highlight = new AnimatedHighlight(host_);
    EXPECT_TRUE(highlight->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(highlight->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(highlight->Center(), QPoint(20, 10));
    highlight->MoveCenterTo(QPoint(100, 100));
    EXPECT_EQ(highlight->pos(), QPoint(80, 90));
    highlight->Start();
    highlight->Stop();
    highlight->close();
    RunEvents();
}

}  // namespace
