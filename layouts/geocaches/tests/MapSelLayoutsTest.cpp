// The map-selection screens and rows, built through the loaded layouts library over stand-in
// pictures: every tree by name, class, parent, place, pictures, fonts, palettes and alignment,
// the frame's stacking, the check row's settings and overlays, and the texts over a language
// change.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnCheckBox.h"
#include "CvnIcon.h"
#include "CvnListButton.h"
#include "CvnTextBox.h"
#include "LayoutKestraTable.h"

#include <QPixmap>
#include <QSizePolicy>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace cvnLayoutTesting;

class MapSelLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kBacking = "CvnBacking";

constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;

const char* const kMaps = ":/Icons/i_Maps.mif";
const char* const kList = ":/Buttons/b_list.mif";

Pictures Image(const char* path) { return {{"image", path}}; }

// The shade, its content and title area, the bar and the backing, in each screen's own order.
std::vector<Object> Frame(const std::string& base, const char* contentClass, const char* content, QRect title,
    bool iconFirst, int iconWidth, int backingHeight)
{
    const std::string proxy = Proxy(base);
    std::vector<Object> frame = {
        {"Shade", kIcon, proxy, QRect(0, 0, 240, 320), Image(":/Bkgd/bkgd_Shade_White.mif")},
        {content, contentClass, "Shade", QRect(0, 70, 240, 240)},
        {"titleIcon", kIcon, "Shade", QRect(0, 20, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")},
    };
    const Object label{"txtLabel", kText, "titleIcon", title, {}, Face::Bold, 16, Tint::WhiteBoth, Qt::AlignCenter};
    const Object icon{"icon", kIcon, "titleIcon", QRect(2, 3, iconWidth, 38), Image(kMaps)};
    frame.push_back(iconFirst ? icon : label);
    frame.push_back(iconFirst ? label : icon);
    frame.insert(frame.end(), {
        {"statusBar", kIcon, proxy, QRect(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")},
        {"btnContextMenu", kButton, "statusBar", QRect(180, 7, 60, 43),
            {{"normal", ":/Icons/i_ToolBar_Menu.mif"}, {"pressed", ":/Icons/i_ToolBar_Menu_h.mif"}}, Face::Antialiased},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43),
            {{"normal", ":/Buttons/b_Back.mif"}, {"pressed", ":/Buttons/b_Back_h.mif"}}, Face::Inherited},
    });
    // The backing comes last; the type list's empty panel just before it.
    if (backingHeight)
        frame.push_back({"backing", kBacking, proxy, QRect(0, 66, 240, backingHeight)});
    return frame;
}

std::vector<Tree> Trees()
{
    std::vector<Tree> trees;
    std::vector<Object> types = Frame("MapSel_TypeListScreen", "CvnList", "listMapTypes", QRect(45, 2, 181, 41),
        false, 41, 0);
    types.insert(types.end(), {
        {"backingNoObjects", kBacking, Proxy("MapSel_TypeListScreen"), QRect(10, 140, 220, 32)},
        {"txtNoMaps", kText, "backingNoObjects", QRect(0, 0, 220, 32), {}, Face::Inherited, 16, Tint::Any,
            Qt::AlignCenter},
        {"backing", kBacking, Proxy("MapSel_TypeListScreen"), QRect(0, 66, 240, 250)},
    });
    trees.push_back({"MapSel_TypeListScreen", QSize(240, 320), types});

    trees.push_back({"MapSel_SubTypeListScreen", QSize(240, 320),
        Frame("MapSel_SubTypeListScreen", "CvnList", "listMapSubTypes", QRect(42, 1, 186, 43), true, 38, 250)});

    trees.push_back({"MapSel_SubTypeListItem", QSize(226, 35), {
        {"Icon", kIcon, Proxy("MapSel_SubTypeListItem"), QRect(0, -1, 38, 38), Image(kMaps)},
        {"Name", kText, Proxy("MapSel_SubTypeListItem"), QRect(40, 3, 183, 31), {}, Face::BoldUnderlined, 14,
            Tint::Any, kLeftCentred},
    }});

    trees.push_back({"MapSel_FileListScreen", QSize(240, 320),
        Frame("MapSel_FileListScreen", "CvnList", "listMapFiles", QRect(41, 1, 181, 43), false, 38, 250)});

    std::vector<Object> details = Frame("MapSel_DetailsScreen", "CvnTextArea", "textDetails", QRect(42, 2, 184, 41),
        false, 38, 290);
    details.insert(details.begin() + 2, {"iconBrand", kIcon, "Shade", QRect(10, 300, 1, 0)});
    trees.push_back({"MapSel_DetailsScreen", QSize(240, 320), details});

    const std::string item = "MapSel_ButtonItemClass";
    trees.push_back({"MapSel_ButtonItem", QSize(226, 53), {
        {item, "CvnListButton", Proxy("MapSel_ButtonItem"), QRect(0, 0, 226, 53),
            {{"normal", kList}, {"pressed", ":/Buttons/b_list_h.mif"}, {"focused", ":/Buttons/b_list_f.mif"},
                {"disabled", kList}}},
        {"chkIsSelected", "CvnCheckBox", item, QRect(0, 9, 64, 34),
            {{"checkedImg", ":/Icons/i_Checkbox_sel.mif"}, {"uncheckedImg", ":/Icons/i_Checkbox.mif"}}},
        {"Name", kText, item, QRect(78, 10, 127, 31), {}, Face::Bold, 14, Tint::Any, kLeftCentred},
        {"ItemIcon", kIcon, item, QRect(40, 6, 38, 38), Image(kMaps)},
        {"ic_SDCard", kIcon, "ItemIcon", QRect(17, 17, 20, 20), Image(":/Icons/i_SD Card_small.mif")},
        {"ic_Error", kIcon, "ItemIcon", QRect(17, 17, 20, 20), Image(":/Icons/i_media_delete.mif")},
        {"icon", kIcon, item, QRect(202, 13, 17, 27), Image(":/Icons/i_StripCompassEast.mif")},
    }});
    return trees;
}

TEST_F(MapSelLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentPlacePicturesFontsAndPalettes)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log;
        QWidget* target = Build(tree.base);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();
        ExpectTree(target, tree);
    }
}

TEST_F(MapSelLayoutsTest, ANamedTargetKeepsItsNameAndStillGetsTheProxyAndSize)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        ExpectNamedTarget(Build(tree.base, QStringLiteral("Screen")), QStringLiteral("Screen"), tree.base, tree.size);
    }
}

// The raise marks order the proxy's children: the backing, made last, lowest; the shade, made
// first, above it; then the bar; then the empty-list panel over everything.
TEST_F(MapSelLayoutsTest, TheFrameStacksBackingShadeBarAndEmptyPanelInTheirRaiseOrder)
{
    struct Order {
        const char* layout;
        std::vector<std::string> names;
        const char* content;
    };
    const Order orders[] = {
        {"MapSel_TypeListScreen", {"backing", "Shade", "statusBar", "backingNoObjects"}, "listMapTypes"},
        {"MapSel_SubTypeListScreen", {"backing", "Shade", "statusBar"}, "listMapSubTypes"},
        {"MapSel_FileListScreen", {"backing", "Shade", "statusBar"}, "listMapFiles"},
        {"MapSel_DetailsScreen", {"backing", "Shade", "statusBar"}, "textDetails"},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.layout);
        QWidget* target = Build(order.layout);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(ChildNames(ProxyOf(target, order.layout)), order.names);
        // Where all overlap, the content lies over the backing and the bar over the content.
        EXPECT_EQ(ShownAt(target, QPoint(120, 200)), order.content);
        EXPECT_EQ(ShownAt(target, QPoint(120, 68)), "Shade");
        EXPECT_EQ(ShownAt(target, QPoint(30, 290)), "btnBack");
        EXPECT_EQ(ShownAt(target, QPoint(210, 290)), "btnContextMenu");
    }
    QWidget* types = Build("MapSel_TypeListScreen");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(ShownAt(types, QPoint(120, 150)), "txtNoMaps");
}

TEST_F(MapSelLayoutsTest, TheCheckRowCarriesItsMarksAndShowsBothOverlaysTheErrorOnTop)
{
    QWidget* target = Build("MapSel_ButtonItem");
    ASSERT_NE(target, nullptr);
    auto* row = Find<CvnListButton>(target, "MapSel_ButtonItemClass");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->eventPropagation());
    auto* check = Find<CvnCheckBox>(target, "chkIsSelected");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->iconSize(), QSize(16, 16));
    EXPECT_EQ(check->getMarkPosition(), QPoint(16, 4));
    auto* name = Find<CvnTextBox>(target, "Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(name->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    QWidget* icon = Find<QWidget>(target, "ItemIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(ChildNames(icon), (std::vector<std::string>{"ic_SDCard", "ic_Error"}));
    for (const char* overlay : {"ic_SDCard", "ic_Error"}) {
        EXPECT_TRUE(Find<QWidget>(target, overlay)->isVisible()) << overlay;
    }
    EXPECT_EQ(ShownAt(row, QPoint(67, 33)), "ic_Error");
    EXPECT_EQ(ShownAt(row, QPoint(45, 10)), "ItemIcon");
}

TEST_F(MapSelLayoutsTest, TheListsAreFixedTheTitlesWrapAndTheBrandPlaceIsEmpty)
{
    for (auto [layout, content] : {std::pair{"MapSel_TypeListScreen", "listMapTypes"},
             {"MapSel_SubTypeListScreen", "listMapSubTypes"}, {"MapSel_FileListScreen", "listMapFiles"},
             {"MapSel_DetailsScreen", "textDetails"}}) {
        SCOPED_TRACE(layout);
        QWidget* target = Build(layout);
        ASSERT_NE(target, nullptr);
        QWidget* widget = Find<QWidget>(target, content);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        EXPECT_EQ(widget->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        EXPECT_TRUE(Find<CvnTextBox>(target, "txtLabel")->wordWrap());
    }
    QWidget* details = Build("MapSel_DetailsScreen");
    ASSERT_NE(details, nullptr);
    auto* brand = Find<CvnIcon>(details, "iconBrand");
    ASSERT_NE(brand, nullptr);
    EXPECT_EQ(brand->height(), 0);
    EXPECT_TRUE(brand->visibleRegion().isEmpty());
}

// Only the file list names its target's title: an earlier one is cleared right after the resize.
TEST_F(MapSelLayoutsTest, TheFileListClearsItsTargetsTitleTheOthersKeepIt)
{
    for (auto [layout, cleared] : {std::pair{"MapSel_FileListScreen", true}, {"MapSel_TypeListScreen", false}}) {
        SCOPED_TRACE(layout);
        QWidget target(&Screen());
        target.setWindowTitle(QStringLiteral("Earlier"));
        Factory(layout)->Create(0, &target);
        EXPECT_EQ(target.windowTitle(), cleared ? QString() : QStringLiteral("Earlier"));
        delete ProxyOf(&target, layout);
    }
}

// The texts in the test language, twice as once: exactly the layouts' rows, in their contexts;
// an entry the language lacks stays English.
TEST_F(MapSelLayoutsTest, RetranslationSetsTheRowsInEachLayoutsContext)
{
    InstallTestLanguage();
    const std::map<std::string, std::map<std::string, QString>> expected = {
        {"MapSel_TypeListScreen", {{"txtLabel", "Karten"}, {"txtNoMaps", "Keine Karten"}}},
        // The same source in another context has no entry.
        {"MapSel_SubTypeListScreen", {{"txtLabel", "Maps"}}},
        {"MapSel_SubTypeListItem", {{"Name", "TODO"}}},
        {"MapSel_FileListScreen", {{"txtLabel", "Maps"}}},
        {"MapSel_DetailsScreen", {{"txtLabel", "Einzelheiten"}}},
        {"MapSel_ButtonItem", {{"Name", "Offen"}}},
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
            EXPECT_TRUE(target->windowTitle().isEmpty());
        }
    }
}

// The records' texts: exactly the layouts' rows, in creation order (what the translators get).
TEST_F(MapSelLayoutsTest, TheRecordsCarryExactlyTheLayoutsTexts)
{
    struct Expected {
        const char* base;
        std::vector<std::pair<std::string, std::string>> rows;  // object, source
    };
    const Expected expected[] = {
        {"MapSel_TypeListScreen", {{"txtLabel", "Maps"}, {"txtNoMaps", "No maps found"}}},
        {"MapSel_SubTypeListScreen", {{"txtLabel", "Maps"}}},
        {"MapSel_SubTypeListItem", {{"Name", "TODO"}}},
        {"MapSel_FileListScreen", {{"txtLabel", "Maps"}}},
        {"MapSel_DetailsScreen", {{"txtLabel", "Details"}}},
        {"MapSel_ButtonItem", {{"Name", "TODO"}}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.base);
        const cvnLayoutKestra::LayoutRecord* record = cvnLayoutKestra::FindLayoutRecord(e.base);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::string(record->context), std::string(e.base) + "Class");
        std::vector<std::pair<std::string, std::string>> rows;
        for (std::size_t i = 0; i < record->rowCount; ++i) {
            EXPECT_EQ(record->rows[i].setter, cvnLayoutKestra::TextSetter::Content);
            rows.emplace_back(record->rows[i].object, record->rows[i].text.source);
        }
        EXPECT_EQ(rows, e.rows);
    }
}

}  // namespace
