// The geocache list and its row, built through the loaded layouts library over stand-in
// pictures: both trees, the bar's two-page stack, the stacking of the key hints, the row's
// status pictures and text settings, and the texts and samples over a language change.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "LayoutKestraTable.h"

#include <QPixmap>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace cvnLayoutTesting;

class GeocacheListLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kIndicator = "CvnStatusIndicator";

constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;

const char* const kCacheIcon = ":/Icons/i_GeocacheIcons.mif";

Pictures Image(const char* path) { return {{"image", path}}; }

std::vector<Tree> Trees()
{
    const std::string screen = Proxy("GeoCacheListScreen");
    const std::string row = "GeoCacheListItemButton";
    return {
        {"GeoCacheListScreen", QSize(240, 320), {
            {"statusBar", kIcon, screen, QRect(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")},
            {"ScrollButtonsWidget", "QWidget", "statusBar", QRect(60, 7, 120, 43)},
            {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43),
                {{"normal", ":/Buttons/b_Back.mif"}, {"pressed", ":/Buttons/b_Back_h.mif"}}},
            {"stackedWidget", "QStackedWidget", "statusBar", QRect(169, 7, 71, 43)},
            // The stack gives its pages its whole face.
            {"pageMenu", "QWidget", "stackedWidget", QRect(0, 0, 71, 43)},
            {"btnContextMenu", kButton, "pageMenu", QRect(10, 0, 60, 43),
                {{"normal", ":/Icons/i_ToolBar_Menu.mif"}, {"pressed", ":/Icons/i_ToolBar_Menu_h.mif"}}},
            {"pageSave", "QWidget", "stackedWidget", QRect()},
            {"btnSave", kButton, "pageSave", QRect(10, 0, 55, 41),
                {{"normal", ":/Buttons/b_KB_OK.mif"}, {"pressed", ":/Buttons/b_KB_OK_f.mif"}}},
            {"listGeoCaches", "CvnVirtualList", screen, QRect(0, 68, 240, 252)},
            {"previewIcon", kIcon, screen, QRect(0, 294, 52, 26), Image(":/Buttons/b_Indicator_PreviewRouteOnMap.mif")},
            {"goIcon", kIcon, screen, QRect(188, 294, 52, 26), Image(":/Buttons/b_Indicator_Go.mif")},
            {"titleIcon", kIcon, screen, QRect(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")},
            {"txtNumOfCaches", kText, "titleIcon", QRect(192, 23, 45, 20), {}, Face::Bold, 13, Tint::White,
                kRightCentred},
            {"ItemIcon_Type", kIcon, "titleIcon", QRect(3, 5, 26, 20), Image(kCacheIcon)},
            {"txtFilter", kText, "titleIcon", QRect(4, 23, 186, 19), {}, Face::Bold, 13, Tint::White},
            {"txtCurPage", kText, "titleIcon", QRect(170, 5, 67, 16), {}, Face::Bold, 13, Tint::White, kRightCentred},
            {"txtWaypoints", kText, "titleIcon", QRect(30, 5, 136, 20), {}, Face::Bold, 17, Tint::White},
        }},
        {"GeoCacheListItem", QSize(226, 51), {
            {row, kButton, Proxy("GeoCacheListItem"), QRect(0, -3, 226, 53),
                {{"normal", ":/Buttons/b_list.mif"}, {"pressed", ":/Buttons/b_list_h.mif"},
                    {"focused", ":/Buttons/b_list_f.mif"}}},
            {"ItemIcon_Type", kIcon, row, QRect(9, 7, 38, 38), Image(kCacheIcon)},
            {"statGeocacheStatusMini", kIndicator, "ItemIcon_Type", QRect(20, 0, 14, 15)},
            {"textRating", kText, row, QRect(51, 28, 68, 18), {}, Face::Bold, 12},
            {"btnGo", kButton, row, QRect(192, 25, 21, 22), {{"normal", ":/Icons/i_Go.mif"}, {"pressed", ":/Icons/i_Go.mif"}}},
            {"CacheSize", kIndicator, row, QRect(123, 30, 47, 14)},
            {"textName", kText, row, QRect(50, 6, 102, 21), {}, Face::Bold, 13},
            {"textDistance", kText, row, QRect(153, 7, 62, 19), {}, Face::Bold, 11, Tint::Any, kRightCentred},
            {"ItemIcon_Picture", kIcon, row, QRect(22, 31, 14, 16), Image(":/Icons/i_PictureAttached.mif")},
            {"ItemIcon_Bug", kIcon, row, QRect(10, 30, 11, 16), Image(":/Icons/i_HasTrackables.mif")},
            {"txtDirection", kText, row, QRect(189, 28, 28, 20), {}, Face::Bold, 12, Tint::Any, Qt::AlignCenter},
            {"statDirection", kIndicator, row, QRect(190, 26, 25, 22)},
            {"iFavoriteRibbon", kIcon, row, QRect(172, 27, 16, 16), Image(":/Icons/iFavofiteRibbon.mif")},
        }},
    };
}

TEST_F(GeocacheListLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentPlacePicturesFontsAndPalettes)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log;
        QWidget* target = Build(tree.base);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();
        ExpectTree(target, tree);
    }
}

TEST_F(GeocacheListLayoutsTest, ANamedTargetKeepsItsNameAndStillGetsTheProxyAndSize)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        ExpectNamedTarget(Build(tree.base, QStringLiteral("Screen")), QStringLiteral("Screen"), tree.base, tree.size);
    }
}

// Made under the proxy, each page moves into the stack once its button exists; the stack shows
// the menu page until the screen switches to saving.
TEST_F(GeocacheListLayoutsTest, TheBarsStackShowsTheMenuPageAndTheSaveButtonOnlyOnPageOne)
{
    QWidget* target = Build("GeoCacheListScreen");
    ASSERT_NE(target, nullptr);
    auto* stack = Find<QStackedWidget>(target, "stackedWidget");
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->widget(0), Find<QWidget>(target, "pageMenu"));
    EXPECT_EQ(stack->widget(1), Find<QWidget>(target, "pageSave"));
    EXPECT_EQ(stack->currentIndex(), 0);

    // page, stack, bar, proxy
    std::vector<QWidget*> chain;
    for (QWidget* w = Find<QWidget>(target, "pageMenu"); w && w != target; w = w->parentWidget())
        chain.push_back(w);
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[1], stack);
    EXPECT_EQ(chain[2], Find<QWidget>(target, "statusBar"));
    EXPECT_EQ(chain[3], ProxyOf(target, "GeoCacheListScreen"));

    auto* menu = Find<QWidget>(target, "btnContextMenu");
    auto* save = Find<QWidget>(target, "btnSave");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(save->isVisible());
    stack->setCurrentIndex(1);
    Settle();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(save->isVisible());
}

// No raise marks: each later sibling lies above, so the key hints cover the ends of the bar.
TEST_F(GeocacheListLayoutsTest, TheKeyHintsLieOverTheEndsOfTheBar)
{
    QWidget* target = Build("GeoCacheListScreen");
    ASSERT_NE(target, nullptr);
    std::vector<std::string> names;
    for (QWidget* child : ProxyOf(target, "GeoCacheListScreen")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        names.push_back(child->objectName().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"statusBar", "listGeoCaches", "previewIcon", "goIcon", "titleIcon"}));
    EXPECT_EQ(ShownAt(target, QPoint(20, 310)), "previewIcon");
    EXPECT_EQ(ShownAt(target, QPoint(220, 310)), "goIcon");
    EXPECT_EQ(ShownAt(target, QPoint(120, 40)), "txtWaypoints");
}

TEST_F(GeocacheListLayoutsTest, TheRowsIndicatorsShowTheirPicturesByStatusFromOne)
{
    QWidget* target = Build("GeoCacheListItem");
    ASSERT_NE(target, nullptr);
    struct Case {
        const char* indicator;
        std::vector<const char*> pictures;  // status 1 first
    };
    const Case cases[] = {
        {"statGeocacheStatusMini",
            {":/Icons/i_NotFound.mif", ":/Icons/i_Found.mif", ":/Icons/i_NeedsMaintenance.mif",
                ":/Icons/i_NotAttempted.mif"}},
        {"CacheSize",
            {":/Icons/i_Size_Micro.mif", ":/Icons/i_Size_Small.mif", ":/Icons/i_Size_Regular.mif",
                ":/Icons/i_Size_Large.mif", ":/Icons/i_Size_Other.mif", ":/Icons/i_Size_Not_Chosen.mif"}},
        {"statDirection",
            {":/Icons/i_PaneBtn_DNorth.mif", ":/Icons/i_PaneBtn_DNorthEast.mif", ":/Icons/i_PaneBtn_DEast.mif",
                ":/Icons/i_PaneBtn_DSouthEast.mif", ":/Icons/i_PaneBtn_DSouth.mif",
                ":/Icons/i_PaneBtn_DSouthWest.mif", ":/Icons/i_PaneBtn_DWest.mif",
                ":/Icons/i_PaneBtn_DNorthWest.mif"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indicator);
        auto* indicator = Find<CvnStatusIndicator>(target, c.indicator);
        ASSERT_NE(indicator, nullptr);
        QStringList paths;
        for (const char* path : c.pictures)
            paths.append(QString::fromLatin1(path));
        EXPECT_EQ(indicator->images(), paths);
        ASSERT_EQ(indicator->getMaxStatusValue(), int(c.pictures.size()));
        for (int status = 1; status <= int(c.pictures.size()); ++status) {
            indicator->setStatus(status);
            EXPECT_TRUE(Shows(indicator->getImage(), c.pictures[status - 1])) << status;
        }
    }
}

TEST_F(GeocacheListLayoutsTest, TheTextsAndTheGoButtonGetTheSettingsTheScreensRelyOn)
{
    QWidget* screen = Build("GeoCacheListScreen");
    QWidget* row = Build("GeoCacheListItem");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(row, nullptr);
    struct Box {
        QWidget* target;
        const char* name;
        bool ellipsis;
        int minPixelSize;  // -1: the box's default
    };
    const CvnTextBox plain;
    const Box boxes[] = {
        {screen, "txtNumOfCaches", true, -1},
        {screen, "txtFilter", true, -1},
        {screen, "txtCurPage", false, -1},
        {screen, "txtWaypoints", plain.ellipsis(), -1},
        {row, "textName", true, -1},
        {row, "textDistance", true, 11},
        {row, "textRating", plain.ellipsis(), -1},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        auto* box = Find<CvnTextBox>(b.target, b.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->ellipsis(), b.ellipsis);
        EXPECT_EQ(box->minFontPixelSize(), b.minPixelSize < 0 ? plain.minFontPixelSize() : b.minPixelSize);
        if (b.target == screen) {
            EXPECT_FALSE(box->editBox());
            EXPECT_FALSE(box->isClickable());
        }
    }
    auto* go = Find<CvnPushButton>(row, "btnGo");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->shiftOnPress(), QPoint(0, 0));
    EXPECT_EQ(Find<CvnPushButton>(row, "GeoCacheListItemButton")->shiftOnPress(), CvnPushButton().shiftOnPress());
}

// The texts in the test language, twice as once; the samples are set while building, are not
// translated although the language has entries for them, and stay.
TEST_F(GeocacheListLayoutsTest, RetranslationSetsTheRowsAndKeepsTheSamples)
{
    InstallTestLanguage();
    const std::map<std::string, std::map<std::string, QString>> expected = {
        {"GeoCacheListScreen",
            {{"txtNumOfCaches", "0"}, {"txtFilter", "Filter folgt..."}, {"txtCurPage", "0/0"},
                {"txtWaypoints", "Schaetze"}}},
        {"GeoCacheListItem",
            {{"textRating", "(1.0/3.0)"}, {"textName", "My First Cache"}, {"textDistance", "2.3 mi"},
                {"txtDirection", ""}}},
    };
    for (const auto& [base, want] : expected) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            if (pass)
                Retranslate(base, target);
            EXPECT_EQ(ContentsOf(target->findChildren<CvnTextBox*>()), want);
        }
    }
}

// What the translators get: the two titles, none of the samples; the row has no texts.
TEST_F(GeocacheListLayoutsTest, TheRecordsCarryTheTitlesAndNoSample)
{
    const cvnLayoutKestra::LayoutRecord* screen = cvnLayoutKestra::FindLayoutRecord("GeoCacheListScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_STREQ(screen->context, "GeoCacheListScreenClass");
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::size_t i = 0; i < screen->rowCount; ++i)
        rows.emplace_back(screen->rows[i].object, screen->rows[i].text.source);
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                        {"txtFilter", "Filter will be here..."}, {"txtWaypoints", "Geocaches"}}));
    const cvnLayoutKestra::LayoutRecord* row = cvnLayoutKestra::FindLayoutRecord("GeoCacheListItem");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->rowCount, 0u);
    EXPECT_EQ(row->width, 226);
    EXPECT_EQ(row->height, 51);
}

}  // namespace
