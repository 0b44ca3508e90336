// The geocache details screen with its header and tap highlight, and the creation, attributes
// and attribute-row layouts, built through the loaded layouts library over stand-in pictures:
// every tree, the details' panel column inside its scroll area and the bar above the top edge,
// the status pictures by status, the creation screen's indicators inside their buttons, and the
// texts over a language change; then the application core's header and highlight over the real
// trees.
#include "GeocacheTreeParts.h"
#include "cvnLayoutHostTest.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnAnimationCtrl.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnScrollArea.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "HeaderItems.h"
#include "LayoutKestraTable.h"
#include "MapOverlays.h"

#include <QBoxLayout>
#include <QEvent>
#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cvnGeocacheLayoutTesting;

class GeocacheDetailsLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

const char* const kDetails = "GeocacheDetailsScreen";
const char* const kPanels[] = {"buttonDDE", "buttonDescription", "buttonLogs", "buttonHint", "buttonStatus",
    "buttonLocation", "buttonAttributes", "buttonPictures", "buttonStats"};

QStringList RatingPaths()
{
    return Paths({":/Icons/i_Rating_HalfStarRating.mif", ":/Icons/i_Rating_1StarRating.mif",
        ":/Icons/i_Rating_HalfStarRating.mif", ":/Icons/i_Rating_1StarRating.mif", ":/Icons/i_Rating_1_5StarRating.mif",
        ":/Icons/i_Rating_2StarRating.mif", ":/Icons/i_Rating_2_5StarRating.mif", ":/Icons/i_Rating_3StarRating.mif",
        ":/Icons/i_Rating_3_5StarRating.mif", ":/Icons/i_Rating_4StarRating.mif", ":/Icons/i_Rating_4_5StarRating.mif",
        ":/Icons/i_Rating_5StarRating.mif"});
}
QStringList SizePaths(const char* suffix)
{
    QStringList paths;
    for (const char* size : {"Micro", "Small", "Regular", "Large", "Other", "Not_Chosen"})
        paths.append(QStringLiteral(":/Icons/i_Size_%1%2.mif").arg(QLatin1String(size), QLatin1String(suffix)));
    return paths;
}
QStringList BigStarPaths()
{
    QStringList paths;
    for (int half = 0; half <= 10; ++half)
        paths.append(QStringLiteral(":/Icons/i_stars_big_%1.mif").arg(half * 5, 2, 10, QLatin1Char('0')));
    return paths;
}

std::vector<Object> DetailsObjects()
{
    const std::string proxy = Proxy(kDetails);
    const std::string content = "scrollAreaWidgetContents";
    std::vector<Object> o{
        {"scrollArea", "CvnScrollArea", proxy, QRect(0, 130, 240, 185)},
        // Adopted by the scroll area: its viewport is the parent now.
        {content, kWidget, "qt_scrollarea_viewport"},
        Layout("verticalLayout", content, "QVBoxLayout"),
        Panel("buttonDDE", content),
        BlackText("labelDirection", "buttonDDE", QRect(192, 5, 25, 22), Face::Bold, 12),
        BlackText("labelDistance", "buttonDDE", QRect(33, 6, 65, 21), Face::Bold, 15),
        Icon("icon3DAbstract", "buttonDDE", QRect(99, 5, 25, 22), ":/Icons/i_PaneBtn_Elevation.mif"),
        Indicator("indicatorDirection", "buttonDDE", QRect(192, 5, 25, 22), DirectionPaths()),
        BlackText("labelHeight", "buttonDDE", QRect(125, 6, 66, 21), Face::Bold, 15),
        Icon("iconFlag", "buttonDDE", QRect(8, 5, 25, 22), ":/Icons/i_PaneBtn_DestinationIcon.mif"),
        Panel("buttonDescription", content),
        BlackText("dateTimeLabel_2", "buttonDescription", QRect(38, 5, 91, 21), Face::Bold, 15),
        {"labelDescription", kText, "buttonDescription", QRect(136, 5, 81, 21), {}, Face::Regular, 11},
        Icon("iconPaneLocation_3", "buttonDescription", QRect(9, 4, 25, 22), ":/Icons/i_PaneBtn_Desciption.mif"),
        Panel("buttonLogs", content),
    };
    Append(o, LogRow(QRect(37, -4, 262, 37), "buttonLogs"));
    Append(o, {
        Icon("iconRecentLogs", "buttonLogs", QRect(9, 2, 25, 22), ":/Icons/i_PaneBtn_RecentLogs.mif"),
        Panel("buttonHint", content),
        BlackText("txtHint", "buttonHint", QRect(41, 5, 171, 21), Face::Bold, 15),
        Icon("iconHint", "buttonHint", QRect(8, 3, 25, 22), ":/Icons/i_PaneBtn_Hint.mif"),
        Panel("buttonStatus", content),
        {"layoutWidget_3", kWidget, "buttonStatus", QRect(9, -3, 210, 35)},
        Layout("horizontalLayout_2", "layoutWidget_3"),
        Indicator("statGeocacheStatus", "layoutWidget_3", QRect(),
            Paths({":/Icons/i_PaneBtn_DidntFoundIt.mif", ":/Icons/i_PaneBtn_FoundIt.mif",
                ":/Icons/i_PaneBtn_NeedsMaintenance.mif", ":/Icons/i_PaneBtn_NotAttempted.mif"})),
        BlackText("txtStatus", "layoutWidget_3", QRect(), Face::Bold, 15),
        BlackText("txtLastLogDate", "layoutWidget_3", QRect(), Face::Regular, 15),
        Panel("buttonLocation", content),
        PictureBox("iconLocation", "buttonLocation", QRect(9, 4, 23, 22), ":/Icons/i_PaneBtn_Location.mif"),
        BlackText("cvnTextBox", "buttonLocation", QRect(34, 4, 91, 22), Face::Bold, 15),
        BlackText("labelLocation", "buttonLocation", QRect(136, 4, 81, 22), Face::Regular, 11, kRightCentred),
        Panel("buttonAttributes", content),
        PictureBox("iconAttributes", "buttonAttributes", QRect(8, -1, 32, 32), ":/Icons/i_attributes.mif"),
        {"layoutWidget_2", kWidget, "buttonAttributes", QRect(38, 4, 174, 22)},
        Layout("horizontalLayout_5", "layoutWidget_2"),
        BlackText("labelAttributes", "layoutWidget_2", QRect(), Face::Bold, 15),
        BlackText("labelAttributesCount", "layoutWidget_2", QRect(), Face::Bold, 15, kLeftCentred),
        Panel("buttonPictures", content),
        {"layoutWidget_4", kWidget, "buttonPictures", QRect(9, -2, 216, 34)},
        Layout("horizontalLayout_7", "layoutWidget_4"),
        Icon("iconPhoto", "layoutWidget_4", QRect(), ":/Icons/i_PaneBtn_Pictures.mif"),
        BlackText("labelPicturesCounter", "layoutWidget_4", QRect(), Face::Bold, 15),
        Icon("iconVideo", "layoutWidget_4", QRect(), ":/Icons/i_PaneBtn_Video.mif"),
        BlackText("labelVideoCounter", "layoutWidget_4", QRect(), Face::Bold, 15),
        Icon("iconMemo", "layoutWidget_4", QRect(), ":/Icons/i_PaneBtn_Music.mif"),
        BlackText("labelMemoCounter", "layoutWidget_4", QRect(), Face::Bold, 15),
        Panel("buttonStats", content),
        BlackText("dateTimeLabel_4", "buttonStats", QRect(38, 4, 180, 21), Face::Bold, 15),
        PictureBox("iconAttributes_2", "buttonStats", QRect(8, -1, 32, 32), ":/Icons/i_MenuIcon_ViewSummary.mif"),
        Header(kDetails),
        Indicator("statGeocacheLogStatus", proxy, QRect(10, 0, 25, 22), LogStatusPaths()),
        StatusBar(kDetails, -10),
        MenuButton(),
        BackButton(),
        MapButton(),
        GoButton(QRect(120, 30, 60, 20)),
        {"backing", kBacking, proxy, QRect(5, 67, 230, 61)},
        {"txtDate", kText, "backing", QRect(149, 1, 81, 16), {}, Face::Bold, 14, Tint::Any, kRightCentred},
        {"txtSize", kText, "backing", QRect(3, 41, 61, 16), {}, Face::Bold, 16},
        {"txtID", kText, "backing", QRect(153, 19, 71, 20), {}, Face::Bold, 14, Tint::Any, kRightCentred},
        Indicator("Terrain", "backing", QRect(80, 23, 71, 12), RatingPaths()),
        Indicator("CacheSize", "backing", QRect(63, 42, 47, 14), SizePaths("")),
        Indicator("Difficulty", "backing", QRect(80, 2, 71, 12), RatingPaths()),
        {"txtTerrain", kText, "backing", QRect(3, 19, 71, 20), {}, Face::Bold, 16},
        {"txtDiff", kText, "backing", QRect(3, 1, 71, 16), {}, Face::Bold, 16},
        {"horizontalLayoutWidget", kWidget, "backing", QRect(115, 39, 113, 22)},
        Layout("horizontalLayout", "horizontalLayoutWidget"),
        Icon("iFavoriteRibbon", "horizontalLayoutWidget", QRect(), ":/Icons/iFavofiteRibbon.mif"),
        {"txtFavorite", kText, "horizontalLayoutWidget", QRect(), {}, Face::Any, 14},
        PreviewIcon(kDetails),
        GoIcon(kDetails),
        {"buttonOption", kButton, proxy, QRect(60, 0, 226, 44),
            {{"normal", ":/Buttons/b_Panel_01.mif"}, {"pressed", ":/Buttons/b_Panel_01_h.mif"},
                {"focused", ":/Buttons/b_Panel_01_f.mif"}}},
        {"horizontalLayoutWidget_3", kWidget, "buttonOption", QRect(9, 4, 211, 40)},
        Layout("horizontalLayout_4", "horizontalLayoutWidget_3"),
        Icon("iconPaneLocation_2", "horizontalLayoutWidget_3", QRect(), ":/Icons/i_PaneBtn_Options.mif"),
        BlackText("dateTimeLabel_5", "horizontalLayoutWidget_3", QRect(), Face::Bold, 13),
        Indicator("statRoutingMethod", "horizontalLayoutWidget_3", QRect(),
            Paths({":/Icons/i_Vehicle.mif", ":/Icons/i_PaneBtn_Pedestrian.mif"})),
    });
    return o;
}

std::vector<Tree> Trees()
{
    const std::string header = "GeocacheHeaderWidget";
    const std::string title = "GeocacheHeaderWidgetClass";
    const std::string create = "GeocacheCreateScreen";
    const std::string attributes = "GcAttributesScreen";
    const std::string item = "GcAttributeItem";
    auto white = [&](const char* name, QRect at, Face face, int pixels) {
        return Object{name, kText, title, at, {}, face, pixels, Tint::WhiteAll};
    };
    auto choice = [](const char* name, QRect at) {
        return Object{name, kButton, "backing_2", at,
            {{"pressed", ":/Buttons/b_Normal_h.mif"}, {"focused", ":/Buttons/b_Normal_f.mif"}}};
    };
    auto label = [](const char* name, QRect at) { return Object{name, kText, "backing_2", at, {}, Face::Bold, 15}; };
    auto value = [](const char* name, QRect at) {
        return Object{name, kText, "backing_2", at, {}, Face::Regular, 11, Tint::Any, Qt::AlignCenter};
    };
    std::vector<Object> attributeObjects{Header(attributes), {"listDataFields", "CvnList", Proxy(attributes),
                                                                 QRect(10, 124, 218, 160)}};
    Append(attributeObjects, Bar(attributes));
    Append(attributeObjects, {
        {"subTitle", kButton, Proxy(attributes), QRect(5, 72, 230, 44), PanelFaces()},
        PictureBox("iconAttributes", "subTitle", QRect(9, 10, 23, 22), ":/Icons/i_attributes.mif"),
        BlackText("labelAttributesCount", "subTitle", QRect(133, 11, 82, 20), Face::Bold, 12, kLeftCentred),
        BlackText("labelAttributes", "subTitle", QRect(38, 4, 91, 34), Face::Bold, 15),
        PreviewIcon(attributes),
        GoIcon(attributes),
    });
    return {
        {kDetails, QSize(240, 320), DetailsObjects()},
        {header, QSize(240, 46), {
            Icon(title.c_str(), Proxy(header), QRect(0, 0, 240, 46), ":/Bkgd/bkgd_TitleAreaIndicator_big.mif"),
            white("textName", QRect(50, 3, 187, 21), Face::Bold, 15),
            Icon("ItemIcon_Type", title, QRect(4, 4, 38, 38), ":/Icons/i_GeocacheIcons.mif"),
            Indicator("statGeocacheStatusMini", "ItemIcon_Type", QRect(20, 0, 14, 15),
                Paths({":/Icons/i_NotFound.mif", ":/Icons/i_Found.mif", ":/Icons/i_NeedsMaintenance.mif",
                    ":/Icons/i_NotAttempted.mif"})),
            white("textAuthor", QRect(80, 23, 161, 20), Face::Regular, 14),
            white("textBy", QRect(51, 23, 25, 20), Face::Regular, 14),
            Icon("ItemIcon_Picture", title, QRect(17, 26, 16, 17), ":/Icons/i_PictureAttached.mif"),
            Icon("ItemIcon_Bug", title, QRect(5, 25, 16, 16), ":/Icons/i_HasTrackables.mif"),
        }},
        {"AnimatedHighlight", QSize(100, 100), {
            {"AnimatedHighlightClass", "CvnAnimationCtrl", Proxy("AnimatedHighlight"), QRect(0, 0, 100, 100)},
        }},
        {create, QSize(240, 320), {
            {"btnName", kButton, Proxy(create), QRect(5, 78, 230, 31), PanelFaces()},
            {"txtName", kText, "btnName", QRect(10, 4, 208, 21), {}, Face::Bold, 15},
            StatusBar(create),
            BackButton(),
            {"btnCamera", kButton, "statusBar", QRect(88, 6, 60, 43),
                Faces(":/Icons/i_ToolBar_camera.mif", ":/Icons/i_ToolBar_camera_h.mif")},
            MenuButton(),
            {"backing", kBacking, Proxy(create), QRect(5, 26, 230, 42)},
            {"titleButton", kButton, "backing", QRect(0, 0, 51, 42),
                Faces(":/Bkgd/bkgd_TitleArea_Left_01.mif", ":/Bkgd/bkgd_TitleArea_Left_01_h.mif")},
            Icon("iconType", "titleButton", QRect(5, 2, 38, 38), ":/Icons/i_GeocacheIcons.mif"),
            Icon("iconName", "backing", QRect(51, 0, 179, 42), ":/Bkgd/bkgd_TitleArea_Right_01.mif"),
            {"labelName_2", kText, "iconName", QRect(8, 0, 167, 41), {}, Face::Bold, 16, Tint::Any, kLeftCentred},
            {"backing_2", kBacking, Proxy(create), QRect(2, 120, 236, 152)},
            label("txtDiff", QRect(5, 36, 76, 21)),
            value("txtDiffValue", QRect(197, 36, 37, 21)),
            label("txtTerrain", QRect(5, 66, 75, 21)),
            value("txtTerrainValue", QRect(197, 66, 38, 21)),
            value("txtSizeValue", QRect(195, 96, 41, 21)),
            label("txtWPName", QRect(5, 126, 161, 21)),
            label("txtSize", QRect(5, 96, 62, 21)),
            {"txtDate", kText, "backing_2", QRect(5, 5, 171, 21), {}, Face::Regular, 11, Tint::Any, kLeftCentred},
            choice("btnDifficulty", QRect(79, 33, 117, 24)),
            Indicator("Difficulty", "btnDifficulty", QRect(0, 0, 117, 24), BigStarPaths()),
            choice("btnTerrain", QRect(79, 63, 117, 24)),
            Indicator("Terrain", "btnTerrain", QRect(0, 0, 117, 24), BigStarPaths()),
            choice("btnSize", QRect(74, 93, 121, 28)),
            Indicator("CacheSize", "btnSize", QRect(3, 3, 117, 24), SizePaths("_big")),
            {"btnSave", kButton, Proxy(create), QRect(81, 277, 76, 43),
                Faces(":/Buttons/b_Menu.mif", ":/Buttons/b_Menu_h.mif")},
            Icon("iconSave", "btnSave", QRect(22, 7, 32, 32), ":/Icons/i_MenuIcon_Save.mif"),
        }},
        {attributes, QSize(240, 320), attributeObjects},
        {item, QSize(210, 40), {
            {"GcAttributeItemLB", "CvnListButton", Proxy(item), QRect(0, 0, 210, 40)},
            {"icon", kIcon, "GcAttributeItemLB", QRect(11, 7, 32, 32)},
            {"textBox", kText, "GcAttributeItemLB", QRect(48, 7, 160, 32), {}, Face::Bold, 15},
        }},
    };
}

TEST_F(GeocacheDetailsLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(tree.base);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();
        ExpectTree(target, tree);
        ExpectNamedTarget(Build(tree.base, QStringLiteral("Screen")), QStringLiteral("Screen"), tree.base, tree.size);
    }
}

// The proxy keeps its children in creation order; the column left it for the scroll area. No
// widget is raised, so the options button, made last, lies over the bar above the top edge.
TEST_F(GeocacheDetailsLayoutsTest, TheDetailsProxyKeepsItsChildrenInCreationOrder)
{
    QWidget* target = Build(kDetails);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(ChildNames(ProxyOf(target, kDetails)),
        (std::vector<std::string>{"scrollArea", "GeocacheHeaderWidget", "statGeocacheLogStatus", "statusBar", "backing",
            "previewIcon", "goIcon", "buttonOption"}));
    auto* area = Find<CvnScrollArea>(target, "scrollArea");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->widget(), Find<QWidget>(target, "scrollAreaWidgetContents"));
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The bar's upper ten pixels lie above the screen; the options button reaches 46 past the right.
    auto* bar = Find<QWidget>(target, "statusBar");
    EXPECT_EQ(bar->mapTo(target, QPoint(0, 0)), QPoint(0, -10));
    auto* option = Find<QWidget>(target, "buttonOption");
    EXPECT_EQ(option->mapTo(target, QPoint(option->width(), 0)).x() - target->width(), 46);
    EXPECT_EQ(HitAt(target, QPoint(100, 20), "buttonOption"), "buttonOption");
    EXPECT_EQ(HitAt(target, QPoint(20, 20), "btnBack"), "btnBack");
}

// The nine panel buttons fill the column in their order, without gaps; the direction text and
// arrow share one place.
TEST_F(GeocacheDetailsLayoutsTest, ThePanelButtonsStackInTheirOrderAndTheDirectionSharesOnePlace)
{
    QWidget* target = Build(kDetails);
    ASSERT_NE(target, nullptr);
    auto* column = Find<QVBoxLayout>(target, "verticalLayout");
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->count(), int(std::size(kPanels)));
    EXPECT_EQ(column->spacing(), 0);
    EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(column->sizeConstraint(), QLayout::SetMinAndMaxSize);
    int bottom = 0;
    for (int i = 0; i < column->count(); ++i) {
        QWidget* button = column->itemAt(i)->widget();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName().toStdString(), kPanels[i]);
        EXPECT_EQ(button->y(), bottom) << kPanels[i];
        bottom = button->geometry().bottom() + 1;
        EXPECT_TRUE(static_cast<CvnPushButton*>(button)->eventPropagation()) << kPanels[i];
    }
    EXPECT_EQ(Find<QWidget>(target, "indicatorDirection")->geometry(), QRect(192, 5, 25, 22));
    EXPECT_EQ(Find<QWidget>(target, "labelDirection")->geometry(), QRect(192, 5, 25, 22));

    // At the top the distance button shows first; scrolled to the end, the history button whole.
    auto* area = Find<CvnScrollArea>(target, "scrollArea");
    QWidget* viewport = area->viewport();
    EXPECT_EQ(Find<QWidget>(target, "buttonDDE")->mapTo(viewport, QPoint(0, 0)), QPoint(0, 0));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    Settle();
    auto* stats = Find<QWidget>(target, "buttonStats");
    const int top = stats->mapTo(viewport, QPoint(0, 0)).y();
    EXPECT_GE(top, 0);
    EXPECT_LE(top + stats->height(), viewport->height());
}

// Status s shows the s-th picture, as the screens choose s.
TEST_F(GeocacheDetailsLayoutsTest, IndicatorsShowTheirPictureByStatus)
{
    struct Case {
        const char* layout;
        const char* indicator;
        int status;
        const char* shown;
    };
    const Case cases[] = {
        // The log-type store by index from 0: a field note is the first and the sixth.
        {kDetails, "statGeocacheLogStatus", 1, ":/Icons/i_PaneBtn_FieldNote.mif"},
        {kDetails, "statGeocacheLogStatus", 6, ":/Icons/i_PaneBtn_FieldNote.mif"},
        {kDetails, "statGeocacheLogStatus", 7, ":/Icons/i_PaneBtn_PublishListing.mif"},
        // Half a star for the unrated first step; one star for the second and fourth.
        {kDetails, "Difficulty", 1, ":/Icons/i_Rating_HalfStarRating.mif"},
        {kDetails, "Difficulty", 2, ":/Icons/i_Rating_1StarRating.mif"},
        {kDetails, "Terrain", 4, ":/Icons/i_Rating_1StarRating.mif"},
        {kDetails, "Terrain", 12, ":/Icons/i_Rating_5StarRating.mif"},
        {kDetails, "CacheSize", 1, ":/Icons/i_Size_Micro.mif"},
        {kDetails, "CacheSize", 6, ":/Icons/i_Size_Not_Chosen.mif"},
        {kDetails, "statGeocacheStatus", 1, ":/Icons/i_PaneBtn_DidntFoundIt.mif"},
        {kDetails, "statGeocacheStatus", 4, ":/Icons/i_PaneBtn_NotAttempted.mif"},
        {kDetails, "indicatorDirection", 1, ":/Icons/i_PaneBtn_DNorth.mif"},
        {kDetails, "indicatorDirection", 3, ":/Icons/i_PaneBtn_DEast.mif"},
        {kDetails, "indicatorDirection", 8, ":/Icons/i_PaneBtn_DNorthWest.mif"},
        {kDetails, "statRoutingMethod", 2, ":/Icons/i_PaneBtn_Pedestrian.mif"},
        {"GeocacheHeaderWidget", "statGeocacheStatusMini", 2, ":/Icons/i_Found.mif"},
        // Creation: no stars at status 1, five at 11.
        {"GeocacheCreateScreen", "Difficulty", 1, ":/Icons/i_stars_big_00.mif"},
        {"GeocacheCreateScreen", "Terrain", 11, ":/Icons/i_stars_big_50.mif"},
        {"GeocacheCreateScreen", "CacheSize", 5, ":/Icons/i_Size_Other_big.mif"},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.indicator + " " + std::to_string(c.status));
        QWidget*& target = built[c.layout];
        if (!target)
            target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        auto* indicator = Find<CvnStatusIndicator>(target, c.indicator);
        ASSERT_NE(indicator, nullptr);
        indicator->setStatus(c.status);
        EXPECT_TRUE(Shows(indicator->getImage(), c.shown));
    }
}

// The details are rebuilt on every return from a sub-screen: the second tree shows the very
// pixmaps of the first, taken from the cache, none decoded again.
TEST_F(GeocacheDetailsLayoutsTest, ARebuildTakesEveryPictureFromThePixmapCache)
{
    auto keys = [](QWidget* target) {
        std::map<std::string, qint64> found;
        for (QWidget* widget : target->findChildren<QWidget*>()) {
            for (const char* property : {"image", "normal", "pressed", "focused", "pixmap"}) {
                const QVariant value = widget->property(property);
                if (value.canConvert<QPixmap>() && !value.value<QPixmap>().isNull())
                    found[widget->objectName().toStdString() + "." + property] = value.value<QPixmap>().cacheKey();
            }
        }
        return found;
    };
    QWidget* first = Build(kDetails);
    ASSERT_NE(first, nullptr);
    const auto before = keys(first);
    EXPECT_GE(before.size(), 40u);
    delete ProxyOf(first, kDetails);
    QWidget* again = Build(kDetails);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(keys(again), before);
}

// Records whether the target was enabled when it took each new size.
class ResizeWatch : public QObject {
public:
    std::vector<bool> enabledAtResize;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            enabledAtResize.push_back(static_cast<QWidget*>(watched)->isEnabled());
        return false;
    }
};

// The creation screen enables its target before the resize; each indicator lies inside its
// button, so a tap on the stars presses the button around them; the labels' text is white.
TEST_F(GeocacheDetailsLayoutsTest, TheCreationScreenEnablesItsTargetAndItsIndicatorsFillTheirButtons)
{
    m_targets.push_back(std::make_unique<QWidget>(&Screen()));
    QWidget* target = m_targets.back().get();
    target->resize(10, 10);
    target->show();
    Settle();
    target->setEnabled(false);
    ResizeWatch watch;
    target->installEventFilter(&watch);
    Factory("GeocacheCreateScreen")->Create(0, target);
    target->removeEventFilter(&watch);
    EXPECT_TRUE(target->isEnabled());
    ASSERT_FALSE(watch.enabledAtResize.empty());
    EXPECT_TRUE(watch.enabledAtResize.front());
    // Made under a shown target: shown on its own, as a screen's host shows a loaded layout.
    ProxyOf(target, "GeocacheCreateScreen")->show();
    Settle();

    for (auto [indicator, button] : {std::pair{"Difficulty", "btnDifficulty"}, std::pair{"Terrain", "btnTerrain"},
             std::pair{"CacheSize", "btnSize"}}) {
        SCOPED_TRACE(indicator);
        auto* shown = Find<QWidget>(target, indicator);
        auto* pushed = Find<CvnPushButton>(target, button);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(pushed, nullptr);
        EXPECT_TRUE(pushed->rect().contains(shown->geometry()));
        EXPECT_TRUE(pushed->normal().isNull());
        EXPECT_FALSE(pushed->pressed().isNull());
        EXPECT_FALSE(pushed->focused().isNull());
        EXPECT_EQ(HitAt(target, shown->mapTo(target, shown->rect().center()), button), button);
    }
    const QColor white(255, 255, 255);
    const QColor grey(118, 116, 108);
    struct Case {
        const char* box;
        QColor buttonText;
    };
    for (const Case& c : {Case{"txtName", QColor(0, 0, 0)}, Case{"txtDiff", white}, Case{"txtWPName", white}}) {
        SCOPED_TRACE(c.box);
        const QPalette palette = Find<QWidget>(target, c.box)->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_EQ(palette.color(group, QPalette::Text), white);
            EXPECT_EQ(palette.color(group, QPalette::ButtonText), c.buttonText);
        }
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), grey);
        EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ButtonText), grey);
    }
}

// The translated texts of each record, in order: those the layouts' tables mark as texts.
TEST_F(GeocacheDetailsLayoutsTest, TheRecordsTranslateTheTitlesAndSetTheEmptyTextsWithoutALookup)
{
    using Rows = std::vector<std::pair<std::string, std::string>>;
    const std::map<std::string, Rows> translated = {
        {kDetails, {{"dateTimeLabel_2", "Description"}, {"labelRecentLogs", "Recent Logs"}, {"txtHint", "Hint"},
                       {"cvnTextBox", "Location"}, {"labelAttributes", "Attributes"}, {"dateTimeLabel_4", "History"},
                       {"txtSize", "Size"}, {"txtTerrain", "Terrain"}, {"txtDiff", "Difficulty"},
                       {"dateTimeLabel_5", "Options"}}},
        {"GeocacheHeaderWidget", {{"textBy", "By"}}},
        {"AnimatedHighlight", {}},
        {"GeocacheCreateScreen",
            {{"labelName_2", "Add Geocache"}, {"txtDiff", "Difficulty"}, {"txtTerrain", "Terrain"}, {"txtSize", "Size"}}},
        {"GcAttributesScreen",
            {{"listDataFields", "background-color: rgba(223,242,250,160);"}, {"labelAttributes", "Attributes"}}},
        {"GcAttributeItem", {{"textBox", "background-color: rgba(255, 255, 255, 0);"}}},
    };
    for (const auto& [base, rows] : translated) {
        SCOPED_TRACE(base);
        const cvnLayoutKestra::LayoutRecord* record = cvnLayoutKestra::FindLayoutRecord(base.c_str());
        ASSERT_NE(record, nullptr);
        Rows found;
        for (std::size_t i = 0; i < record->rowCount; ++i) {
            if (record->rows[i].text.source[0] != '\0')
                found.emplace_back(record->rows[i].object, record->rows[i].text.source);
        }
        EXPECT_EQ(found, rows);
    }
    // The five empty texts of the details.
    const cvnLayoutKestra::LayoutRecord* details = cvnLayoutKestra::FindLayoutRecord(kDetails);
    std::vector<std::string> empty;
    for (std::size_t i = 0; i < details->rowCount; ++i) {
        if (details->rows[i].text.source[0] == '\0')
            empty.push_back(details->rows[i].object);
    }
    EXPECT_EQ(empty, (std::vector<std::string>{"labelHeight", "iconLocation", "iconAttributes", "iconAttributes_2",
                         "txtFavorite"}));
}

// In the test language, through two language changes: the titles follow it, the samples set by
// the build stay though the language has entries for them, and the boxes no text row sets keep
// what the screen wrote.
TEST_F(GeocacheDetailsLayoutsTest, RetranslatingTwiceEqualsOnceAndTheSamplesStay)
{
    InstallTestLanguage();
    const TextSample samples[] = {
        {kDetails,
            {{"dateTimeLabel_2", "Beschreibung"}, {"labelRecentLogs", "Letzte Logs"}, {"txtHint", "Hinweis"},
                {"cvnTextBox", "Ort"}, {"labelAttributes", "Merkmale"}, {"dateTimeLabel_4", "Verlauf"},
                {"txtSize", "Groesse"}, {"txtTerrain", "Gelaende"}, {"txtDiff", "Schwierigkeit"},
                {"dateTimeLabel_5", "Optionen"}, {"labelHeight", ""}, {"iconLocation", ""}, {"txtFavorite", ""}},
            {"labelDistance", "txtLog1", "labelAttributesCount"}},
        {"GeocacheHeaderWidget", {{"textBy", "Von"}}},
        {"GeocacheCreateScreen",
            {{"labelName_2", "Schatz anlegen"}, {"txtDiff", "Schwierigkeit"}, {"txtTerrain", "Gelaende"},
                {"txtSize", "Groesse"}}},
        {"GcAttributesScreen", {{"labelAttributes", "Merkmale"}, {"iconAttributes", ""}}, {"labelAttributesCount"}},
    };
    for (const TextSample& sample : samples)
        ExpectTextsThroughRetranslation(sample);
    // The samples as built: not translated, though the test language has entries for them.
    const std::map<std::string, std::map<std::string, QString>> built = {
        {kDetails, {{"txtDate", "9.May.2009"}, {"txtID", "ID here"}, {"txtStatus", "Not found"},
                       {"txtLastLogDate", "Not found"}, {"labelDistance", ""}, {"txtLog1", ""}}},
        {"GeocacheHeaderWidget", {{"textName", "My First Cache"}, {"textAuthor", "Author"}}},
        {"GeocacheCreateScreen", {{"txtName", "My First Cache"}, {"txtDate", "9.May.2009"}, {"txtWPName", "GCID(TMP)"},
                                     {"txtDiffValue", "3/0"}, {"txtTerrainValue", "3/0"}, {"txtSizeValue", "Medium"}}},
    };
    for (const auto& [base, want] : built) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        for (int pass = 0; pass < 3; ++pass) {
            if (pass)
                Retranslate(base, target);
            const auto shown = ContentsOf(target->findChildren<CvnTextBox*>());
            for (const auto& [name, text] : want)
                EXPECT_EQ(shown.at(name), text) << name << " pass " << pass;
        }
    }
    // The highlight's retranslation empties the titles only.
    QWidget* highlight = Build("AnimatedHighlight");
    ASSERT_NE(highlight, nullptr);
    highlight->setWindowTitle(QStringLiteral("x"));
    Retranslate("AnimatedHighlight", highlight);
    EXPECT_TRUE(highlight->windowTitle().isEmpty());
    EXPECT_TRUE(Find<QWidget>(highlight, "AnimatedHighlightClass")->windowTitle().isEmpty());
}

// ---- The application core's classes over the real trees.

class GeocacheCoreWidgetsTest : public cvnLayoutHostTesting::LayoutHostTest {};

// The highlight loads its layout by its class name, reads the centre the layout sets, and plays
// the four frames of its animation child.
TEST_F(GeocacheCoreWidgetsTest, TheHighlightReadsItsCentreAndPlaysItsFrames)
{
    QWidget map(host_);
    map.setGeometry(0, 0, 240, 320);
    map.show();
    QPointer<AnimatedHighlight> highlight = new AnimatedHighlight(&map);
    EXPECT_EQ(highlight->size(), QSize(100, 100));
    EXPECT_EQ(highlight->property("Center").toSize(), QSize(50, 50));
    EXPECT_EQ(highlight->Center(), QPoint(50, 50));
    highlight->MoveCenterTo(QPoint(120, 160));
    EXPECT_EQ(highlight->pos(), QPoint(70, 110));

    auto* animation = cvnLayoutHostTesting::Find<CvnAnimationCtrl>(highlight, "AnimatedHighlightClass");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->imageList(), Paths({":/Buttons/b_btndown_1.mif", ":/Buttons/b_btndown_2.mif",
                                          ":/Buttons/b_btndown_3.mif", ":/Buttons/b_btndown_4.mif"}));
    EXPECT_EQ(animation->framesNum(), 4);
    highlight->show();
    highlight->Start();
    const QImage first = animation->grab().toImage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return animation->grab().toImage() != first; }, 10000));
    highlight->Stop();
    highlight->close();
    RunEvents();
    EXPECT_TRUE(highlight.isNull());
}

// Every placeholder named "GeocacheHeaderWidget" gets a header with the children its filling
// looks up, of the classes it needs.
TEST_F(GeocacheCoreWidgetsTest, TheHeaderFindsItsNamedChildrenInEachPlaceholder)
{
    QWidget* details = Build("GeocacheDetailsScreen");
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(CreateGeocacheHeaders(details, nullptr), 1);
    auto* placeholder = details->findChild<QWidget*>(QStringLiteral("GeocacheHeaderWidget"));
    ASSERT_NE(placeholder, nullptr);
    auto* header = placeholder->findChild<GeocacheHeaderWidget*>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->geometry(), QRect(0, 0, 240, 46));
    EXPECT_NE(cvnLayoutHostTesting::Find<CvnStatusIndicator>(header, "statGeocacheStatusMini"), nullptr);
    EXPECT_NE(cvnLayoutHostTesting::Find<CvnIcon>(header, "ItemIcon_Type"), nullptr);
    EXPECT_NE(cvnLayoutHostTesting::Find<CvnIcon>(header, "ItemIcon_Bug"), nullptr);
    EXPECT_NE(cvnLayoutHostTesting::Find<CvnIcon>(header, "ItemIcon_Picture"), nullptr);
    EXPECT_NE(cvnLayoutHostTesting::Find<CvnTextBox>(header, "textName"), nullptr);
    EXPECT_NE(cvnLayoutHostTesting::Find<CvnTextBox>(header, "textAuthor"), nullptr);
    EXPECT_EQ(cvnLayoutHostTesting::Find<CvnTextBox>(header, "textName")->content(), QStringLiteral("My First Cache"));
}

}  // namespace
