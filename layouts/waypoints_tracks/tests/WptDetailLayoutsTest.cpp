// The waypoint details and data screens, built through the loaded layouts library over stand-in
// pictures: both trees, their stacking (the creation buttons over the bar, the cover over the
// title pair, the data panel on top), the panel column and its boxes, the text colours, and the
// texts over a language change.
#include "WptTreeParts.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"

#include <QBoxLayout>
#include <QPalette>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace wpttree;

class WptDetailLayoutsTest : public LayoutLibraryTest {};

Object Black(const char* name, const char* parent, QRect at, Face face, int pixels, Qt::Alignment alignment = {})
{
    return {name, kText, parent, at, {}, face, pixels, Tint::Black, alignment};
}

Tree DetailScreen()
{
    const std::string base = "WptDetailScreen";
    const char* column = "verticalLayoutWidget";
    std::vector<Object> panels{
        // Its size is the column's: see the column's test.
        {column, "QWidget", Proxy(base)},
        {"verticalLayout", "QVBoxLayout", column},
        {"buttonDDE", kButton, column, QRect(), Panel()},
        {"iconFlag", kIcon, "buttonDDE", QRect(6, 4, 25, 22), Image(":/Icons/i_PaneBtn_DestinationIcon.mif")},
        Black("labelDistance", "buttonDDE", QRect(31, 5, 61, 21), Face::Bold, 15),
        {"icon3DAbstract", kIcon, "buttonDDE", QRect(92, 4, 25, 22), Image(":/Icons/i_PaneBtn_Elevation.mif")},
        Black("labelHeight", "buttonDDE", QRect(117, 6, 71, 20), Face::Bold, 15),
        Black("labelDirection", "buttonDDE", QRect(192, 4, 25, 22), Face::Bold, 12, Qt::AlignCenter),
        {"indicatorDirection", kIndicator, "buttonDDE", QRect(188, 4, 25, 22), {}, Face::Any, 0, Tint::Any, {},
            kDirections},
        {"buttonDescription", kButton, column, QRect(), Panel()},
        Black("dateTimeLabel_2", "buttonDescription", QRect(38, 4, 141, 21), Face::Bold, 15),
        {"labelDescription", kText, "buttonDescription", QRect(130, 5, 88, 20), {}, Face::Regular, 11, Tint::White},
        {"iconPaneLocation_3", kIcon, "buttonDescription", QRect(9, 4, 25, 22),
            Image(":/Icons/i_PaneBtn_Desciption.mif")},
        {"buttonLocation", kButton, column, QRect(), Panel()},
        {"layoutWidget", "QWidget", "buttonLocation", QRect(10, 3, 201, 24)},
        {"horizontalLayout", "QHBoxLayout", "layoutWidget"},
        {"iconPaneLocation", kIcon, "layoutWidget", QRect(), Image(":/Icons/i_PaneBtn_Location.mif")},
        Black("dateTimeLabel_3", "layoutWidget", QRect(), Face::Bold, 15),
        Black("labelLocation", "layoutWidget", QRect(), Face::Regular, 11, kRightCentred),
        {"buttonPictures", kButton, column, QRect(), Panel()},
        Black("labelMemoCounter", "buttonPictures", QRect(175, 3, 41, 20), Face::Bold, 15),
        {"iconMemo", kIcon, "buttonPictures", QRect(148, 3, 25, 22), Image(":/Icons/i_PaneBtn_Music.mif")},
        Black("labelPicturesCounter", "buttonPictures", QRect(36, 3, 121, 21), Face::Bold, 15),
        Black("labelVideoCounter", "buttonPictures", QRect(106, 3, 41, 20), Face::Bold, 15),
        {"iconPhoto", kIcon, "buttonPictures", QRect(10, 3, 25, 22), Image(":/Icons/i_PaneBtn_Pictures.mif")},
        {"iconVideo", kIcon, "buttonPictures", QRect(80, 3, 25, 22), Image(":/Icons/i_PaneBtn_Video.mif")},
        {"buttonOption", kButton, column, QRect(), Panel()},
        Black("dateTimeLabel_4", "buttonOption", QRect(38, 4, 91, 21), Face::Bold, 12),
        {"iconOptions", kIndicator, "buttonOption", QRect(190, 3, 25, 22), {}, Face::Any, 0, Tint::Any, {},
            {":/Icons/i_PaneBtn_Pedestrian.mif"}},
        {"iconPaneLocation_2", kIcon, "buttonOption", QRect(10, 5, 25, 20), Image(":/Icons/i_PaneBtn_Options.mif")},
    };
    std::vector<Object> creation{
        {"statusBarButtonsWptCreation", "CvnWidget", Proxy(base), QRect(0, 277, 240, 43)},
        {"btnSave", kButton, "statusBarButtonsWptCreation", QRect(7, 0, 226, 43),
            Pressable(":/Buttons/b_Menu.mif", ":/Buttons/b_Menu_h.mif")},
        {"iconSave", kIcon, "btnSave", QRect(99, 7, 32, 32), Image(":/Icons/i_MenuIcon_Save.mif")},
    };
    // The title labels without a palette of their own show the target's white.
    std::vector<Object> pair = TitlePair("backing", Face::Inherited);
    std::vector<Object> cover = TitleCover("backing", Face::Inherited);
    for (auto* group : {&pair, &cover}) {
        for (Object& object : *group) {
            if (object.className == kText)
                object.tint = Tint::White;
        }
    }
    return {base, QSize(240, 320),
        Join({panels, KeyHints(base), {Backing(base, "backing")}, pair, cover, creation, ViewingBar(base)})};
}

Object Dark(const char* name, QRect at, Face face, int pixels, Qt::Alignment alignment = {})
{
    return Black(name, "backing", at, face, pixels, alignment);
}

Tree DataScreen()
{
    const std::string base = "WptDDEScreen";
    constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
    constexpr Qt::Alignment kLeftTop = Qt::AlignLeft | Qt::AlignTop;
    const QStringList big{":/Icons/i_DNorth.mif", ":/Icons/i_DNorthEast.mif", ":/Icons/i_DEast.mif",
        ":/Icons/i_DSouthEast.mif", ":/Icons/i_DSouth.mif", ":/Icons/i_DSouthWest.mif", ":/Icons/i_DWest.mif",
        ":/Icons/i_DNorthWest.mif"};
    std::vector<Object> summary{
        {"btnTitle", kButton, Proxy(base), QRect(5, 72, 226, 44), Panel()},
        {"iconFlag", kIcon, "btnTitle", QRect(8, 11, 25, 20), Image(":/Icons/i_PaneBtn_DestinationIcon.mif")},
        Black("txtTitleDistance", "btnTitle", QRect(33, 12, 65, 19), Face::Bold, 15),
        {"icon3DAbstract", kIcon, "btnTitle", QRect(99, 11, 25, 20), Image(":/Icons/i_PaneBtn_Elevation.mif")},
        Black("txtTitleElevation", "btnTitle", QRect(126, 12, 65, 19), Face::Bold, 15),
        Black("txtTitleDirection", "btnTitle", QRect(190, 10, 30, 22), Face::Bold, 12),
        {"iconDirection", kIndicator, "btnTitle", QRect(190, 10, 25, 22), {}, Face::Any, 0, Tint::Any, {}, kDirections},
    };
    std::vector<Object> panel{
        {"backing", "CvnBacking", Proxy(base), QRect(2, 114, 236, 178)},
        Dark("txtTotalDescent", QRect(149, 126, 86, 20), Face::Bold, 14, kLeftCentred),
        {"iconFlagBig", kIcon, "backing", QRect(0, 7, 38, 38), Image(":/Icons/i_DestinationIcon.mif")},
        Dark("txtElevationChange", QRect(149, 98, 86, 21), Face::Bold, 14, kLeftCentred),
        Dark("labelDistance", QRect(38, 16, 110, 21), Face::Regular, 13, kLeftTop),
        Dark("txtBearing", QRect(149, 54, 86, 21), Face::Bold, 14),
        {"icon3DAbstractBig", kIcon, "backing", QRect(0, 94, 38, 38), Image(":/Icons/i_Elevation.mif")},
        Dark("txtDistance", QRect(149, 16, 86, 21), Face::Bold, 14, kLeftTop),
        Dark("labelTotalAscent", QRect(38, 152, 110, 20), Face::Regular, 13, kLeftCentred),
        Dark("labelTotalDescent", QRect(38, 125, 110, 21), Face::Regular, 13, kLeftCentred),
        Dark("labelBearing", QRect(38, 54, 110, 21), Face::Regular, 13, kLeftTop),
        Dark("txtTotalAscent", QRect(149, 153, 86, 21), Face::Bold, 14, kLeftCentred),
        Dark("labelElevationChange", QRect(38, 90, 110, 35), Face::Regular, 13, kLeftCentred),
        {"iconDirectionBig", kIndicator, "backing", QRect(3, 47, 33, 33), {}, Face::Any, 0, Tint::Any, {}, big},
    };
    return {base, QSize(240, 320),
        Join({summary, KeyHints(base), panel, {Backing(base, "backing_2")}, TitleCover("backing_2", Face::Inherited),
            TitlePair("backing_2", Face::Inherited), ViewingBar(base)})};
}

TEST_F(WptDetailLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    for (const Tree& tree : {DetailScreen(), DataScreen()}) {
        SCOPED_TRACE(tree.base);
        WarningLog log(true);
        QWidget* target = Build(tree.base);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();
        ExpectTree(target, tree);
        ExpectNamedTarget(Build(tree.base, QStringLiteral("Screen")), QStringLiteral("Screen"), tree.base, tree.size);
    }
}

TEST_F(WptDetailLayoutsTest, TheRaiseOrdersStackTheAlternativesAsTheScreensExpect)
{
    const struct {
        const char* base;
        const char* title;
        std::vector<std::string> proxy;
    } cases[] = {
        {"WptDetailScreen", "backing",
            {"backing", "statusBar", "verticalLayoutWidget", "previewIcon", "goIcon", "statusBarButtonsWptCreation"}},
        {"WptDDEScreen", "backing_2", {"backing_2", "statusBar", "btnTitle", "previewIcon", "goIcon", "backing"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        QWidget* target = Build(c.base);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(ChildNames(ProxyOf(target, c.base)), c.proxy);
        EXPECT_EQ(ChildNames(Find<QWidget>(target, c.title)),
            (std::vector<std::string>{"iconButton", "nameButton", "btnCover"}));
        EXPECT_EQ(HitAt(target, QPoint(120, 40), "btnCover"), "btnCover");
    }

    // The save button covers the viewing buttons until the screen hides it.
    QWidget* details = Build("WptDetailScreen");
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(ShownAt(details, QPoint(2, 288)), "statusBarButtonsWptCreation");
    EXPECT_EQ(ShownAt(details, QPoint(50, 288)), "btnSave");
    Find<QWidget>(details, "statusBarButtonsWptCreation")->hide();
    EXPECT_EQ(ShownAt(details, QPoint(2, 288)), "btnBack");

    // The data panel over the summary button in the two rows where they meet.
    QWidget* data = Build("WptDDEScreen");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(HitAt(data, QPoint(120, 113), "btnTitle"), "btnTitle");
    for (int y : {114, 115})
        EXPECT_EQ(HitAt(data, QPoint(120, y), "backing"), "backing") << y;
}

TEST_F(WptDetailLayoutsTest, ThePanelColumnSitsFlushAndTakesItsButtonsInOrder)
{
    QWidget* target = Build("WptDetailScreen");
    ASSERT_NE(target, nullptr);
    auto* column = Find<QVBoxLayout>(target, "verticalLayout");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->spacing(), 6);
    EXPECT_EQ(column->sizeConstraint(), QLayout::SetMinAndMaxSize);
    EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0));
    // Placed where the table puts it, then fitted to exactly what its five buttons take.
    QWidget* holder = Find<QWidget>(target, "verticalLayoutWidget");
    EXPECT_EQ(holder->pos(), QPoint(5, 90));
    EXPECT_EQ(holder->minimumSize(), column->totalMinimumSize());
    EXPECT_EQ(holder->maximumSize(), column->totalMaximumSize());
    EXPECT_EQ(holder->size(), column->totalMinimumSize());
    // The five panel faces fit the column's 181 pixels, clear of the bottom bar.
    EXPECT_LE(holder->height(), 181);
    EXPECT_EQ(Items(column), (std::vector<std::string>{"buttonDDE", "buttonDescription", "buttonLocation",
                                 "buttonPictures", "buttonOption"}));
    auto* location = Find<QHBoxLayout>(target, "horizontalLayout");
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->spacing(), 6);
    EXPECT_EQ(location->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(Items(location), (std::vector<std::string>{"iconPaneLocation", "dateTimeLabel_3", "labelLocation"}));
    const QSizePolicy policy = Find<QWidget>(target, "labelLocation")->sizePolicy();
    EXPECT_EQ(policy.horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(policy.verticalPolicy(), QSizePolicy::Preferred);

    // The fitted values shrink down to 11 pixels; the names end in an ellipsis and take no taps.
    const struct {
        const char* box;
        bool ellipsis;
        int minimum;  // 0: the widget's own
    } boxes[] = {{"labelDistance", true, 11}, {"labelHeight", true, 11}, {"labelLocation", true, 11},
        {"labelDescription", true, 0}, {"labelName", true, 0}, {"labelNameCover", true, 0},
        {"labelChildWptID", true, 0}, {"labelDirection", false, 0}, {"dateTimeLabel_2", false, 0}};
    const CvnTextBox plain;
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        auto* box = Find<CvnTextBox>(target, b.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->ellipsis(), b.ellipsis);
        EXPECT_EQ(box->minFontPixelSize(), b.minimum ? b.minimum : plain.minFontPixelSize());
    }
    for (const char* name : {"labelName", "labelNameCover"})
        EXPECT_FALSE(Find<CvnTextBox>(target, name)->isClickable()) << name;
    for (const char* icon : {"waypointIcon", "waypointIconCover"})
        EXPECT_EQ(Find<QWidget>(target, icon)->maximumSize(), QSize(38, 38)) << icon;
    EXPECT_TRUE(Find<CvnStatusIndicator>(target, "iconOptions") != nullptr);
}

// The target's white for the boxes without a palette; black only in the panels. The data
// screen's headline values are black in window and button text.
TEST_F(WptDetailLayoutsTest, TextColoursComeFromTheTargetOrTheirOwnPalette)
{
    QWidget* details = Build("WptDetailScreen");
    ASSERT_NE(details, nullptr);
    ExpectTint(details->palette(), Tint::White);
    EXPECT_TRUE(details->palette().resolveMask() != 0);

    QWidget* data = Build("WptDDEScreen");
    ASSERT_NE(data, nullptr);
    for (const char* name : {"txtTitleDistance", "txtTitleElevation", "txtTitleDirection"}) {
        SCOPED_TRACE(name);
        const QPalette palette = Find<QWidget>(data, name)->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
            EXPECT_EQ(palette.color(QPalette::Active, role), QColor(0, 0, 0));
            EXPECT_EQ(palette.color(QPalette::Inactive, role), QColor(0, 0, 0));
            EXPECT_EQ(palette.color(QPalette::Disabled, role), QColor(118, 116, 108));
        }
    }
}

// The labels follow the language; the values the screens fill start empty (or "0"), the
// retranslation empties the height, the description and the headline elevation; the names stay
// "WP name" in every language.
TEST_F(WptDetailLayoutsTest, RetranslationSetsTheLabelsAndEmptiesTheFilledValues)
{
    InstallTestLanguage();
    const QString date = QStringLiteral("01.01.2010 00:00");
    ExpectTextsThroughRetranslation({"WptDetailScreen",
        {{"labelHeight", ""}, {"dateTimeLabel_2", "Beschreibung"}, {"labelDescription", ""},
            {"dateTimeLabel_3", "Standort"}, {"dateTimeLabel_4", "Optionen"}, {"labelDateTime", date},
            {"labelDateTimeCover", date}, {"labelChildWptID", "Kind-ID"}},
        {"labelDistance", "labelDirection", "labelMemoCounter", "labelPicturesCounter", "labelVideoCounter",
            "labelLocation"}});
    ExpectTextsThroughRetranslation({"WptDDEScreen",
        {{"txtTitleElevation", ""}, {"labelDistance", "Entfernung:"}, {"labelTotalAscent", "Gesamtanstieg:"},
            {"labelTotalDescent", "Gesamtabstieg:"}, {"labelBearing", "Peilung:"},
            {"labelElevationChange", "Hoehenaenderung:"}, {"labelDateTimeCover", date},
            {"labelChildWptID", "Kind-ID"}, {"labelDateTime", date}},
        {"txtTitleDistance", "txtTitleDirection"}});

    const struct {
        const char* base;
        std::vector<const char*> zeros;
    } samples[] = {{"WptDetailScreen", {}},
        {"WptDDEScreen", {"txtDistance", "txtBearing", "txtElevationChange", "txtTotalAscent", "txtTotalDescent"}}};
    for (const auto& s : samples) {
        SCOPED_TRACE(s.base);
        QWidget* target = Build(s.base);
        ASSERT_NE(target, nullptr);
        for (const char* name : {"labelName", "labelNameCover"})
            EXPECT_EQ(Find<CvnTextBox>(target, name)->content(), QStringLiteral("WP name")) << name;
        for (const char* name : s.zeros)
            EXPECT_EQ(Find<CvnTextBox>(target, name)->content(), QStringLiteral("0")) << name;
    }
}

}  // namespace
