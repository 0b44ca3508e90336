// The import browser, the import source pop-up and the area points, built through the loaded
// layouts library over stand-in pictures: the three trees, the bar's raise order under the list,
// the header's fonts and palettes, the pop-up's frame and untranslated titles, and the texts over
// language changes.
#include "RouteTreeParts.h"
#include "CvnPopup.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace routetree;

Pictures Close() { return Pressable(":/Buttons/b_ContextualMenu_Close.mif", ":/Buttons/b_ContextualMenu_Close_h.mif"); }
Pictures Choice() { return Faces(":/Buttons/b_ContextualMenu"); }

Tree ImportListTree()
{
    const std::string base = "ImportListScreen";
    const std::string header = "btnListHeader";
    return {base, QSize(240, 320), {
        {header, kButton, Proxy(base), QRect(0, 20, 240, 33), {{"normal", ":/Bkgd/bkgd_TitleAreaIndicator.mif"}}},
        {"txtPath", kText, header, QRect(43, 16, 145, 17), {}, Face::Plain, 12, Tint::WhiteButton},
        {"txtCurPage", kText, header, QRect(195, -1, 41, 18), {}, Face::Plain, 12, Tint::WhiteButton, kRightCentred},
        {"txtNumOfItems", kText, header, QRect(195, 15, 41, 20), {}, Face::Plain, 12, Tint::WhiteButton, kRightCentred},
        {"txtImportFrom", kText, header, QRect(43, 0, 145, 17), {}, Face::Bold, 13, Tint::WhiteAll},
        {"iconImport", kIcon, header, QRect(2, 3, 38, 38), Image(":/Icons/i_Import.mif")},
        Bar(base),
        BackKey(),
        {"btnClose", kButton, "statusBar", QRect(195, 10, 40, 40), Close()},
        {"ScrollButtonsWidget", kWidget, "statusBar", QRect(60, 7, 120, 43)},
        {"listItems", "CvnList", Proxy(base), QRect(0, 54, 240, 264)},
    }};
}

Tree ImportFromTree()
{
    const std::string base = "ImportFromScreen";
    const std::string popup = "ImportFromScreenClass";
    return {base, QSize(240, 320), {
        {popup, "CvnPopup", Proxy(base), QRect(0, 0, 240, 320),
            {{"imageTop", ":/Bkgd/bkgd_ContextualMenu_Top.mif"}, {"imageFill", ":/Bkgd/bkgd_ContextualMenu_Middle.mif"},
                {"imageBottom", ":/Bkgd/bkgd_ContextualMenu_Bottom.mif"}, {"imageBkgndBrush", ":/Bkgd/shadow_brush.mif"}}},
        {"btnClose", kButton, popup, QRect(193, 71, 27, 27), Close()},
        {"txtTitle", kText, popup, QRect(45, 62, 141, 41), {}, Face::Bold, 18, Tint::White, kCentred},
        {"btnFromSD", kButton, popup, QRect(24, 130, 193, 51), Choice()},
        {"txtSdCard", kText, "btnFromSD", QRect(49, 9, 131, 31), {}, Face::Bold, 20, Tint::Any, kLeftCentred},
        {"iconSdCard", kIcon, "btnFromSD", QRect(0, 6, 38, 38), Image(":/Icons/i_SD_Card.mif")},
        {"btnFromDevice", kButton, popup, QRect(24, 181, 193, 51), Choice()},
        {"txtDevice", kText, "btnFromDevice", QRect(49, 9, 131, 31), {}, Face::Bold, 20, Tint::Any, kLeftCentred},
        {"iconDevice", kIcon, "btnFromDevice", QRect(0, 6, 38, 38), Image(":/Icons/i_Device.mif")},
        {"icon", kIcon, popup, QRect(22, 73, 32, 32), Image(":/Icons/i_PopUpQuestion.mif")},
    }};
}

Tree AreaPointsTree()
{
    const std::string base = "AreaPointsScreen";
    return {base, QSize(240, 320), {
        {"icon", kIcon, Proxy(base), QRect(0, 20, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")},
        {"labelName", kText, "icon", QRect(47, 6, 188, 34), {}, Face::Bold, 16, Tint::White, kLeftCentred},
        {"iconTitle", kIcon, "icon", QRect(4, 3, 38, 38), Image(":/Icons/i_AreaCalculation.mif")},
        {"lvPoints", "CvnVirtualList", Proxy(base), QRect(0, 70, 241, 224)},
        Bar(base),
        BackKey(),
        {"ScrollButtonsWidget", kWidget, "statusBar", QRect(60, 7, 120, 43)},
        MenuKey(Face::Antialiased, QRect(180, 10, 60, 43)),
    }};
}

class ImportAreaLayoutsTest : public RouteLayoutsTest {};

TEST_F(ImportAreaLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    ExpectTrees({ImportListTree(), ImportFromTree(), AreaPointsTree()});
}

TEST_F(ImportAreaLayoutsTest, TheBarRaisesItsScrollAreaLastAndTheListLiesOverTheBar)
{
    QWidget* target = Build("ImportListScreen");
    ASSERT_NE(target, nullptr);
    // Raised close, back, scroll area: the last on top; the bar's own order only.
    EXPECT_EQ(ChildNames(Find<QWidget>(target, "statusBar")),
        (std::vector<std::string>{"btnClose", "btnBack", "ScrollButtonsWidget"}));
    EXPECT_EQ(ChildNames(Find<QWidget>(target, "ImportListScreen240x320_proxy")),
        (std::vector<std::string>{"btnListHeader", "statusBar", "listItems"}));
    // The list (rows 54 to 317) over the bar; the bar's last two rows below it.
    EXPECT_EQ(HitAt(target, QPoint(20, 300), "listItems"), "listItems");
    EXPECT_EQ(HitAt(target, QPoint(20, 319), "btnBack"), "btnBack");
    EXPECT_EQ(HitAt(target, QPoint(215, 319), "btnClose"), "btnClose");
    // The header never shifts its texts while pressed.
    EXPECT_EQ(Find<CvnPushButton>(target, "btnListHeader")->shiftOnPress(), QPoint(0, 0));
    EXPECT_EQ(Find<CvnPushButton>(target, "btnBack")->shiftOnPress(), QPoint(2, 2));
    const struct {
        const char* name;
        const char* content;
        bool ellipsis;
    } boxes[] = {{"txtPath", "", true}, {"txtCurPage", "1/1", false}, {"txtNumOfItems", "0", false},
        {"txtImportFrom", nullptr, true}};
    for (const auto& b : boxes) {
        auto* box = Find<CvnTextBox>(target, b.name);
        ASSERT_NE(box, nullptr) << b.name;
        EXPECT_EQ(box->ellipsis(), b.ellipsis) << b.name;
        if (b.content) {
            EXPECT_EQ(box->content(), QString::fromLatin1(b.content)) << b.name;
        }
    }
}

TEST_F(ImportAreaLayoutsTest, TheSourceLineTakesTheApplicationFamilyAndKeepsItsWeight)
{
    QWidget* target = Build("ImportListScreen");
    ASSERT_NE(target, nullptr);
    const QFont font = Find<CvnTextBox>(target, "txtImportFrom")->font();
    // The designer's family is set, then replaced by the pixel size's step.
    EXPECT_NE(font.family(), QStringLiteral("MS Shell Dlg 2"));
    EXPECT_EQ(font.family(), QApplication::font().family());
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_TRUE(font.bold());
    // White on the three text roles, the other header texts on the button text only.
    const QPalette source = Find<QWidget>(target, "txtImportFrom")->palette();
    const QPalette path = Find<QWidget>(target, "txtPath")->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        EXPECT_EQ(source.color(QPalette::Inactive, role), QColor(255, 255, 255)) << int(role);
    }
    EXPECT_NE(path.color(QPalette::Active, QPalette::WindowText), QColor(255, 255, 255));
}

TEST_F(ImportAreaLayoutsTest, ThePopupFrameTakesItsPicturesThenItsClientHeight)
{
    QWidget* target = Build("ImportFromScreen");
    ASSERT_NE(target, nullptr);
    auto* popup = Find<CvnPopup>(target, "ImportFromScreenClass");
    ASSERT_NE(popup, nullptr);
    // Over stand-in frame pictures of a pop-up's proportions the frame leaves room for 110.
    ASSERT_FALSE(popup->imageTop().isNull());
    EXPECT_LT(popup->imageTop().height() + popup->imageBottom().height(), 320 - 110);
    EXPECT_GE(popup->clientMaxHeight(), 110);
    EXPECT_EQ(popup->clientAreaHeight(), 110);
    EXPECT_GT(popup->clientRect().height(), 0);
    // Its panel width came from the first frame picture.
    popup->repaint();
    EXPECT_EQ(popup->popupRect().width(), popup->imageTop().width());

    // The titles are the build's own: a language change leaves them.
    InstallTestLanguage();
    Retranslate("ImportFromScreen", target);
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("ImportFromScreen"));
    QWidget* area = Build("AreaPointsScreen");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->windowTitle(), QStringLiteral("AreaPointsScreen"));
    Retranslate("AreaPointsScreen", area);
    EXPECT_EQ(area->windowTitle(), QStringLiteral("AreaPointsScreen"));

    // Both choices show only their faces and children: no button text.
    for (const char* name : {"btnFromSD", "btnFromDevice"}) {
        EXPECT_TRUE(Find<CvnPushButton>(target, name)->text().isEmpty()) << name;
    }
    EXPECT_EQ(HitAt(target, QPoint(120, 150), "btnFromSD"), "btnFromSD");
    EXPECT_EQ(HitAt(target, QPoint(120, 200), "btnFromDevice"), "btnFromDevice");
}

TEST_F(ImportAreaLayoutsTest, TheListReachesPastTheScreenUnderTheBarAndTheMenuKeySitsLower)
{
    QWidget* target = Build("AreaPointsScreen");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(Find<QWidget>(target, "lvPoints")->geometry().right(), 240);
    // The bar, made after the list (rows 70 to 293), lies over the list's last rows.
    EXPECT_EQ(HitAt(target, QPoint(120, 280), "statusBar"), "statusBar");
    EXPECT_EQ(HitAt(target, QPoint(120, 260), "lvPoints"), "lvPoints");
    EXPECT_EQ(HitAt(target, QPoint(200, 318), "btnContextMenu"), "btnContextMenu");
    EXPECT_TRUE(Find<CvnTextBox>(target, "labelName")->wordWrap());
}

TEST_F(ImportAreaLayoutsTest, RetranslationSetsTheImportAndAreaTexts)
{
    ExpectTextsThroughRetranslation({"ImportListScreen", {{"txtImportFrom", "Import from Device"}}});
    ExpectTextsThroughRetranslation(
        {"ImportFromScreen", {{"txtTitle", "Import From"}, {"txtSdCard", "SD Card"}, {"txtDevice", "Device"}}});
    ExpectTextsThroughRetranslation(
        {"AreaPointsScreen", {{"labelName", "Area Calculation 1"}, {"(target)", "AreaPointsScreen"}}});
}

}  // namespace
