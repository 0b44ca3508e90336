// The go-to route point list flow over the layouts library, with a scripted point-list provider
// whose choices are recorded: the target's flag and the other rows' Go keys, Go taps, Right,
// Escape, the flow without a provider, a route changed under a shown list; a screenshot.
#include "WptScreensFixture.h"

#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnVirtualList.h"
#include "GotoRoutePtListFlowMngr.h"
#include "GotoRoutePtListScreen.h"
#include "ProductConfig.h"

#include <QPointer>
#include <QSignalSpy>

#include <memory>
#include <string>
#include <vector>

namespace gotoroutepttest {
namespace {

// What the route hears from the list: the points asked for and the one it heads for.
struct Guidance {
    int current = 0;
    std::vector<int> asked;
};

class ScriptedPoint final : public GotoRouteLinks::IRoutePoint {
public:
    ScriptedPoint(QString name, QString distance, QColor colour)
        : m_name(std::move(name)), m_distance(std::move(distance)), m_colour(colour)
    {
    }
    QString GetName() const override { return m_name; }
    QString GetDistanceText() const override { return m_distance; }
    QPixmap GetIcon(int width, int height) const override
    {
        QPixmap icon(width, height);
        icon.fill(m_colour);
        return icon;
    }

private:
    QString m_name, m_distance;
    QColor m_colour;
};

class ScriptedProvider final : public IGotoRoutePtListProvider {
public:
    ScriptedProvider(std::vector<GotoRouteLinks::IRoutePointPtr> points, std::shared_ptr<Guidance> guidance)
        : m_points(std::move(points)), m_guidance(std::move(guidance))
    {
    }
    GotoRouteLinks::IRoutePointPtr GetPoint(int index) override
    {
        return index >= 0 && index < int(m_points.size()) ? m_points[size_t(index)] : nullptr;
    }
    int GetPointCount() override { return int(m_points.size()); }
    int GetCurrentPointIndex() override { return m_guidance->current; }
    int GoToPoint(int index) override
    {
        m_guidance->asked.push_back(index);
        if (index < 0 || index >= int(m_points.size()))
            return 0;
        m_guidance->current = index;
        return 1;
    }

private:
    std::vector<GotoRouteLinks::IRoutePointPtr> m_points;
    std::shared_ptr<Guidance> m_guidance;
};

// A followed stored route that the store does not hold.
class FollowedRoute final : public RouteManager::IPointListRoute {
public:
    int GetPointCount() const override { return 3; }
    int GetRouteType() const override { return RouteManager::kSavedRoute; }
    bool SaveState(int) const override { return true; }
    bool RestoreState(int) override { return true; }
    bool GetPoint(int, PointInfo&) const override { return false; }
    const IPointListRoute* AsPointListRoute() const override { return this; }
    IPointListRoute* AsPointListRoute() override { return this; }
    int GetCurrentPointIndex() const override { return 0; }
    UgdsManager::UgdsID_t GetRouteId() const override { return 0x4242; }
    bool SetCurrentPoint(int) override { return true; }
    bool NeedsConversion() const override { return false; }
    RouteManager::IRoutePtr Convert() override { return {}; }
};

RouteManager::IRoutePtr NewRoute()
{
    return QSharedPointer<FollowedRoute>::create().staticCast<RouteManager::IRoute>();
}

// The row layout has no Go key; this row carries one where a row of the list would, so that
// the per-row key can be tapped.
class RowWithGo final : public GotoRoutePtListItem {
public:
    RowWithGo()
    {
        auto* background = findChild<QWidget*>(QStringLiteral("GotoRoutePtListItemCtrl"));
        auto* go = new CvnPushButton(background != nullptr ? background : this);
        go->setObjectName(QStringLiteral("btnGo"));
        go->setGeometry(kGo);
    }
    static constexpr QRect kGo{180, 8, 52, 37};
};

class ScreenWithGo final : public GotoRoutePtListScreen {
public:
    using GotoRoutePtListScreen::GotoRoutePtListScreen;

protected:
    GotoRoutePtListItem* MakeRow() override { return new RowWithGo(); }
};

class FlowWithGo final : public GotoRoutePtListFlowMngr {
public:
    using GotoRoutePtListFlowMngr::GotoRoutePtListFlowMngr;

protected:
    GotoRoutePtListScreen* CreateScreen() override { return new ScreenWithGo(this, this); }
};

struct Pt {
    const char* name;
    const char* distance;
    QColor colour;
};

const std::vector<Pt> kLake{{"Shore", "120 m", Qt::red}, {"Pier", "1.4 km", Qt::green}, {"Beach", "3.2 km", Qt::blue}};

class GotoRoutePtListFlowTest : public wptscreentest::WptScreensTest {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest(ProductConfig::kSelectedModelKind);
        WptScreensTest::SetUp();
        guidance_ = std::make_shared<Guidance>();
    }
    void TearDown() override
    {
        delete flow_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WptScreensTest::TearDown();
    }
    GotoRoutePtListFlowMngr::ProviderMaker Maker(const std::vector<Pt>& points)
    {
        return [points, guidance = guidance_](const RouteManager::IRoutePtr&) {
            std::vector<GotoRouteLinks::IRoutePointPtr> made;
            for (const Pt& p : points)
                made.push_back(std::make_shared<ScriptedPoint>(QString::fromUtf8(p.name),
                                                               QString::fromUtf8(p.distance), p.colour));
            return std::make_unique<ScriptedProvider>(std::move(made), guidance);
        };
    }
    // The flow as the map opens it: route set, shown, started.
    template <class Flow = FlowWithGo>
    GotoRoutePtListScreen* Open(const std::vector<Pt>& points, int current)
    {
        guidance_->current = current;
        flow_ = new Flow(host_, Maker(points));
        flow_->setGeometry(0, 0, 240, 320);
        back_ = std::make_unique<QSignalSpy>(flow_.data(), &UIFlowMngr::BackEvent);
        EXPECT_TRUE(InvokeBySignature(flow_, "1SetRoute(RouteManager::IRoutePtr)",
                                      Q_ARG(RouteManager::IRoutePtr, NewRoute())));
        flow_->show();
        flow_->Start();
        Settle();
        GotoRoutePtListScreen* screen = flow_->Screen();
        if (screen != nullptr) {
            screen->setGeometry(0, 0, 240, 320);
            screen->grab();
        }
        return screen;
    }
    static QRect RowRect(GotoRoutePtListScreen* screen, int row)
    {
        return screen->List()->visualRect(screen->Model()->index(row, 0));
    }
    static void PaintRow(GotoRoutePtListScreen* screen, int row)
    {
        QStyleOptionViewItem option;
        screen->FillItemCtrl(screen->Model()->index(row, 0), screen->Row(), option, 1);
    }

    std::shared_ptr<Guidance> guidance_;
    QPointer<GotoRoutePtListFlowMngr> flow_;
    std::unique_ptr<QSignalSpy> back_;
};

TEST_F(GotoRoutePtListFlowTest, RowsShowTheirPointsAndOnlyTheTargetIsFlaggedWithoutGo)
{
    struct Case {
        const char* what;
        std::vector<Pt> points;
        int current;
    };
    const Case cases[] = {
        {"three points heading for the second", kLake, 1},
        {"two points heading for the first", {kLake[0], kLake[2]}, 0},
        {"the last point", kLake, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GotoRoutePtListScreen* screen = Open(c.points, c.current);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->isVisible());
        EXPECT_EQ(Text(screen, "txtNumOfPoints"), QString::number(c.points.size()));
        EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/1"));
        ASSERT_EQ(screen->List()->model()->rowCount(), int(c.points.size()));
        EXPECT_EQ(screen->List()->currentIndex().row(), c.current);
        for (size_t n = 0; n < c.points.size(); ++n) {
            SCOPED_TRACE("row " + std::to_string(n));
            PaintRow(screen, int(n));
            GotoRoutePtListItem* row = screen->Row();
            EXPECT_EQ(Text(row, "textName"), QString::fromUtf8(c.points[n].name));
            EXPECT_EQ(Text(row, "textDistance"), QString::fromUtf8(c.points[n].distance));
            const QImage symbol = cvnLayoutHostTesting::Find<CvnIcon>(row, "icon")->image().toImage();
            EXPECT_EQ(symbol.size(), QSize(38, 38));
            EXPECT_EQ(symbol.pixelColor(19, 19), c.points[n].colour);
            const bool target = int(n) == c.current;
            EXPECT_EQ(Shown(row, "iconCurrPtFlag"), target);
            EXPECT_EQ(Shown(row, "btnGo"), !target);
        }
        // The flag follows the route's target at each repaint.
        guidance_->current = (c.current + 1) % int(c.points.size());
        PaintRow(screen, c.current);
        EXPECT_FALSE(Shown(screen->Row(), "iconCurrPtFlag"));
        EXPECT_TRUE(Shown(screen->Row(), "btnGo"));
        delete flow_;
    }
}

TEST_F(GotoRoutePtListFlowTest, GoOnAnotherRowMakesItTheTargetAndReturnsOnce)
{
    struct Case {
        const char* what;
        int row;
        QPoint at;  // into the row
        std::vector<int> asked;
        int backs;
    };
    const QPoint go = RowWithGo::kGo.center();
    const Case cases[] = {
        {"Go on the first point", 0, go, {0}, 1},
        {"Go on the last point", 2, go, {2}, 1},
        {"where the target's Go would be", 1, go, {}, 0},
        {"a tap on a point's name", 0, QPoint(90, 15), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guidance_->asked.clear();
        GotoRoutePtListScreen* screen = Open(kLake, 1);
        ASSERT_NE(screen, nullptr);
        Tap(screen->List()->viewport(), RowRect(screen, c.row).topLeft() + c.at);
        EXPECT_EQ(guidance_->asked, c.asked);
        EXPECT_EQ(back_->size(), c.backs);
        EXPECT_EQ(guidance_->current, c.asked.empty() ? 1 : c.asked.back());
        delete flow_;
    }
    // A Go press the row machinery still reports for the target's row changes nothing.
    GotoRoutePtListScreen* screen = Open(kLake, 1);
    ASSERT_NE(screen, nullptr);
    guidance_->asked.clear();
    screen->OnItemButtonPressed(1, QStringLiteral("btnGo"));
    EXPECT_TRUE(guidance_->asked.empty());
    EXPECT_EQ(back_->size(), 0);
}

TEST_F(GotoRoutePtListFlowTest, RightSendsTheListsRowAndEscapeReturnsWithoutAChoice)
{
    struct Case {
        const char* what;
        int key;
        int listRow;  // the row the keys moved to; -1: as opened
        std::vector<int> asked;
    };
    const Case cases[] = {
        {"Right on the target's row keeps it", Qt::Key_Right, -1, {1}},
        {"Right on another row", Qt::Key_Right, 2, {2}},
        {"Escape", Qt::Key_Escape, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guidance_->asked.clear();
        GotoRoutePtListScreen* screen = Open(kLake, 1);
        ASSERT_NE(screen, nullptr);
        if (c.listRow >= 0)
            screen->List()->setCurrentIndex(screen->Model()->index(c.listRow, 0));
        Key(screen, c.key);
        EXPECT_EQ(guidance_->asked, c.asked);
        EXPECT_EQ(guidance_->current, c.asked.empty() ? 1 : c.asked.back());
        EXPECT_EQ(back_->size(), 1);
        delete flow_;
    }
}

TEST_F(GotoRoutePtListFlowTest, WithoutAProviderTheFlowReturnsAtOnceAndShowsNothing)
{
    struct Case {
        const char* what;
        bool route;
        bool program;  // the program's provider over the store, else a maker that makes none
    };
    const Case cases[] = {
        {"a stored route the store does not hold", true, true},
        {"a route without a provider", true, false},
        {"no route", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIFlowMngr* made = c.program ? CreateGotoRoutePtListFlow()
                                     : new GotoRoutePtListFlowMngr(nullptr, [](const RouteManager::IRoutePtr&) {
                                           return std::unique_ptr<IGotoRoutePtListProvider>();
                                       });
        flow_ = qobject_cast<GotoRoutePtListFlowMngr*>(made);
        ASSERT_NE(flow_, nullptr);
        flow_->setParent(host_);
        QSignalSpy back(flow_.data(), &UIFlowMngr::BackEvent);
        if (c.route) {
            ASSERT_TRUE(InvokeBySignature(flow_, "1SetRoute(RouteManager::IRoutePtr)",
                                          Q_ARG(RouteManager::IRoutePtr, NewRoute())));
        }
        flow_->Start();
        Settle();
        EXPECT_EQ(back.size(), 1);
        EXPECT_EQ(flow_->Screen(), nullptr);
        EXPECT_EQ(flow_->findChild<GotoRoutePtListScreen*>(), nullptr);
        delete flow_;
    }
}

TEST_F(GotoRoutePtListFlowTest, AnotherRouteUnderAShownListIsReadAfreshNotThroughTheOldProvider)
{
    GotoRoutePtListScreen* screen = Open(kLake, 0);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(InvokeBySignature(flow_, "1SetRoute(RouteManager::IRoutePtr)",
                                  Q_ARG(RouteManager::IRoutePtr, NewRoute())));
    EXPECT_EQ(flow_->Provider(), nullptr);
    EXPECT_EQ(screen->List()->model()->rowCount(), 0);
    screen->grab();
    // A Go that still reaches the screen has no provider to ask.
    screen->OnItemButtonPressed(2, QStringLiteral("btnGo"));
    EXPECT_TRUE(guidance_->asked.empty());
    // Started again, the same screen lists the new route's points.
    flow_->Start();
    EXPECT_EQ(flow_->Screen(), screen);
    EXPECT_EQ(screen->List()->model()->rowCount(), 3);
    EXPECT_EQ(back_->size(), 0);
}

TEST_F(GotoRoutePtListFlowTest, ScreenshotOfTheList)
{
    GotoRoutePtListScreen* screen = Open<GotoRoutePtListFlowMngr>(kLake, 1);
    ASSERT_NE(screen, nullptr);
    SaveScreen(*screen, QStringLiteral("GotoRoutePtListScreen"));
}

}  // namespace
}  // namespace gotoroutepttest
