// The map screens' base on the map view layout over the town map: the wiring to the flow and
// the map view while shown and hidden, the zoom buttons, the cursor images that follow
// CURRENT_LOCATION_ICON from a component thread, the keypad cursor's coordinates against
// GeographicLib's GeoConvert, and the coordinates of the object a pop-up shows.
#include "MapScreenFixture.h"

#include "BaseMapPopUp.h"
#include "BrightnessPopupScreen.h"
#include "CvnMapControl.h"
#include "CvnNorthUpWidget.h"
#include "CvnTextBox.h"
#include "FakeUnitFormatter.h"
#include "IMapQuickInfo.h"
#include "MapBaseScreen.h"
#include "MapViewZoom.h"
#include "UnitFormatter.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <thread>

namespace {

using namespace mapscreentest;

// The map view layout has everything the base uses but the compass.
class PlainMapScreen : public MapBaseScreen {
public:
    PlainMapScreen(QObject* owner, QWidget* parent) : MapBaseScreen(owner, parent)
    {
        SetLayoutName(QStringLiteral("MapViewScreen"));
    }

protected:
    void OnLayoutLoaded() override
    {
        MapBaseScreen::OnLayoutLoaded();
        QueryProviders(Owner());
    }
};

class MapBaseScreenTest : public MapScreenTest {
protected:
    PlainMapScreen& MakeScreen()
    {
        screen_ = new PlainMapScreen(flow_, flow_);
        screen_->setGeometry(0, 0, 240, 320);
        screen_->show();
        Settle();
        return *screen_;
    }
    QString Text(const char* name) const
    {
        auto* box = screen_->findChild<CvnTextBox*>(QLatin1String(name));
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }

    PlainMapScreen* screen_ = nullptr;
};

class KeypadMapBaseScreenTest : public MapBaseScreenTest {
protected:
    void SetUp() override
    {
        keypad_ = true;
        MapBaseScreenTest::SetUp();
    }
};

TEST_F(MapBaseScreenTest, ShownItFollowsTheMapViewAndTheFlowOnceHiddenNothing)
{
    PlainMapScreen& screen = MakeScreen();
    screen.hide();
    screen.show();
    Settle();
    EXPECT_EQ(flow_->Receivers(SIGNAL(MapClicked(QPoint))), 1);
    ASSERT_TRUE(screen.IsConnected());
    EXPECT_FALSE(provider().GetScaleText().isEmpty());
    EXPECT_EQ(Text("txtScale"), provider().GetScaleText());
    EXPECT_EQ(Text("txtScaleShadow"), provider().GetScaleText());
    emit provider().NorthUpChanged(135, 0, 1);
    EXPECT_EQ(screen.findChild<CvnNorthUpWidget*>()->angle(), 135);

    screen.SetLatLonText(QStringLiteral("kept?"));
    screen.hide();
    EXPECT_FALSE(screen.IsConnected());
    EXPECT_TRUE(Text("txtLatLon").isEmpty());
    emit provider().ScaleChanged(QStringLiteral("9 mi"));
    emit provider().NorthUpChanged(45, 0, 1);
    EXPECT_NE(Text("txtScale"), QStringLiteral("9 mi"));
    EXPECT_EQ(screen.findChild<CvnNorthUpWidget*>()->angle(), 135);

    // A flow without a compass data provider leaves the screen without providers.
    flow_->compass = nullptr;
    PlainMapScreen bare(flow_, flow_);
    bare.show();
    Settle();
    EXPECT_EQ(bare.GetMapViewProvider(), nullptr);
    EXPECT_FALSE(bare.IsConnected());
}

TEST_F(MapBaseScreenTest, ATapOnZoomInChangesTheScaleText)
{
    PlainMapScreen& screen = MakeScreen();
    QWidget* zoomIn = screen.findChild<QWidget*>(QStringLiteral("ZoomIn"));
    ASSERT_NE(zoomIn, nullptr);
    ASSERT_TRUE(zoomIn->isVisible());
    const QString before = Text("txtScale");
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    for (int frame = 0; frame < 20 && (provider().StepTicker().PendingSteps() != 0 ||
                                       provider().StepTicker().RemainingFrames() != 0);
         ++frame) {
        provider().StepKeyZoom();
        Ticks() += 100;
    }
    EXPECT_NE(Text("txtScale"), before);
    EXPECT_EQ(Text("txtScale"), provider().GetScaleText());
}

TEST_F(KeypadMapBaseScreenTest, TheLocationIconFromAComponentThreadChoosesTheCursorImage)
{
    const char* const plain = ":/Icons/i_Cursor.mif";
    const char* const cross = ":/Icons/i_CursorCross.mif";
    const char* const mark = ":/Icons/i_CursorM.mif";
    struct Case {
        int value;
        const char* image;
    };
    const Case cases[] = {{-1, plain}, {0, cross}, {1, cross}, {2, mark}, {3, plain},
                          {4, cross},  {5, cross}, {6, mark},  {7, plain}};
    PlainMapScreen& screen = MakeScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::thread component([this, &c] {
            settings_->Send(MapBaseScreen::kLocationIconId, cvnCSettingValue(static_cast<int32_t>(c.value)));
        });
        component.join();
        Settle();
        EXPECT_EQ(screen.CursorImageFile(), QLatin1String(c.image));
        EXPECT_EQ(screen.PanCursorImageFile(), QLatin1String(plain));
    }
    // Under keypad navigation the zoom buttons are hidden.
    EXPECT_FALSE(screen.findChild<QWidget*>(QStringLiteral("ZoomIn"))->isVisible());
}

TEST_F(MapBaseScreenTest, WithoutKeypadNavigationTheLocationIconIsNotFollowed)
{
    const int before = settings_->subscribed[MapBaseScreen::kLocationIconId];
    PlainMapScreen& screen = MakeScreen();
    EXPECT_EQ(settings_->subscribed[MapBaseScreen::kLocationIconId], before);
    settings_->Send(MapBaseScreen::kLocationIconId, cvnCSettingValue(int32_t{2}));
    Settle();
    EXPECT_TRUE(screen.CursorImageFile().isEmpty());
}

// ---- The keypad cursor's coordinates.

// GeoConvert -u -p 0 and -d -p 0 of 47.01 8.01 (GeographicLib): "32n 424749 5206751" and
// 47d00'36.0"N 008d00'36.0"E.
constexpr double kCursorLatitude = 47.01;
constexpr double kCursorLongitude = 8.01;
constexpr int kUtmZone = 32;
constexpr int kUtmEasting = 424749;
constexpr int kUtmNorthing = 5206751;
constexpr double kLatitudeSeconds = 36.0;
constexpr double kLongitudeSeconds = 36.0;

class CursorCoordinatesTest : public KeypadMapBaseScreenTest {
protected:
    // The keypad cursor on the place, the view at its finest level around it; the metres and
    // arc seconds one pixel spans there.
    void PutCursorOnThePlace()
    {
        MakeScreen();
        Fix(kTownLongitude, kTownLatitude);
        provider().CenterOn(kCursorLongitude, kCursorLatitude, provider().LowestZoomLevel());
        EnginePoint p;
        draw().GeoToScreen(&p, kCursorLongitude, kCursorLatitude);
        provider().SetCursorAnchor(p.x, p.y, kCursorLongitude, kCursorLatitude);
        double here[3];
        double right[3];
        double below[3];
        draw().ScreenToGeo(here, p.x, p.y);
        draw().ScreenToGeo(right, p.x + 1, p.y);
        draw().ScreenToGeo(below, p.x, p.y + 1);
        pixelSeconds_ = 3600.0 * std::max(std::abs(right[0] - here[0]), std::abs(below[1] - here[1]));
        // A degree of latitude is 111 km; a second 31 m.
        pixelMetres_ = pixelSeconds_ * 31.0;
        ASSERT_LT(pixelSeconds_, 0.5);
    }
    static void UseGrid(UnitFormatter& f, int grid, const char16_t* format)
    {
        f.ApplySetting(UnitFormatter::kPrimarySystem, cvnCSettingValue(static_cast<int32_t>(grid)));
        f.ApplySetting(UnitFormatter::kPrimaryDatum, cvnCSettingValue(int32_t{0}));
        f.ApplySetting(UnitFormatter::kPrimaryAccuracy, cvnCSettingValue(int32_t{0}));
        f.ApplySetting(UnitFormatter::kPrimaryZone, cvnCSettingValue(format));
    }

    double pixelSeconds_ = 0.0;
    double pixelMetres_ = 0.0;
};

TEST_F(CursorCoordinatesTest, TheCursorsPositionInTheGridAndInDegreesAsGeoConvertGivesIt)
{
    UnitFormatter formatter;
    SetUnitFormatter(&formatter);
    PutCursorOnThePlace();

    // A latitude taken for the longitude would land in another zone, far off.
    UseGrid(formatter, 1, u"");
    screen_->ShowCursorCoordinates();
    const QStringList grid = Text("txtLatLon").split(QStringLiteral(" / "));
    ASSERT_EQ(grid.size(), 3) << Text("txtLatLon").toStdString();
    EXPECT_TRUE(grid[0].startsWith(QString::number(kUtmZone))) << grid[0].toStdString();
    ASSERT_TRUE(grid[1].endsWith(QLatin1Char('E')));
    ASSERT_TRUE(grid[2].endsWith(QLatin1Char('N')));
    EXPECT_LE(std::abs(grid[1].chopped(1).toInt() - kUtmEasting), pixelMetres_ + 1.0);
    EXPECT_LE(std::abs(grid[2].chopped(1).toInt() - kUtmNorthing), pixelMetres_ + 1.0);

    UseGrid(formatter, 0, u"Degree/Minute/Second");
    screen_->ShowCursorCoordinates();
    const QString degrees = Text("txtLatLon");
    const QRegularExpression form(QStringLiteral("^47\u00B000'([0-9.]+)\" N / 8\u00B000'([0-9.]+)\" E$"));
    const QRegularExpressionMatch match = form.match(degrees);
    ASSERT_TRUE(match.hasMatch()) << degrees.toStdString();
    EXPECT_LE(std::abs(match.captured(1).toDouble() - kLatitudeSeconds), pixelSeconds_ + 0.05);
    EXPECT_LE(std::abs(match.captured(2).toDouble() - kLongitudeSeconds), pixelSeconds_ + 0.05);
    SetUnitFormatter(nullptr);
}

// A coordinate's parts as a provider gives them and the text shown for them.
struct CoordinateCase {
    const char* first;
    const char* second;
    const char* zone;
    const char* text;
};

TEST_F(CursorCoordinatesTest, TheTextFollowsTheFormOfTheParts)
{
    FakeUnitFormatter formatter;
    PutCursorOnThePlace();
    const CoordinateCase cases[] = {
        {"N/A", "N/A", "", "N/A / N/A"},
        {"5206751", "424749", "32T", "32T / 424749E / 5206751N"},
        // A grid without zones.
        {"0123456", "0654321", "", "0654321E / 0123456N"},
        {"47\xC2\xB0" "00.600' N", "8\xC2\xB0" "00.600' E", "", "47\xC2\xB0" "00.600' N / 8\xC2\xB0" "00.600' E"},
    };
    for (const CoordinateCase& c : cases) {
        formatter.primaryCoordinates = {QString::fromUtf8(c.first), QString::fromUtf8(c.second), QLatin1String(c.zone)};
        screen_->ShowCursorCoordinates();
        EXPECT_EQ(Text("txtLatLon"), QString::fromUtf8(c.text));
    }
    // Without a map view the bar stays empty.
    screen_->SetProviders(nullptr, &extras_, &sunMoon_, &compass_);
    screen_->ShowCursorCoordinates();
    EXPECT_TRUE(Text("txtLatLon").isEmpty());
}

// ---- The coordinates of a pop-up's object.

class ObjectAt : public IMapQuickInfo {
public:
    unsigned GetBearingSector() override { return 0; }
    int GetReverseBearing() override { return 180; }
    QString GetCoordinateText1() override { return first; }
    QString GetCoordinateText2() override { return second; }
    QString GetCoordinateText3() override { return zone; }
    QString first, second, zone;
};

class StillPopUp : public BaseMapPopUp {
public:
    using BaseMapPopUp::BaseMapPopUp;
    void UpdatePosition() override {}
};

TEST_F(MapBaseScreenTest, APopUpsObjectGivesTheCoordinatesAfterAMapClick)
{
    PlainMapScreen& screen = MakeScreen();
    ObjectAt object;
    auto* popUp = new StillPopUp(screen.findChild<CvnMapControl*>());
    popUp->SetQuickInfo(&object);
    popUp->show();
    const CoordinateCase cases[] = {
        {"47\xC2\xB0" "00.600' N", "8\xC2\xB0" "00.600' E", "", "47\xC2\xB0" "00.600' N 8\xC2\xB0" "00.600' E"},
        {"5206751", "424749", "32T", "32T 424749E 5206751N"},
        {"0123456", "0654321", "", "0123456 0654321"},
    };
    for (const CoordinateCase& c : cases) {
        object.first = QString::fromUtf8(c.first);
        object.second = QString::fromUtf8(c.second);
        object.zone = QLatin1String(c.zone);
        emit flow_->MapClicked(QPoint(10, 10));
        Settle();
        screen.repaint();
        EXPECT_EQ(Text("txtLatLon"), QString::fromUtf8(c.text));
    }
    // A hidden pop-up gives none.
    popUp->hide();
    emit flow_->MapClicked(QPoint(10, 10));
    screen.repaint();
    EXPECT_TRUE(Text("txtLatLon").isEmpty());
}

TEST_F(MapBaseScreenTest, AnOpenBrightnessPopUpKeepsTheFocusWhenTheMapTakesIt)
{
    PlainMapScreen& screen = MakeScreen();
    auto* control = screen.findChild<CvnMapControl*>(QStringLiteral("cvnMapControl"));
    ASSERT_NE(control, nullptr);
    screen.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control);

    auto* brightness = new BrightnessPopupScreen(host_);
    brightness->show();
    Settle();
    control->clearFocus();
    screen.setFocus();
    // The pop-up hands it on to one of its own controls.
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == brightness || brightness->isAncestorOf(focus));
    delete brightness;

    // Without the pop-up the map control takes the focus again.
    screen.clearFocus();
    screen.setFocus();
    EXPECT_EQ(QApplication::focusWidget(), control);
}

}  // namespace
