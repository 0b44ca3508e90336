// The tide and current station screens as a person meets them, over profile doubles: the
// period around the chosen moment and its marker, the readouts under the graph's cursor, a drag
// that pans, the header, the buttons, a station without data, the turn icons, and a layout
// unloaded and built again while the old widgets still wait for their deletion.
#include "NavCurrentsScreen.h"
#include "SettingsScreensFixture.h"
#include "StationGraphOverlays.h"
#include "StationObjectDoubles.h"
#include "StationProfileDoubles.h"
#include "TideCurrentScreen.h"

#include "CvnStatusIndicator.h"
#include "HeaderItems.h"
#include "CvnTextBox.h"
#include "cvnSimpleGraphView.h"

#include <QImage>
#include <QPointer>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using cvnSettingsTesting::NotHidden;
using cvnStationTesting::CurrentProfileDouble;
using cvnStationTesting::StationCurve;
using cvnStationTesting::TideProfileDouble;
using Base = cvnSettingsTesting::SettingsScreensTest<cvnCommonScreensTesting::MainFramePopupTest>;

// A station with a red icon, seen from 3.2 nm away.
class FakeStation : public cvnStationTesting::StationObjectDouble {
public:
    FakeStation()
    {
        name = QStringLiteral("Point Jefferson");
        iconColour = QColor(200, 40, 40);
        position.reset(new cvnStationTesting::PositionInfoDouble);
        position->distance = QStringLiteral("3.2 nm");
        position->location = QStringLiteral("Elliott Bay");
        position->arrowSector = 2;
        position->compassSector = 1;
    }
};

// The station flow's side: the station, the profiles and the buttons' slots.
class StationOwner : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    const ns_PlaceSearch::ISearchableMapObject* station = nullptr;
    INavCurrentProfile* current = nullptr;
    INavTideProfile* tide = nullptr;
    std::vector<std::string> calls;

    Q_INVOKABLE void QueryInterface(const ns_PlaceSearch::ISearchableMapObject** out) { *out = station; }
    Q_INVOKABLE void QueryInterface(INavCurrentProfile** out) { *out = current; }
    Q_INVOKABLE void QueryInterface(INavTideProfile** out) { *out = tide; }

public slots:
    void SendBackEvent() { calls.push_back("back"); }
    void OnDDEClicked() { calls.push_back("details"); }
    void OnLocationClicked() { calls.push_back("location"); }
    void OnContextMenuClicked() { calls.push_back("menu"); }
    void OnGoClicked() { calls.push_back("go"); }
    void OnPreviewOnMapClicked() { calls.push_back("preview"); }
};

enum class Kind { Current, Tide };

struct KindCase {
    Kind kind;
    const char* name;
    const char* valueBox;
};

constexpr KindCase kKinds[] = {
    {Kind::Current, "NavCurrentsScreen", "txtSpeed"},
    {Kind::Tide, "TideCurrentScreen", "txtLevel"},
};

QDateTime Utc(int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 6, 15), QTime(hour, minute), Qt::UTC);
}

class TideStationScreensTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (HasFatalFailure())
            return;
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(false);
        owner_ = new StationOwner(frame_);
        owner_->setGeometry(0, 0, 240, 320);
        owner_->show();
        owner_->station = &station_;
        owner_->current = &current_;
        owner_->tide = &tide_;
    }
    void TearDown() override
    {
        delete owner_;
        RunEvents();
        Base::TearDown();
    }

    TideStationScreen* Show(Kind kind)
    {
        if (kind == Kind::Current)
            return ShowFullSize(static_cast<TideStationScreen*>(new NavCurrentsScreen(owner_, owner_)));
        return ShowFullSize(static_cast<TideStationScreen*>(new TideCurrentScreen(owner_, owner_)));
    }
    StationCurve& Curve(Kind kind) { return kind == Kind::Current ? static_cast<StationCurve&>(current_) : tide_; }

    static QString Text(QWidget* screen, const char* name)
    {
        auto* box = screen->findChild<CvnTextBox*>(QLatin1String(name));
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }
    static int Status(QWidget* screen, const char* name)
    {
        auto* indicator = screen->findChild<CvnStatusIndicator*>(QLatin1String(name));
        return indicator != nullptr ? indicator->status() : -1;
    }
    // The x in the graph of the overlay's marker, -1 without one.
    static int MarkerX(TideStationScreen* screen)
    {
        QPoint at;
        if (screen->Overlay() == nullptr || screen->Graph() == nullptr ||
            !screen->Graph()->IndexToControlCoord(screen->Overlay()->MarkerIndex(), at))
            return -1;
        return at.x();
    }
    // A finger on the graph's plot, moved by dx and lifted.
    static void Drag(cvnSimpleGraphView* graph, int dx)
    {
        ASSERT_NE(graph, nullptr);
        const QRect plot = graph->drawingArea();
        const QPoint from(plot.center().x() + (dx < 0 ? 40 : -40), plot.center().y());
        QTest::mousePress(graph, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(graph, from + QPoint(dx * step / 4, 0));
        QTest::mouseRelease(graph, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
        RunEvents();
    }

    StationOwner* owner_ = nullptr;
    FakeStation station_;
    CurrentProfileDouble current_;
    TideProfileDouble tide_;
};

// 200 columns 180 s apart around 12:00: the period starts at 07:00, the marker stands on the
// middle column and the cursor's readouts show the chosen moment, which the profile last read.
TEST_F(TideStationScreensTest, ThePeriodCentresTheChosenMomentWithTheMarkerMidPlot)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        StationCurve& curve = Curve(c.kind);
        TideStationScreen* screen = Show(c.kind);
        ASSERT_NE(screen->Graph(), nullptr);
        const QRect plot = screen->Graph()->drawingArea();
        ASSERT_EQ(plot.width(), 200);
        EXPECT_EQ(curve.graphSize, plot.size());
        EXPECT_TRUE(curve.fillOutside);
        ASSERT_EQ(curve.shows.size(), 1u);
        EXPECT_EQ(curve.shows[0].first, static_cast<double>(Utc(7).toSecsSinceEpoch()));
        EXPECT_EQ(curve.shows[0].second, 180.0);
        EXPECT_EQ(MarkerX(screen), plot.x() + 100);
        ASSERT_FALSE(curve.readColumns.empty());
        EXPECT_EQ(curve.readColumns.back(), curve.NowColumn());
        EXPECT_EQ(Text(screen, "txtTime"), QStringLiteral("12:00"));
        EXPECT_EQ(Text(screen, "txtDate"), QStringLiteral("15-Jun-26"));
        EXPECT_FALSE(Text(screen, c.valueBox).isEmpty());

        // A new period from the flow (a picked day) centres its own moment.
        curve.Choose(Utc(20, 30));
        ASSERT_EQ(curve.shows.size(), 2u);
        EXPECT_EQ(curve.shows[1].first, static_cast<double>(Utc(15, 30).toSecsSinceEpoch()));
        EXPECT_EQ(MarkerX(screen), plot.x() + 100);
        EXPECT_EQ(Text(screen, "txtTime"), QStringLiteral("20:30"));
        SaveScreen(*screen, QString::fromLatin1(c.name) + QStringLiteral("_graph"));
        delete screen;
    }
}

// The profile's sector in sixteenths (whole degrees first, as the profile counts them) is the
// indicator's status less one.
TEST_F(TideStationScreensTest, TheCurrentsDirectionShowsItsSixteenthOfTheCircle)
{
    TideStationScreen* screen = Show(Kind::Current);
    const struct {
        double degrees;
        int status;
    } cases[] = {{0.0, 1}, {22.5, 1}, {23.0, 2}, {360.0, 1}, {180.0, 9}, {359.7, 16}};
    int minute = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        current_.direction = c.degrees;
        current_.Choose(Utc(12, ++minute));
        EXPECT_EQ(Status(screen, "siDirection"), c.status);
    }
}

// Rising water shows the first picture, falling the second.
TEST_F(TideStationScreensTest, TheTideShowsWhetherTheWaterRisesOrFalls)
{
    TideStationScreen* screen = Show(Kind::Tide);
    // The double's wave rises through whole periods and falls through their halves.
    constexpr qint64 kPeriod = 44712;
    const qint64 base = (Utc(12).toSecsSinceEpoch() / kPeriod) * kPeriod;
    tide_.Choose(QDateTime::fromSecsSinceEpoch(base, Qt::UTC));
    EXPECT_EQ(Status(screen, "siDirection"), TideCurrentScreen::kRising);
    tide_.Choose(QDateTime::fromSecsSinceEpoch(base + kPeriod / 2, Qt::UTC));
    EXPECT_EQ(Status(screen, "siDirection"), TideCurrentScreen::kFalling);
}

// A drag of 60 pixels to the left pans the profile to the new first column: the cursor's
// readouts move 3 hours on and the marker 60 pixels left.
TEST_F(TideStationScreensTest, ADragPansTheProfileAndTheReadoutsFollow)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        StationCurve& curve = Curve(c.kind);
        curve.pans.clear();
        TideStationScreen* screen = Show(c.kind);
        const QRect plot = screen->Graph()->drawingArea();
        Drag(screen->Graph(), -60);
        ASSERT_EQ(curve.pans.size(), 1u);
        EXPECT_EQ(curve.ColumnTime(200), static_cast<double>(Utc(10).toSecsSinceEpoch()));
        EXPECT_EQ(Text(screen, "txtTime"), QStringLiteral("15:00"));
        EXPECT_EQ(MarkerX(screen), plot.x() + 40);
        // After the rebuild the marked moment, not the cursor's point, was read last: the day
        // the flow's tables open on.
        EXPECT_EQ(curve.readColumns.back(), curve.NowColumn());
        delete screen;
    }
}

// The layout unloaded (a change of screen size) and built again: the old graph, still waiting
// for its deletion, no longer reaches the screen; a pan on the new one updates the new readouts.
TEST_F(TideStationScreensTest, ALayoutReloadThenAPanReachesOnlyTheNewWidgets)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        StationCurve& curve = Curve(c.kind);
        curve.pans.clear();
        TideStationScreen* screen = Show(c.kind);
        QPointer<cvnSimpleGraphView> oldGraph = screen->Graph();
        QPointer<CvnTextBox> oldTime = screen->findChild<CvnTextBox*>(QStringLiteral("txtTime"));
        ASSERT_NE(oldGraph, nullptr);

        screen->UnloadLayout();
        EXPECT_EQ(screen->Graph(), nullptr);
        ASSERT_NE(oldGraph, nullptr);
        QMetaObject::invokeMethod(oldGraph, "Panning", Q_ARG(int, 30));
        QMetaObject::invokeMethod(oldGraph, "cursorPosChanged", Q_ARG(int, 10));
        EXPECT_TRUE(curve.pans.empty());

        screen->EnsureLayout();
        RunEvents();
        EXPECT_EQ(oldGraph, nullptr);
        EXPECT_EQ(oldTime, nullptr);
        ASSERT_NE(screen->Graph(), nullptr);
        EXPECT_EQ(Text(screen, "txtTime"), QStringLiteral("12:00"));
        EXPECT_EQ(screen->findChildren<POIHeaderItem*>().size(), 1);

        Drag(screen->Graph(), -60);
        EXPECT_EQ(curve.pans.size(), 1u);
        EXPECT_EQ(Text(screen, "txtTime"), QStringLiteral("15:00"));
        delete screen;
    }
}

// The header: the station's name, its distance and place, and the direction as an arrow when
// the search gives one, else as a compass text.
TEST_F(TideStationScreensTest, TheHeaderShowsTheStationAndItsDirectionByArrowOrText)
{
    for (const bool arrow : {true, false}) {
        SCOPED_TRACE(arrow);
        station_.position->moving = arrow;
        TideStationScreen* screen = Show(Kind::Tide);
        EXPECT_EQ(Text(screen, "txtPOIName"), QStringLiteral("Point Jefferson"));
        EXPECT_EQ(Text(screen, "txtDistance"), QStringLiteral("3.2 nm"));
        EXPECT_EQ(Text(screen, "labelLocation"), QStringLiteral("Elliott Bay"));
        EXPECT_EQ(NotHidden(screen, "iconDirection"), arrow);
        EXPECT_EQ(NotHidden(screen, "txtDirection"), !arrow);
        if (arrow)
            EXPECT_EQ(Status(screen, "iconDirection"), 3);
        else
            EXPECT_EQ(Text(screen, "txtDirection"), QStringLiteral("NE"));
        delete screen;
    }
}

// A station the place search cannot place against the user (no position information): its
// icon and name, and none of the texts or arrow a position would give.
TEST_F(TideStationScreensTest, WithoutPositionInformationTheHeaderShowsTheStationOnly)
{
    station_.position.reset();
    TideStationScreen* screen = Show(Kind::Current);
    EXPECT_EQ(Text(screen, "txtPOIName"), QStringLiteral("Point Jefferson"));
    auto* header = screen->findChild<POIHeaderItem*>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(Text(screen, "txtDistance"), QString());
    EXPECT_EQ(Text(screen, "labelLocation"), QString());
    EXPECT_EQ(Text(screen, "txtDirection"), QString());
    delete screen;
}

TEST_F(TideStationScreensTest, TheButtonsLeadToTheFlow)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        owner_->calls.clear();
        TideStationScreen* screen = Show(c.kind);
        for (const char* name : {"btnDDE", "btnLocation", "btnGo", "btnMap", "btnContextMenu", "btnBack"})
            TapVisibleChild(screen, name);
        EXPECT_EQ(owner_->calls,
                  (std::vector<std::string>{"details", "location", "go", "preview", "menu", "back"}));
        delete screen;
    }
}

// A station without the data: no overlay, no curve, and drags and period changes do nothing.
TEST_F(TideStationScreensTest, WithoutAProfileTheGraphStaysEmpty)
{
    owner_->current = nullptr;
    owner_->tide = nullptr;
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        TideStationScreen* screen = Show(c.kind);
        ASSERT_NE(screen->Graph(), nullptr);
        EXPECT_EQ(screen->Overlay(), nullptr);
        EXPECT_TRUE(screen->Graph()->IsEmpty());
        Drag(screen->Graph(), -60);
        Curve(c.kind).Choose(Utc(9));
        EXPECT_TRUE(Curve(c.kind).shows.empty());
        EXPECT_TRUE(Text(screen, "txtTime").isEmpty());
        EXPECT_EQ(Text(screen, "txtPOIName"), QStringLiteral("Point Jefferson"));
        delete screen;
    }
}

// A turn near the plot's top draws its icon moved down inside the plot; an icon index the
// direction indicator has no picture for draws nothing.
TEST_F(TideStationScreensTest, TurnIconsStayInsideThePlotAndUnknownOnesDrawNothing)
{
    // The chosen moment at a crest of the double's wave.
    constexpr qint64 kPeriod = 44712;
    current_.chosen = QDateTime::fromSecsSinceEpoch((Utc(12).toSecsSinceEpoch() / kPeriod) * kPeriod + kPeriod / 4,
                                                    Qt::UTC);
    TideStationScreen* screen = Show(Kind::Current);
    cvnSimpleGraphView* graph = screen->Graph();
    ASSERT_NE(graph, nullptr);
    const QRect plot = graph->drawingArea();
    // The visible column nearest the top.
    int top = -1;
    QPoint highest(0, 1 << 20);
    for (int column = 0; column < current_.GetPointCount(); ++column) {
        QPoint at;
        if (graph->IndexToControlCoord(column, at) && plot.contains(at) && at.y() < highest.y()) {
            highest = at;
            top = column;
        }
    }
    ASSERT_GE(top, 0);
    const QList<QPixmap> icons = screen->findChild<CvnStatusIndicator*>(QStringLiteral("siDirection"))->GetImageList();
    ASSERT_EQ(icons.size(), 16);
    ASSERT_LT(highest.y() - icons[0].height() / 2, plot.top());

    const auto render = [&](QVector<QPoint> turns) {
        current_.turns = std::move(turns);
        return graph->grab().toImage();
    };
    const QImage none = render({});
    EXPECT_EQ(render({QPoint(top, 16), QPoint(top, -1)}), none);
    const QImage drawn = render({QPoint(top, 0)});
    QRect changed;
    for (int y = 0; y < none.height(); ++y) {
        for (int x = 0; x < none.width(); ++x) {
            if (drawn.pixel(x, y) != none.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(plot.contains(changed)) << changed.x() << "," << changed.y();
    // The stand-in picture leaves its first row clear; its antialiased second row can match the
    // ground, whose colour is the stand-in list's.
    EXPECT_LE(changed.top(), plot.top() + 2);
    EXPECT_LE(std::abs(changed.center().x() - highest.x()), 1);
    delete screen;
}

}  // namespace

#include "TideStationScreensTest.moc"
