// The track replay and the track area page, built through the loaded layouts library over
// stand-in pictures: both trees, the scale's stacking, the keys that never take the focus, the
// media pane's progress, the bottom bars' overlaps, the rows that keep the screen's colour, and
// the texts over language changes, which empty the memo and the speed boxes' accessible names.
#include "TrackTreeParts.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"

#include <QBoxLayout>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace tracktree;

// The normal picture and its _h form.
Pictures Keys(const char* stem)
{
    static std::deque<std::string> kept;  // the paths outlive the trees; a deque never moves them
    kept.push_back(std::string(stem) + ".mif");
    kept.push_back(std::string(stem) + "_h.mif");
    return {{"normal", kept[kept.size() - 2].c_str()}, {"pressed", kept.back().c_str()}};
}

Tree ReplayTree()
{
    const std::string base = "PlayTrackScreen";
    const std::string map = "cvnMapControl";
    return {base, QSize(240, 320), {
        {map, "CvnMapControl", Proxy(base), QRect(0, 0, 240, 320)},
        {"NorthUp", "CvnNorthUpWidget", map, QRect(0, 262, 48, 48), {{"north", ":/Icons/i_North.mif"}, {"arrow", ":/Icons/i_NorthArrow.mif"}}},
        {"ZoomIn", kButton, map, QRect(182, 24, 58, 58), Keys(":/Buttons/b_Pan_In")},
        {"ZoomOut", kButton, map, QRect(182, 82, 58, 58), Keys(":/Buttons/b_Pan_Out")},
        {"widgetScale", "QWidget", map, QRect(160, 300, 71, 20)},
        {"iconScale", kIcon, "widgetScale", QRect(0, 0, 71, 12), Image(":/Icons/i_ScaleBracket.mif")},
        {"txtScale", kText, "widgetScale", QRect(1, 5, 70, 14), {}, Face::Bold, 14, Tint::Any, Qt::AlignHCenter | Qt::AlignBottom},
        {"txtScaleShadow", kText, "widgetScale", QRect(2, 6, 70, 14), {}, Face::Bold, 14, Tint::Any, Qt::AlignHCenter | Qt::AlignBottom},
        {"btnHideMedia", kButton, map, QRect(0, 20, 120, 35), Keys(":/Buttons/b_Media_windows_Close")},
        {"btnPlaySpeed", kButton, map, QRect(182, 140, 58, 58), Keys(":/Buttons/b_speedbutton")},
        {"txtPlaySpeedValue", kText, "btnPlaySpeed", QRect(8, 17, 40, 20), {}, Face::Bold, 18, Tint::Any, Qt::AlignCenter},
        {"playMemo", kText, map, QRect(0, 54, 120, 48), {}, Face::Inherited, 12},
        {"labelProgress", kText, "playMemo", QRect(9, 16, 97, 27), {}, Face::Bold, 12, Tint::Black, Qt::AlignCenter},
        {"progressBar", "CvnProgressBar", "playMemo", QRect(0, 0, 120, 16)},
        {"iconPause", kIcon, map, QRect(180, 250, 60, 43), Image(":/Buttons/b_media_voicepause.mif")},
        {"iconSpeed", kIcon, map, QRect(182, 245, 58, 58), Image(":/Buttons/b_speedbutton.mif")},
        {"txtPlaySpeedValue_2", kText, "iconSpeed", QRect(8, 17, 40, 20), {}, Face::Bold, 18, Tint::Any, Qt::AlignCenter},
        {"panelBottom", kIcon, Proxy(base), QRect(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")},
        {"btnBack", kButton, "panelBottom", QRect(0, 7, 60, 43), Keys(":/Buttons/b_Back")},
        {"layoutWidget", "QWidget", "panelBottom", QRect(152, 6, 122, 45)},
        {"horizontalLayout", "QHBoxLayout", "layoutWidget"},
        {"btnPlay", kButton, "layoutWidget", QRect(), Keys(":/Buttons/b_media_voiceplay")},
        {"btnPause", kButton, "layoutWidget", QRect(), Keys(":/Buttons/b_media_voicepause")},
        {"btnPrevMediaPoint", kButton, "panelBottom", QRect(55, 7, 60, 43), Keys(":/Buttons/b_media_Previous")},
        {"btnNextMediaPoint", kButton, "panelBottom", QRect(120, 7, 60, 43), Keys(":/Buttons/b_media_next")},
        {"btnContextMenu", kButton, "panelBottom", QRect(0, 7, 60, 43), Keys(":/Icons/i_ToolBar_Menu"), Face::Antialiased},
    }};
}

Tree AreaTree()
{
    const std::string base = "AreaCalculationScreen";
    const std::string panel = "icon_Holder";
    return {base, QSize(240, 320), Join({{
        {panel, kIcon, Proxy(base), QRect(11, 68, 218, 225), Image(":/Bkgd/bkgd_Shade_DetailFonts.mif")},
        {"lbl_Perimeter", kText, panel, QRect(7, 62, 90, 20), {}, Face::Regular, 12, Tint::Black},
        {"lbl_Area", kText, panel, QRect(30, 2, 50, 20), {}, Face::Regular, 12, Tint::Black},
        {"lbl_PerimeterVal", kText, panel, QRect(98, 62, 112, 20), {}, Face::Bold, 14, Tint::Black, kRightCentred},
        {"lbl_AreaVal", kText, panel, QRect(81, 2, 129, 20), {}, Face::Bold, 14, Tint::Black, kRightCentred},
        {"MapWidget", "QWidget", panel, QRect(7, 83, 204, 136)},
        {"lbl_UnitCost", kText, panel, QRect(7, 22, 90, 20), {}, Face::Inherited, 12},
        {"lbl_UnitCostVal", kText, panel, QRect(98, 22, 112, 20), {}, Face::Bold, 14, Tint::Any, kRightCentred},
        {"lbl_Total", kText, panel, QRect(7, 42, 90, 20), {}, Face::Inherited, 12},
        {"lbl_TotalValue", kText, panel, QRect(98, 42, 112, 20), {}, Face::Bold, 14, Tint::Any, kRightCentred},
        {"icon", kIcon, panel, QRect(2, 2, 25, 22), Image(":/Icons/i_PanelBtn_AreaCalculation.mif")},
        Bar(base),
        MenuKey("statusBar", QRect(180, 7, 60, 43)),
        BackKey(),
        {"layoutWidget", "QWidget", "statusBar", QRect(60, 7, 122, 45)},
        {"horizontalLayout", "QHBoxLayout", "layoutWidget"},
        MapKey("layoutWidget"),
        GoKey("layoutWidget"),
        Header(base)},
        GoPreview(base)})};
}

class TrackReplayAreaLayoutsTest : public TrackLayoutsTest {};

TEST_F(TrackReplayAreaLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    const struct {
        Tree tree;
        std::size_t members;
    } cases[] = {{ReplayTree(), 26}, {AreaTree(), 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree.base);
        WarningLog log(true);
        QWidget* target = Build(c.tree.base);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();
        ExpectTree(target, c.tree);
        EXPECT_EQ(ProxyOf(target, c.tree.base)->Objects().size(), c.members);
        ExpectNamedTarget(Build(c.tree.base, QStringLiteral("Screen")), QStringLiteral("Screen"), c.tree.base,
            c.tree.size);
    }
}

TEST_F(TrackReplayAreaLayoutsTest, TheReplayKeepsTheFocusOffTheMapKeysAndShowsTheProgressWithoutText)
{
    QWidget* target = Build("PlayTrackScreen");
    ASSERT_NE(target, nullptr);
    const CvnPushButton defaults;
    for (auto* button : target->findChildren<CvnPushButton*>()) {
        const std::string name = button->objectName().toStdString();
        const bool none = name == "ZoomIn" || name == "ZoomOut" || name == "btnBack" || name == "btnPause";
        EXPECT_EQ(button->focusPolicy(), none ? Qt::NoFocus : defaults.focusPolicy()) << name;
    }
    auto* progress = Find<QProgressBar>(target, "progressBar");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->value(), 24);
    EXPECT_FALSE(progress->isTextVisible());
    EXPECT_EQ(progress->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(Find<CvnTextBox>(target, "playMemo")->hasScaledContents());
    for (const char* name : {"txtPlaySpeedValue", "txtPlaySpeedValue_2"}) {
        auto* speed = Find<CvnTextBox>(target, name);
        EXPECT_EQ(speed->content(), QStringLiteral("1x")) << name;
        EXPECT_EQ(speed->textInteractionFlags(), Qt::NoTextInteraction) << name;
    }
    // The shadow lies between the bracket and the white text; the bar over the map; the menu
    // key over the back key.
    EXPECT_EQ(ChildNames(Find<QWidget>(target, "widgetScale")),
        (std::vector<std::string>{"iconScale", "txtScaleShadow", "txtScale"}));
    EXPECT_EQ(ChildNames(ProxyOf(target, "PlayTrackScreen")), (std::vector<std::string>{"cvnMapControl", "panelBottom"}));
    EXPECT_EQ(HitAt(target, QPoint(30, 300), "btnContextMenu"), "btnContextMenu");
    EXPECT_EQ(Items(Find<QLayout>(target, "horizontalLayout")), (std::vector<std::string>{"btnPlay", "btnPause"}));
    EXPECT_EQ(Find<QWidget>(target, "layoutWidget")->geometry().right(), 273);
}

TEST_F(TrackReplayAreaLayoutsTest, TheAreaRowsAreElidedAndOnlyAreaAndPerimeterAreBlack)
{
    QWidget* target = Build("AreaCalculationScreen");
    ASSERT_NE(target, nullptr);
    const QPalette inherited = target->palette();
    const struct {
        const char* name;
        bool black;
        int minPixels;
        const char* content;
    } rows[] = {
        {"lbl_Perimeter", true, 12, ""}, {"lbl_Area", true, 12, ""}, {"lbl_PerimeterVal", true, 0, "0.0"},
        {"lbl_AreaVal", true, 0, "0.0"}, {"lbl_UnitCost", false, 12, ""}, {"lbl_UnitCostVal", false, 0, ""},
        {"lbl_Total", false, 12, ""}, {"lbl_TotalValue", false, 0, ""},
    };
    const CvnTextBox plain;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto* box = Find<CvnTextBox>(target, r.name);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->hasScaledContents());
        EXPECT_TRUE(box->ellipsis());
        EXPECT_EQ(box->minFontPixelSize(), r.minPixels ? r.minPixels : plain.minFontPixelSize());
        EXPECT_EQ(box->palette().color(QPalette::WindowText),
            r.black ? QColor(0, 0, 0) : inherited.color(QPalette::WindowText));
        if (std::string(r.name).find("Val") != std::string::npos) {
            EXPECT_EQ(box->content(), QString::fromLatin1(r.content));
        }
    }
    // Panel, bar, header, then the key hints on top; the map and go box over the menu key.
    EXPECT_EQ(ChildNames(ProxyOf(target, "AreaCalculationScreen")),
        (std::vector<std::string>{"icon_Holder", "statusBar", "headerControl", "goIcon", "previewIcon"}));
    EXPECT_EQ(ChildNames(Find<QWidget>(target, "statusBar")),
        (std::vector<std::string>{"btnContextMenu", "btnBack", "layoutWidget"}));
    EXPECT_EQ(HitAt(target, QPoint(181, 290), "layoutWidget"), "layoutWidget");
    EXPECT_EQ(Items(Find<QLayout>(target, "horizontalLayout")), (std::vector<std::string>{"btnMap", "btnGo"}));
}

TEST_F(TrackReplayAreaLayoutsTest, RetranslationEmptiesOnlyTheMemoAndSetsTheAreaCaptions)
{
    ExpectTexts("AreaCalculationScreen",
        {{"lbl_Perimeter", "Perimeter:"}, {"lbl_Area", "Area:"}, {"lbl_UnitCost", "Unit Cost:"}, {"lbl_Total", "Total Value:"}},
        {{"lbl_AreaVal", "0.0"}, {"lbl_PerimeterVal", "0.0"}});
    ExpectTexts("PlayTrackScreen", {{"playMemo", ""}},
        {{"txtScale", "100 ft"}, {"txtScaleShadow", "100 ft"}, {"txtPlaySpeedValue", "1x"}, {"txtPlaySpeedValue_2", "1x"}});

    // The replay translates nothing: what the screen gave the speed boxes and itself stays.
    QWidget* target = Build("PlayTrackScreen");
    ASSERT_NE(target, nullptr);
    const char* const speeds[] = {"txtPlaySpeedValue", "txtPlaySpeedValue_2"};
    for (const char* name : speeds)
        Find<QWidget>(target, name)->setAccessibleName(QStringLiteral("2x"));
    target->setWindowTitle(QStringLiteral("Replay"));
    const auto once = RetranslateTwice("PlayTrackScreen", target, [&] {
        std::vector<QString> names;
        for (const char* name : speeds)
            names.push_back(Find<QWidget>(target, name)->accessibleName());
        names.push_back(target->windowTitle());
        return names;
    });
    EXPECT_EQ(once, (std::vector<QString>{QStringLiteral("2x"), QStringLiteral("2x"), QStringLiteral("Replay")}));
}

}  // namespace
