// The details' sub-screens (description, hint, history, location, recent logs, distance and
// direction, pictures), built through the loaded layouts library over stand-in pictures: every
// tree, the location's column that scrolls, the log row clipped by its button, the pictures'
// raise order and band above the top edge, the direction pictures, and the texts over a
// language change.
#include "GeocacheTreeParts.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnProgressBar.h"
#include "CvnPushButton.h"
#include "CvnScrollArea.h"
#include "CvnStatusIndicator.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "LayoutKestraTable.h"
#include "cvnCoordEntryWidget.h"

#include <QFont>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace cvnGeocacheLayoutTesting;

class GeocacheSubScreenLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

// The area's own pixel size turns antialiasing off: the weight is checked on its own.
Object TextArea(const char* parent, QRect at, int pixels)
{
    return {"txtDescription", kArea, parent, at, {}, Face::Any, pixels};
}

std::vector<Tree> Trees()
{
    std::vector<Tree> trees;

    const std::string description = "GeocacheDescriptionScreen";
    std::vector<Object> o{Header(description)};
    Append(o, Bar(description));
    Append(o, {
        {"backing", kBacking, Proxy(description), QRect(5, 114, 230, 178)},
        TextArea("backing", QRect(0, 0, 230, 177), 16),
        Panel("subTitle", Proxy(description), QRect(5, 72, 230, 31)),
        BlackText("dateTimeLabel_3", "subTitle", QRect(38, 4, 101, 21), Face::Bold, 15),
        {"labelDescription_2", kText, "subTitle", QRect(146, 4, 71, 21), {}, Face::Regular, 13},
        Icon("iconPaneLocation_4", "subTitle", QRect(9, 3, 25, 22), ":/Icons/i_PaneBtn_Desciption.mif"),
        PreviewIcon(description),
        GoIcon(description),
    });
    trees.push_back({description, QSize(240, 320), o});

    const std::string hint = "GeocacheHintScreen";
    o = {Header(hint)};
    Append(o, Bar(hint));
    Append(o, {
        Panel("subTitle", Proxy(hint), QRect(5, 72, 230, 44)),
        BlackText("txtHint", "subTitle", QRect(41, 10, 171, 21), Face::Bold, 15),
        Icon("iconHint", "subTitle", QRect(8, 8, 25, 22), ":/Icons/i_PaneBtn_Hint.mif"),
        {"backing", kBacking, Proxy(hint), QRect(5, 114, 230, 178)},
        TextArea("backing", QRect(0, 0, 230, 177), 16),
        PreviewIcon(hint),
        GoIcon(hint),
    });
    trees.push_back({hint, QSize(240, 320), o});

    const std::string history = "GeocacheHistoryScreen";
    o = {Icon("icon_3", Proxy(history), QRect(10, 111, 218, 187), ":/Bkgd/bkgd_Shade_DetailFonts.mif"),
        TextArea("icon_3", QRect(0, 5, 218, 182), 17), Header(history)};
    Append(o, Bar(history));
    Append(o, {
        Panel("subTitle", Proxy(history), QRect(6, 72, 230, 44)),
        BlackText("dateTimeLabel_4", "subTitle", QRect(38, 10, 180, 21), Face::Bold, 15),
        PictureBox("iconAttributes_2", "subTitle", QRect(8, 5, 32, 32), ":/Icons/i_MenuIcon_ViewSummary.mif"),
        PreviewIcon(history),
        GoIcon(history),
    });
    trees.push_back({history, QSize(240, 320), o});

    const std::string location = "GeocacheLocationScreen";
    const std::string content = "scrollAreaWidgetContents";
    auto coord = [&](const char* name, QRect at) { return Object{name, kText, content, at, {}, Face::Bold, 14}; };
    auto label = [&](const char* name, QRect at) { return Object{name, kText, content, at, {}, Face::Any, 14}; };
    o = {StatusBar(location), BackButton(), MenuButton(), MapButton(), GoButton(), Header(location),
        Panel("subTitle", Proxy(location), QRect(5, 72, 226, 44)),
        PictureBox("iconLocation", "subTitle", QRect(9, 10, 23, 22), ":/Icons/i_PaneBtn_Location.mif"),
        BlackText("cvnTextBox", "subTitle", QRect(34, 10, 81, 21), Face::Bold, 15),
        BlackText("labelLocation", "subTitle", QRect(114, 10, 101, 22), Face::Regular, 11, kRightCentred),
        PreviewIcon(location), GoIcon(location),
        {"scrollArea", "CvnScrollArea", Proxy(location), QRect(10, 116, 218, 177)},
        {content, kWidget, "qt_scrollarea_viewport"},
        Icon("icon_2", content, QRect(2, 15, 38, 38), ":/Icons/i_WP_Coordinates.mif"),
        coord("PrimaryCoord", QRect(131, 11, 73, 17)),
        label("PrimaryCoordLabel", QRect(40, 10, 90, 17)),
        label("PrimaryDatumLabel", QRect(40, 35, 90, 17)),
        coord("PrimaryDatum", QRect(131, 35, 73, 17)),
        label("SecondaryCoordLabel", QRect(40, 128, 90, 17)),
        coord("SecondaryCoord", QRect(131, 128, 73, 17)),
        label("SecondaryDatumLabel", QRect(40, 151, 90, 17)),
        coord("SecondaryDatum", QRect(131, 151, 73, 17)),
        Icon("icon3DAbstract", content, QRect(2, 250, 38, 38), ":/Icons/i_Elevation.mif"),
        BlackText("dateTimeLabel_5", content, QRect(40, 279, 90, 20), Face::Regular, 14),
        {"btnPrimary", kButton, content, QRect(0, 55, 210, 65)},
        {"PrimaryCoordEW", "cvnCoordEntryWidget", "btnPrimary", QRect(0, 0, 210, 65)},
        {"btnSecondary", kButton, content, QRect(0, 175, 210, 65)},
        {"SecondaryCoordEW", "cvnCoordEntryWidget", "btnSecondary", QRect(0, 0, 210, 65)},
        {"btnElevation", kButton, content, QRect(132, 279, 71, 20)},
        // No pixel size of its own: the 13 points stay.
        {"labelElevation", kText, "btnElevation", QRect(0, 0, 71, 20), {}, Face::Regular, -1, Tint::Black,
            kRightCentred}};
    trees.push_back({location, QSize(240, 320), o});

    const std::string log = "GeocacheLogScreen";
    o = {Header(log), Indicator("statGeocacheLogStatus", Proxy(log), QRect(20, 0, 25, 22), LogStatusPaths())};
    Append(o, Bar(log));
    o.push_back(Panel("subTitle", Proxy(log), QRect(5, 72, 230, 44)));
    Append(o, LogRow(QRect(35, 2, 257, 37), "subTitle"));
    Append(o, {
        Icon("iconRecentLogs", "subTitle", QRect(9, 9, 25, 22), ":/Icons/i_PaneBtn_RecentLogs.mif"),
        {"backing", kBacking, Proxy(log), QRect(5, 114, 230, 179)},
        TextArea("backing", QRect(0, 0, 230, 178), 17),
        PreviewIcon(log),
        GoIcon(log),
    });
    trees.push_back({log, QSize(240, 320), o});

    const std::string dde = "GeocacheDDEScreen";
    auto value = [](const char* name, QRect at, Qt::Alignment alignment) {
        return BlackText(name, "backing", at, Face::Bold, 14, alignment);
    };
    auto caption = [](const char* name, QRect at, Qt::Alignment alignment) {
        return BlackText(name, "backing", at, Face::Regular, 13, alignment);
    };
    o = {Header(dde)};
    Append(o, Bar(dde));
    Append(o, {
        {"backing", kBacking, Proxy(dde), QRect(2, 114, 236, 178)},
        value("txtTotalDescent", QRect(155, 127, 79, 20), kLeftCentred),
        Icon("iconFlagBig", "backing", QRect(0, 7, 38, 38), ":/Icons/i_DestinationIcon.mif"),
        value("txtElevationChange", QRect(155, 96, 79, 20), kLeftCentred),
        caption("labelDistance", QRect(36, 16, 118, 21), kLeftTop),
        value("txtBearing", QRect(155, 54, 79, 21), {}),
        Icon("icon3DAbstractBig", "backing", QRect(0, 94, 38, 38), ":/Icons/i_Elevation.mif"),
        Indicator("iconDirectionBig", "backing", QRect(0, 49, 33, 33),
            Paths({":/Icons/i_DNorth.mif", ":/Icons/i_DNorthEast.mif", ":/Icons/i_DEast.mif", ":/Icons/i_DSouthEast.mif",
                ":/Icons/i_DSouth.mif", ":/Icons/i_DSouthWest.mif", ":/Icons/i_DWest.mif", ":/Icons/i_DNorthWest.mif"})),
        value("txtDistance", QRect(155, 16, 79, 21), kLeftTop),
        caption("labelTotalAscent", QRect(36, 151, 118, 20), kLeftCentred),
        caption("labelTotalDescent", QRect(36, 127, 118, 21), kLeftCentred),
        caption("labelBearing", QRect(36, 54, 118, 21), kLeftTop),
        value("txtTotalAscent", QRect(155, 151, 79, 21), kLeftCentred),
        caption("labelElevationChange", QRect(36, 88, 118, 36), kLeftCentred),
        PreviewIcon(dde),
        GoIcon(dde),
        Panel("btnTitle", Proxy(dde), QRect(5, 72, 226, 44)),
        BlackText("txtTitleDirection", "btnTitle", QRect(190, 10, 25, 22), Face::Bold, 12),
        BlackText("txtTitleDistance", "btnTitle", QRect(33, 4, 65, 33), Face::Bold, 15),
        Icon("icon3DAbstract", "btnTitle", QRect(99, 10, 25, 22), ":/Icons/i_PaneBtn_Elevation.mif"),
        Indicator("iconDirection", "btnTitle", QRect(190, 10, 25, 22), DirectionPaths()),
        BlackText("txtTitleElevation", "btnTitle", QRect(126, 4, 61, 33), Face::Bold, 15),
        Icon("iconFlag", "btnTitle", QRect(8, 10, 25, 22), ":/Icons/i_PaneBtn_DestinationIcon.mif"),
    });
    trees.push_back({dde, QSize(240, 320), o});

    const std::string pictures = "GeocachePicturesScreen";
    const std::string proxy = Proxy(pictures);
    auto geo = [](const char* name, const char* block, QRect at, bool bold) {
        return Object{name, kText, block, at, {}, bold ? Face::Bold : Face::Antialiased, bold ? 13 : 12, Tint::Any,
            kRightCentred};
    };
    auto file = [](const char* name, QRect at, bool label) {
        return Object{name, kText, "fileInfo", at, {}, Face::Bold, 13, Tint::Any, label ? kLeftCentred : kRightCentred};
    };
    o = {
        {"playMemo", kText, proxy, QRect(0, 130, 240, 170), {}, Face::Any, 12},
        {"btnPlayPause", kButton, "playMemo", QRect(105, 123, 31, 35),
            Faces(":/Buttons/b_media_play.mif", ":/Buttons/b_media_play_h.mif")},
        {"btnREW", kButton, "playMemo", QRect(20, 110, 58, 58),
            Faces(":/Buttons/b_media_rewind.mif", ":/Buttons/b_media_rewind_h.mif")},
        {"btnFF", kButton, "playMemo", QRect(164, 110, 58, 58),
            Faces(":/Buttons/b_media_fastforward.mif", ":/Buttons/b_media_fastforward_h.mif")},
        {"progressBar", "CvnProgressBar", "playMemo", QRect(54, 56, 132, 16)},
        {"backingProgress", kBacking, "playMemo", QRect(73, 78, 91, 37)},
        BlackText("labelProgress", "backingProgress", QRect(0, 0, 91, 37), Face::Bold, 12, Qt::AlignCenter),
        {"backingInfo", kBacking, "playMemo", QRect(23, 4, 198, 44)},
        Icon("iconVoice", "backingInfo", QRect(16, 4, 45, 39), ":/Icons/i_media_voice.mif"),
        BlackText("labelInfo", "backingInfo", QRect(62, 5, 133, 34), Face::Bold, 12),
        {"btnMediaAttachment", kButton, proxy, QRect(5, 72, 230, 44), PanelFaces()},
        {"layoutWidget", kWidget, "btnMediaAttachment", QRect(10, 9, 206, 24)},
        Layout("horizontalLayout", "layoutWidget"),
        Icon("iconPhoto", "layoutWidget", QRect(), ":/Icons/i_PaneBtn_Pictures.mif"),
        BlackText("labelPicturesCounter", "layoutWidget", QRect(), Face::Bold, 15),
        Icon("iconVideo", "layoutWidget", QRect(), ":/Icons/i_PaneBtn_Video.mif"),
        BlackText("labelVideoCounter", "layoutWidget", QRect(), Face::Bold, 15),
        Icon("iconMemo", "layoutWidget", QRect(), ":/Icons/i_PaneBtn_Music.mif"),
        BlackText("labelMemoCounter", "layoutWidget", QRect(), Face::Bold, 15),
        {"btnPrev", kButton, proxy, QRect(0, 277, 60, 43), Faces(":/Buttons/b_Prev.mif", ":/Buttons/b_Prev_h.mif")},
        {"btnNext", kButton, proxy, QRect(180, 277, 60, 43), Faces(":/Buttons/b_Next.mif", ":/Buttons/b_Next_h.mif")},
        {"backingPlaceholder", kBacking, proxy, QRect(20, 180, 200, 80)},
        BlackText("labelPlaceholder", "backingPlaceholder", QRect(0, 0, 200, 80), Face::Bold, 14, Qt::AlignCenter),
        {"showDetails", kBacking, proxy, QRect(10, 114, 220, 241)},
        {"geoSecondary", kIcon, "showDetails", QRect(10, 174, 201, 65)},
        geo("txtDatum_2", "geoSecondary", QRect(40, 14, 140, 15), false),
        geo("txtSecondary", "geoSecondary", QRect(40, 0, 140, 16), false),
        geo("txtLong_2", "geoSecondary", QRect(40, 46, 140, 18), true),
        geo("txtLat_2", "geoSecondary", QRect(40, 28, 140, 18), true),
        Icon("icoGeo_2", "geoSecondary", QRect(0, 0, 37, 36), ":/Icons/i_media_info.mif"),
        {"geoPrimary", kIcon, "showDetails", QRect(10, 104, 201, 65)},
        geo("txtDatum", "geoPrimary", QRect(40, 14, 140, 15), false),
        geo("txtLong", "geoPrimary", QRect(40, 46, 140, 18), true),
        geo("txtPrimary", "geoPrimary", QRect(40, 0, 140, 15), false),
        Icon("icoGeo", "geoPrimary", QRect(0, 0, 37, 36), ":/Icons/i_media_info.mif"),
        geo("txtLat", "geoPrimary", QRect(40, 28, 140, 18), true),
        {"fileInfo", kIcon, "showDetails", QRect(14, 4, 197, 99)},
        file("fixtxtFormat", QRect(2, 48, 80, 16), true),
        file("fixtxtTime", QRect(2, 16, 80, 16), true),
        file("txtDate", QRect(82, 1, 95, 16), false),
        file("txtFormat", QRect(82, 48, 95, 16), false),
        file("fixtxtDate", QRect(2, 1, 80, 16), true),
        file("txtTime", QRect(82, 16, 95, 16), false),
        file("fixtxtSize", QRect(2, 80, 80, 16), true),
        file("txtSize", QRect(82, 80, 95, 16), false),
        file("fixtxtFile", QRect(2, 32, 80, 16), true),
        file("txtFile", QRect(82, 32, 95, 16), false),
        file("fixtxtDuration", QRect(2, 64, 80, 16), true),
        file("txtDuration", QRect(82, 64, 95, 16), false),
        {"icoGrabScr", kIcon, proxy, QRect(0, 109, 241, 241)},
        {"iconPicture", kIcon, proxy, QRect(5, 114, 230, 206)},
        Header(pictures),
        StatusBar(pictures, -10),
        MenuButton(),
        BackButton(),
        MapButton(),
        GoButton(),
    };
    trees.push_back({pictures, QSize(240, 320), o});
    return trees;
}

TEST_F(GeocacheSubScreenLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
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

// The title buttons differ: the description's is 31 high, the history's starts at x 6, the
// location's is 226 wide.
TEST_F(GeocacheSubScreenLayoutsTest, TheTitleButtonsKeepTheirOwnSizes)
{
    const std::pair<const char*, QRect> cases[] = {
        {"GeocacheDescriptionScreen", QRect(5, 72, 230, 31)}, {"GeocacheHintScreen", QRect(5, 72, 230, 44)},
        {"GeocacheHistoryScreen", QRect(6, 72, 230, 44)}, {"GeocacheLocationScreen", QRect(5, 72, 226, 44)},
        {"GeocacheLogScreen", QRect(5, 72, 230, 44)}};
    for (const auto& [base, at] : cases) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        auto* title = Find<CvnPushButton>(target, "subTitle");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->geometry(), at);
        EXPECT_TRUE(title->eventPropagation());
        // A tap on the title reaches it, not the header above nor the content below.
        EXPECT_EQ(HitAt(target, QPoint(at.center().x(), at.top() + 2), "subTitle"), "subTitle");
    }
}

// A 312-pixel column in a 177-pixel area: the elevation row is reached by scrolling, never sideways.
TEST_F(GeocacheSubScreenLayoutsTest, TheLocationColumnScrollsToItsElevationRow)
{
    QWidget* target = Build("GeocacheLocationScreen");
    ASSERT_NE(target, nullptr);
    auto* area = Find<CvnScrollArea>(target, "scrollArea");
    ASSERT_NE(area, nullptr);
    auto* content = Find<QWidget>(target, "scrollAreaWidgetContents");
    EXPECT_EQ(area->widget(), content);
    EXPECT_EQ(content->height(), 312);
    EXPECT_EQ(content->minimumHeight(), 312);
    EXPECT_EQ(content->maximumHeight(), 312);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(area->autoFillBackground());
    EXPECT_EQ(area->palette().color(QPalette::Active, QPalette::Window).alpha(), 0);
    EXPECT_EQ(content->palette().color(QPalette::Active, QPalette::Window), QColor(255, 255, 255, 150));
    EXPECT_EQ(content->palette().color(QPalette::Disabled, QPalette::Base), QColor(255, 255, 255, 150));

    auto* elevation = Find<QWidget>(target, "btnElevation");
    EXPECT_FALSE(area->viewport()->rect().contains(elevation->mapTo(area->viewport(), elevation->rect().center())));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    Settle();
    EXPECT_TRUE(area->viewport()->rect().contains(elevation->mapTo(area->viewport(), elevation->rect().center())));

    for (const char* name : {"PrimaryCoordEW", "SecondaryCoordEW"}) {
        auto* entry = Find<cvnCoordEntryWidget>(target, name);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->readOnly()) << name;
        EXPECT_TRUE(entry->modifiable()) << name;
        EXPECT_EQ(entry->maximumHeight(), 70) << name;
    }
    auto* label = Find<CvnTextBox>(target, "labelElevation");
    EXPECT_EQ(label->font().pointSize(), 13);
    EXPECT_EQ(label->indent(), 5);
    EXPECT_TRUE(label->isClickable());
}

// The count row runs 257 pixels from x 35 in a 230-pixel button: its end is clipped.
TEST_F(GeocacheSubScreenLayoutsTest, TheLogCountRowIsClippedByItsButton)
{
    QWidget* target = Build("GeocacheLogScreen");
    ASSERT_NE(target, nullptr);
    auto* row = Find<QWidget>(target, "horizontalLayoutWidget_2");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->geometry(), QRect(35, 2, 257, 37));
    EXPECT_EQ(row->visibleRegion().boundingRect().width(), 230 - 35);
    // Past the button's edge the backing of the screen is found, not the row.
    EXPECT_NE(HitAt(target, QPoint(236, 90), "horizontalLayoutWidget_2"), "horizontalLayoutWidget_2");
    auto* area = Find<CvnTextArea>(target, "txtDescription");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->toPlainText().isEmpty());
    EXPECT_EQ(area->font().weight(), QFont::Normal);
    EXPECT_FALSE(area->font().bold());
    EXPECT_FALSE(area->autoFillBackground());
}

// The band over the top edge under the header, the picture raised last above everything.
TEST_F(GeocacheSubScreenLayoutsTest, ThePicturesLayoutRaisesThePictureLast)
{
    const std::string base = "GeocachePicturesScreen";
    QWidget* target = Build(base);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(ChildNames(ProxyOf(target, base)),
        (std::vector<std::string>{"statusBar", "playMemo", "btnMediaAttachment", "btnPrev", "btnNext",
            "backingPlaceholder", "showDetails", "icoGrabScr", "GeocacheHeaderWidget", "iconPicture"}));
    EXPECT_EQ(ChildNames(Find<QWidget>(target, "geoSecondary")),
        (std::vector<std::string>{"txtLat_2", "txtLong_2", "icoGeo_2", "txtDatum_2", "txtSecondary"}));
    EXPECT_EQ(ChildNames(Find<QWidget>(target, "geoPrimary")),
        (std::vector<std::string>{"txtLong", "icoGeo", "txtLat", "txtDatum", "txtPrimary"}));
    EXPECT_EQ(Find<QWidget>(target, "statusBar")->mapTo(target, QPoint(0, 0)), QPoint(0, -10));
    EXPECT_EQ(HitAt(target, QPoint(20, 5), "btnBack"), "btnBack");
    EXPECT_EQ(HitAt(target, QPoint(20, 30), "GeocacheHeaderWidget"), "GeocacheHeaderWidget");
    for (QPoint at : {QPoint(120, 150), QPoint(120, 250), QPoint(10, 300)}) {
        EXPECT_EQ(ShownAt(target, at), "iconPicture") << at.x() << "," << at.y();
    }
    auto* bar = Find<CvnProgressBar>(target, "progressBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 24);
    EXPECT_FALSE(bar->isTextVisible());
    EXPECT_EQ(bar->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(Find<CvnTextBox>(target, "playMemo")->hasScaledContents());
}

// The direction as text and as an arrow in one place, both arrows north first and clockwise.
TEST_F(GeocacheSubScreenLayoutsTest, TheDirectionIndicatorsShowNorthFirstClockwise)
{
    QWidget* target = Build("GeocacheDDEScreen");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(Find<QWidget>(target, "txtTitleDirection")->geometry(), Find<QWidget>(target, "iconDirection")->geometry());
    struct Case {
        const char* indicator;
        int status;
        const char* shown;
    };
    const Case cases[] = {
        {"iconDirection", 1, ":/Icons/i_PaneBtn_DNorth.mif"},
        {"iconDirection", 2, ":/Icons/i_PaneBtn_DNorthEast.mif"},
        {"iconDirection", 5, ":/Icons/i_PaneBtn_DSouth.mif"},
        {"iconDirection", 8, ":/Icons/i_PaneBtn_DNorthWest.mif"},
        {"iconDirectionBig", 1, ":/Icons/i_DNorth.mif"},
        {"iconDirectionBig", 3, ":/Icons/i_DEast.mif"},
        {"iconDirectionBig", 7, ":/Icons/i_DWest.mif"},
        {"iconDirectionBig", 8, ":/Icons/i_DNorthWest.mif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.indicator) + " " + std::to_string(c.status));
        auto* indicator = Find<CvnStatusIndicator>(target, c.indicator);
        ASSERT_NE(indicator, nullptr);
        indicator->setStatus(c.status);
        EXPECT_TRUE(Shows(indicator->getImage(), c.shown));
    }
    QWidget* log = Build("GeocacheLogScreen");
    auto* store = Find<CvnStatusIndicator>(log, "statGeocacheLogStatus");
    ASSERT_NE(store, nullptr);
    for (int status : {1, 6}) {
        store->setStatus(status);
        EXPECT_TRUE(Shows(store->getImage(), ":/Icons/i_PaneBtn_FieldNote.mif")) << status;
    }
}

// The records' translated texts are the ones the layouts mark as texts, in their order.
TEST_F(GeocacheSubScreenLayoutsTest, TheRecordsTranslateTheTitlesAndLabels)
{
    using Rows = std::vector<std::pair<std::string, std::string>>;
    const std::map<std::string, Rows> translated = {
        {"GeocacheDescriptionScreen", {{"dateTimeLabel_3", "Description"}}},
        {"GeocacheHintScreen", {{"txtHint", "Hint"}}},
        {"GeocacheHistoryScreen", {{"dateTimeLabel_4", "History"}}},
        {"GeocacheLocationScreen",
            {{"cvnTextBox", "Location"}, {"PrimaryCoordLabel", "Primary: "}, {"PrimaryDatumLabel", "Datum: "},
                {"SecondaryCoordLabel", "Secondary: "}, {"SecondaryDatumLabel", "Datum:"},
                {"dateTimeLabel_5", "Elevation:"}, {"labelElevation", "0.0"}}},
        {"GeocacheLogScreen", {{"labelRecentLogs", "Recent Logs"}}},
        {"GeocacheDDEScreen",
            {{"labelDistance", "Distance:"}, {"labelTotalAscent", "Total Ascent:"}, {"labelTotalDescent", "Total Descent:"},
                {"labelBearing", "Bearing:"}, {"labelElevationChange", "Elevation Change:"}}},
        {"GeocachePicturesScreen",
            {{"txtLong_2", "Long"}, {"txtLat_2", "Lat"}, {"txtLong", "Long"}, {"txtLat", "Lat"},
                {"fixtxtFormat", "Format:"}, {"fixtxtTime", "Time:"}, {"fixtxtDate", "Date:"}, {"fixtxtSize", "Size:"},
                {"fixtxtFile", "File Name:"}, {"fixtxtDuration", "Duration:"}}},
    };
    for (const auto& [base, rows] : translated) {
        SCOPED_TRACE(base);
        const cvnLayoutKestra::LayoutRecord* record = cvnLayoutKestra::FindLayoutRecord(base.c_str());
        ASSERT_NE(record, nullptr);
        Rows found;
        for (std::size_t i = 0; i < record->rowCount; ++i) {
            // The log's empty rich-text frame is no text of the layout's.
            if (record->rows[i].text.source[0] != '\0' && record->rows[i].setter != cvnLayoutKestra::TextSetter::Html)
                found.emplace_back(record->rows[i].object, record->rows[i].text.source);
        }
        EXPECT_EQ(found, rows);
    }
}

// In the test language, through two language changes; the samples the build sets stay, and the
// boxes no text row sets keep what the screen wrote.
TEST_F(GeocacheSubScreenLayoutsTest, RetranslatingTwiceEqualsOnceAndTheSamplesStay)
{
    InstallTestLanguage();
    const TextSample samples[] = {
        {"GeocacheDescriptionScreen", {{"dateTimeLabel_3", "Beschreibung"}}, {"labelDescription_2"}},
        {"GeocacheHintScreen", {{"txtHint", "Hinweis"}}},
        {"GeocacheHistoryScreen", {{"dateTimeLabel_4", "Verlauf"}, {"iconAttributes_2", ""}}},
        {"GeocacheLocationScreen",
            {{"cvnTextBox", "Ort"}, {"PrimaryCoordLabel", "Primaer: "}, {"SecondaryDatumLabel", "Bezug:"},
                {"dateTimeLabel_5", "Hoehe:"}, {"PrimaryCoord", ""}, {"iconLocation", ""}},
            {"labelLocation"}},
        {"GeocacheLogScreen", {{"labelRecentLogs", "Letzte Logs"}}, {"txtLog1", "txtLog5"}},
        {"GeocacheDDEScreen",
            {{"labelDistance", "Entfernung:"}, {"labelBearing", "Peilung:"}, {"labelElevationChange", "Hoehenaenderung:"},
                {"txtTitleElevation", ""}},
            {"txtTitleDistance", "txtTitleDirection"}},
        {"GeocachePicturesScreen", {{"txtLat", "Breite"}, {"txtLong_2", "Laenge"}, {"fixtxtDate", "Datum:"},
                                       {"txtDate", ""}, {"playMemo", ""}},
            {"labelInfo", "labelPlaceholder"}},
    };
    for (const TextSample& sample : samples)
        ExpectTextsThroughRetranslation(sample);

    // As built, through each change: the screens replace them.
    const std::map<std::string, std::map<std::string, QString>> built = {
        {"GeocacheDDEScreen", {{"txtDistance", "0"}, {"txtBearing", "0"}, {"txtTotalAscent", "0"}}},
        {"GeocacheLocationScreen", {{"labelElevation", "0.0"}}},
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
}

}  // namespace
