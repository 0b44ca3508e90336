// The header items and the pin, built through the loaded layouts library: the trees by name,
// class, parent and place with their pictures and fonts, the cover over the split buttons, and
// the application core's classes over the real trees (placeholders, the pin's size and offset,
// taps on the name), then the texts in the test language.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutHostTest.h"
#include "cvnLayoutWarnings.h"
#include "AppScreen.h"
#include "CorvanaControls.h"
#include "CvnBacking.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "HeaderItems.h"
#include "MapOverlays.h"
#include "cvnCLayoutProxy.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "testing/cvnHostTestRoot.h"

#include <QPointer>
#include <QResource>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnLayoutTesting::Proxy;

using cvnLayoutHostTesting::ChildNames;
using cvnLayoutHostTesting::Find;
using cvnLayoutHostTesting::Shows;

class HeaderLayoutsTest : public cvnLayoutHostTesting::LayoutHostTest {};

// ---- The trees, independent of the layouts' own tables.

using cvnLayoutTesting::Face;
using cvnLayoutTesting::Object;
using cvnLayoutTesting::Pictures;
using cvnLayoutTesting::Tint;

constexpr const char* kBacking = "CvnBacking";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";

// A button's normal, pressed and focused pictures, and none when disabled.
Pictures Plate(const char* normal, const char* pressed, const char* focused)
{
    return {{"normal", normal}, {"pressed", pressed}, {"focused", focused}, {"disabled", nullptr}};
}
const Pictures kLeft = Plate(":/Bkgd/bkgd_TitleArea_Left_01.mif", ":/Bkgd/bkgd_TitleArea_Left_01_h.mif",
    ":/Bkgd/bkgd_TitleArea_Left_01_f.mif");
const Pictures kRight = Plate(":/Bkgd/bkgd_TitleArea_Right_01.mif", ":/Bkgd/bkgd_TitleArea_Right_01_h.mif",
    ":/Bkgd/bkgd_TitleArea_Right_01_f.mif");
const Pictures kWhole =
    Plate(":/Bkgd/bkgd_TitleArea.mif", ":/Bkgd/bkgd_TitleArea_h.mif", ":/Bkgd/bkgd_TitleArea_f.mif");
constexpr const char* kFavorite = ":/Icons/i_Favorite.mif";
constexpr const char* kTrack = ":/Icons/i_track_icon.mif";
constexpr const char* kRoute = ":/Icons/i_Route.mif";
constexpr const char* kVideo = ":/Icons/i_PaneBtn_Video.mif";
constexpr const char* kBig = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";

Object Backing(const std::string& parent, QRect geometry)
{
    return {.name = "backing", .className = kBacking, .parent = parent, .geometry = geometry};
}
Object Button(const char* name, const std::string& parent, QRect geometry, Pictures pictures, Tint tint = Tint::Any)
{
    return {.name = name, .className = kButton, .parent = parent, .geometry = geometry, .pictures = std::move(pictures),
        .tint = tint};
}
Object Icon(const char* name, const std::string& parent, QRect geometry, const char* picture)
{
    return {.name = name, .className = kIcon, .parent = parent, .geometry = geometry, .pictures = {{"image", picture}}};
}
// Bold or not, antialiased, of its pixel size, cut short with an ellipsis, no tap of its own,
// with its content right after the build.
Object Box(const char* name, const std::string& parent, QRect geometry, Face face, int pixelSize,
    Tint tint = Tint::Any, const char* content = "")
{
    return {.name = name, .className = kText, .parent = parent, .geometry = geometry, .face = face,
        .pixelSize = pixelSize, .tint = tint,
        .values = {{"ellipsis", true}, {"isClickable", false}, {"content", QString::fromLatin1(content)}}};
}

std::vector<cvnLayoutTesting::Tree> Trees()
{
    const std::string track = Proxy("TrackHeaderItem");
    const std::string route = Proxy("RouteHeaderItem");
    const std::string poi = Proxy("POIHeaderItem");
    const std::string pin = Proxy("Pin");
    const std::string active = Proxy("ActiveTrackHeaderItem");
    const Face bold = Face::Bold;
    const Face normal = Face::Antialiased;
    return {
        {"TrackHeaderItem", {244, 47},
            {
                Backing(track, {5, 4, 230, 42}),
                Button("btnClickableText", "backing", {51, 0, 179, 42}, kRight, Tint::BlackButtonAll),
                Box("txtSaveTime", "btnClickableText", {9, 21, 164, 20}, normal, 12),
                Box("txtTrackName", "btnClickableText", {9, 3, 164, 21}, bold, 15),
                Button("btnClickableIcon", "backing", {0, 0, 51, 42}, kLeft),
                Icon("iconFavorite", "btnClickableIcon", {32, 2, 20, 20}, kFavorite),
                Icon("iconTrack", "btnClickableIcon", {0, 0, 38, 38}, kTrack),
                Button("btnCover", "backing", {0, 0, 230, 42}, kWhole),
                Icon("iconFavoriteCover", "btnCover", {32, 2, 20, 20}, kFavorite),
                Box("txtSaveTimeCover", "btnCover", {60, 21, 164, 20}, normal, 12),
                Box("txtTrackNameCover", "btnCover", {60, 3, 164, 21}, bold, 15),
                Icon("iconTrackCover", "btnCover", {0, 0, 38, 38}, kTrack),
            }},
        {"RouteHeaderItem", {241, 49},
            {
                Backing(route, {5, 4, 230, 42}),
                Button("btnRouteIcon", "backing", {0, 0, 51, 42}, kLeft),
                Icon("iconFavorite", "btnRouteIcon", {30, 0, 20, 20}, kFavorite),
                Icon("mediaIcon", "btnRouteIcon", {28, 20, 25, 22}, kVideo),
                Icon("icon", "btnRouteIcon", {-1, 2, 38, 38}, kRoute),
                Button("btnRouteName", "backing", {51, 0, 179, 42}, kRight, Tint::BlackButtonAll),
                Box("textDate", "btnRouteName", {9, 21, 164, 20}, normal, 12),
                Box("textName", "btnRouteName", {9, 3, 164, 21}, bold, 15),
                Button("btnCover", "backing", {0, 0, 230, 42}, kWhole),
                Icon("iconFavoriteCover", "btnCover", {30, 0, 20, 20}, kFavorite),
                Icon("mediaIconCover", "btnCover", {28, 20, 25, 22}, kVideo),
                Icon("iconCover", "btnCover", {-1, 2, 38, 38}, kRoute),
                Box("textDateCover", "btnCover", {60, 21, 164, 20}, normal, 12),
                Box("textNameCover", "btnCover", {60, 3, 164, 21}, bold, 15),
            }},
        {"POIHeaderItem", {241, 52},
            {
                Icon("POIHeaderItemIcon", poi, {0, 0, 241, 52}, kBig),
                Icon("iconPOI", "POIHeaderItemIcon", {5, 4, 39, 39}, ":/Icons/i_WP_Coordinates.mif"),
                Box("txtPOIName", "POIHeaderItemIcon", {61, 12, 167, 21}, bold, 13, Tint::WhiteDimmed, "TextLabel"),
            }},
        {"Pin", {78, 53},
            {
                Icon("picPin", pin, {18, 0, 19, 37}, ":/Icons/i_Pin.mif"),
                Icon("picArrow", pin, {0, 0, 12, 11}, ":/Icons/i_Pin_Arrow.mif"),
            }},
        {"ActiveTrackHeaderItem", {240, 46},
            {
                Icon("icon", active, {0, 0, 240, 46}, kBig),
                Icon("iconFavorite", "icon", {33, 5, 20, 20}, kFavorite),
                Icon("iconTrack", "icon", {1, 2, 38, 38}, kTrack),
                Box("txtTrackName", "icon", {68, 5, 164, 21}, bold, 15, Tint::WhiteDimmed, "My First Cache"),
                Box("txtSaveTime", "icon", {69, 23, 163, 20}, normal, 12, Tint::WhiteDimmed, "Author"),
            }},
    };
}

TEST_F(HeaderLayoutsTest, EachLayoutBuildsItsTreeOnAnUnnamedTarget)
{
    for (const cvnLayoutTesting::Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log;
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        // The boxes' alignment is the other tests'.
        cvnLayoutTesting::ExpectTree(target, tree, cvnLayoutTesting::Unchecked::Alignment);
    }
}

TEST_F(HeaderLayoutsTest, ANamedTargetKeepsItsName)
{
    for (const cvnLayoutTesting::Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        QWidget target(host_);
        target.setObjectName(QStringLiteral("header"));
        Factory(tree.base)->Create(0, &target);
        EXPECT_EQ(target.objectName(), QStringLiteral("header"));
        EXPECT_EQ(target.size(), tree.size);
    }
}

// Stacking among siblings, lowest first: the cover made last lies over the split pair, and the
// pin picture is raised over the arrow.
TEST_F(HeaderLayoutsTest, TheCoverLiesOverTheSplitButtonsAndThePinOverItsArrow)
{
    struct Case {
        const char* base;
        const char* parent;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"TrackHeaderItem", "backing", {"btnClickableText", "btnClickableIcon", "btnCover"}},
        {"RouteHeaderItem", "backing", {"btnRouteIcon", "btnRouteName", "btnCover"}},
        {"Pin", "Pin240x320_proxy", {"picArrow", "picPin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        QWidget* target = Build(c.base);
        ASSERT_NE(target, nullptr);
        auto* parent = Find<QWidget>(target, c.parent);
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(ChildNames(parent), c.order);
    }
    // A finger anywhere on a freshly built header lands on the cover or what it carries.
    for (const char* base : {"TrackHeaderItem", "RouteHeaderItem"}) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        auto* cover = Find<QWidget>(target, "btnCover");
        ASSERT_NE(cover, nullptr);
        for (const QPoint at : {QPoint(10, 40), QPoint(30, 10), QPoint(60, 25), QPoint(200, 40), QPoint(233, 8)}) {
            QWidget* hit = target->childAt(at);
            ASSERT_NE(hit, nullptr) << at.x() << "," << at.y();
            EXPECT_TRUE(hit == cover || cover->isAncestorOf(hit)) << hit->objectName().toStdString();
        }
    }
}

// With the cover out of the way the name box lets a tap through to its button.
TEST_F(HeaderLayoutsTest, ANameBoxLeavesTheTapToTheButtonAroundIt)
{
    struct Case {
        const char* base;
        const char* box;
        const char* button;
    };
    for (const Case& c : {Case{"TrackHeaderItem", "txtTrackName", "btnClickableText"},
             Case{"RouteHeaderItem", "textName", "btnRouteName"}}) {
        SCOPED_TRACE(c.base);
        QWidget* target = Build(c.base);
        ASSERT_NE(target, nullptr);
        Find<QWidget>(target, "btnCover")->hide();
        auto* box = Find<CvnTextBox>(target, c.box);
        auto* button = Find<CvnPushButton>(target, c.button);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(button, nullptr);
        QSignalSpy boxClicks(box, SIGNAL(clicked()));
        QSignalSpy buttonClicks(button, &QAbstractButton::clicked);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        EXPECT_EQ(buttonClicks.count(), 1);
        EXPECT_EQ(boxClicks.count(), 0);
    }
}

TEST_F(HeaderLayoutsTest, TheHeaderClassesSwitchToTheCoverAndFillTheirTexts)
{
    QWidget screen(host_);
    screen.setGeometry(0, 0, 240, 320);
    screen.show();

    auto* track = new TrackHeaderItem(&screen);
    auto* route = new RouteHeaderItem(&screen);
    for (QWidget* header : {static_cast<QWidget*>(track), static_cast<QWidget*>(route)}) {
        header->show();
        SCOPED_TRACE(header->metaObject()->className());
        ASSERT_NE(Find<QWidget>(header, "btnCover"), nullptr);
        EXPECT_TRUE(Find<QWidget>(header, "btnCover")->isVisible());
    }
    EXPECT_FALSE(Find<QWidget>(track, "btnClickableIcon")->isVisible());
    EXPECT_FALSE(Find<QWidget>(track, "btnClickableText")->isVisible());
    EXPECT_FALSE(Find<QWidget>(route, "btnRouteIcon")->isVisible());
    EXPECT_FALSE(Find<QWidget>(route, "btnRouteName")->isVisible());
    track->SetName(QStringLiteral("Ridge walk"));
    EXPECT_EQ(Find<CvnTextBox>(track, "txtTrackName")->content(), QStringLiteral("Ridge walk"));
    EXPECT_EQ(Find<CvnTextBox>(track, "txtTrackNameCover")->content(), QStringLiteral("Ridge walk"));

    auto* active = new ActiveTrackHeaderItem(&screen);
    EXPECT_EQ(active->size(), QSize(240, 46));
    auto* name = Find<CvnTextBox>(active, "txtTrackName");
    auto* time = Find<CvnTextBox>(active, "txtSaveTime");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(name->content(), QStringLiteral("My First Cache"));
    EXPECT_EQ(time->content(), QStringLiteral("Author"));
    active->SetName(QStringLiteral("Track 12"));
    active->SetSaveTime(QStringLiteral("10:42"));
    EXPECT_EQ(name->content(), QStringLiteral("Track 12"));
    EXPECT_EQ(time->content(), QStringLiteral("10:42"));

    auto* poi = new POIHeaderItem(&screen);
    auto* poiName = Find<CvnTextBox>(poi, "txtPOIName");
    ASSERT_NE(poiName, nullptr);
    EXPECT_EQ(poiName->content(), QStringLiteral("TextLabel"));
    poi->SetName(QStringLiteral("Summit"));
    EXPECT_EQ(poiName->content(), QStringLiteral("Summit"));
}

TEST_F(HeaderLayoutsTest, ThePinStaysWithin78x53AndReportsItsOffset)
{
    QWidget map(host_);
    map.setGeometry(0, 0, 240, 320);
    map.show();
    auto* pin = new Pin(&map);
    ASSERT_NE(Find<CvnIcon>(pin, "picPin"), nullptr);
    EXPECT_EQ(pin->property("Offset").toPoint(), QPoint(26, 33));
    EXPECT_EQ(pin->size(), QSize(78, 53));
    EXPECT_EQ(pin->minimumSize(), QSize(0, 0));
    EXPECT_EQ(pin->maximumSize(), QSize(78, 53));
    EXPECT_EQ(pin->baseSize(), QSize(19, 37));
    EXPECT_EQ(pin->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(pin->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    pin->resize(200, 120);
    EXPECT_EQ(pin->size(), QSize(78, 53));
    pin->setGeometry(10, 10, 100, 20);
    EXPECT_EQ(pin->size(), QSize(78, 20));
}

std::vector<std::string> Snapshot(const QWidget* root)
{
    std::vector<std::string> lines;
    auto describe = [&lines](const QWidget* widget) {
        std::string line = widget->objectName().toStdString() + " title=" + widget->windowTitle().toStdString();
        if (auto* box = qobject_cast<const CvnTextBox*>(widget))
            line += " content=" + box->content().toStdString() + " shown=" + box->text().toStdString();
        lines.push_back(line);
    };
    describe(root);
    for (QWidget* widget : root->findChildren<QWidget*>())
        describe(widget);
    return lines;
}

// Only the window titles are texts of these layouts; the placeholders stay as built, though the
// test language has entries for them under the layouts' contexts.
TEST_F(HeaderLayoutsTest, RetranslatingSetsTheTitlesAndKeepsThePlaceholders)
{
    InstallTestLanguage();
    struct Case {
        const char* base;
        const char* titled;  // null: the target
        QString title;
        std::vector<std::pair<const char*, QString>> contents;
    };
    const Case cases[] = {
        {"TrackHeaderItem", nullptr, QStringLiteral("Formular"), {}},
        {"RouteHeaderItem", nullptr, QString(), {}},
        {"POIHeaderItem", "POIHeaderItemIcon", QStringLiteral("Kopf des Punkts"),
            {{"txtPOIName", QStringLiteral("TextLabel")}}},
        {"Pin", nullptr, QString(), {}},
        {"ActiveTrackHeaderItem", nullptr, QString(),
            {{"txtTrackName", QStringLiteral("My First Cache")}, {"txtSaveTime", QStringLiteral("Author")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        QWidget* target = Build(c.base);
        ASSERT_NE(target, nullptr);
        const QWidget* titled = c.titled ? Find<QWidget>(target, c.titled) : target;
        ASSERT_NE(titled, nullptr);
        EXPECT_EQ(titled->windowTitle(), c.title);
        for (const auto& [name, content] : c.contents)
            EXPECT_EQ(Find<CvnTextBox>(target, name)->content(), content) << name;
        const std::vector<std::string> once = Snapshot(target);
        Factory(c.base)->Retranslate(0, target);
        EXPECT_EQ(Snapshot(target), once);
    }
}

}  // namespace
