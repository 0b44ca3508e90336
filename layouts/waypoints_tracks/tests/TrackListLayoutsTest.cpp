// The track list, its row and the track sort screen, built through the loaded layouts library
// over stand-in pictures: the three trees, the key hints over the bar, the row's one button and
// its right-to-left start time, the exclusive sort choices in their column, and the texts over
// language changes.
#include "TrackTreeParts.h"
#include "CvnPushButton.h"
#include "CvnPushRadioButton.h"
#include "CvnIcon.h"
#include "CvnTextBox.h"

#include <QBoxLayout>
#include <QPixmap>
#include <QResource>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace tracktree;

const char* const kChoices[] = {"btnNearestSort", "btnDateCreatedSort", "btnTypeSort", "btnNameSort"};

Pictures Toggle()
{
    return {{"normal", ":/Buttons/b_ToggleButton.mif"}, {"pressed", ":/Buttons/b_ToggleButton_h.mif"},
        {"focused", ":/Buttons/b_ToggleButtons_f.mif"}};
}

Tree ListScreen()
{
    const std::string base = "TrackListScreen";
    return {base, QSize(240, 320), Join({{
        {"lvTracks", "CvnVirtualList", Proxy(base), QRect(0, 80, 240, 225)},
        Bar(base),
        MenuKey("statusBar", QRect(180, 7, 60, 43)),
        BackKey(),
        {"ScrollButtonsWidget", "QWidget", "statusBar", QRect(60, 7, 120, 43)}},
        GoPreview(base), {
        {"titleIcon", kIcon, Proxy(base), QRect(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")},
        {"txtCurPage", kText, "titleIcon", QRect(162, 4, 66, 17), {}, Face::Inherited, 13, Tint::White, kRightCentred},
        {"icon", kIcon, "titleIcon", QRect(10, 6, 32, 30), Image(":/Icons/i_track_icon.mif")},
        {"txtNumOfTracks", kText, "titleIcon", QRect(198, 22, 30, 17), {}, Face::Inherited, 13, Tint::White, kRightCentred},
        {"txtFilter", kText, "titleIcon", QRect(49, 21, 151, 19), {}, Face::Plain, 13, Tint::White},
        {"txtPOIName", kText, "titleIcon", QRect(48, 5, 113, 17), {}, Face::Bold, 17, Tint::White}}})};
}

Tree ListItem()
{
    const std::string base = "TrackListItem";
    const std::string row = "TrackListItemCtrl";
    return {base, QSize(226, 53), {
        {row, kButton, Proxy(base), QRect(0, 0, 226, 53), Faces(":/Buttons/b_list")},
        {"textName", kText, row, QRect(49, 4, 88, 20), {}, Face::Bold, 13},
        {"textStartTime", kText, row, QRect(138, 5, 79, 20), {}, Face::Bold, 12},
        {"textDistance", kText, row, QRect(49, 25, 86, 20), {}, Face::Bold, 12},
        {"icon", kIcon, row, QRect(13, 6, 35, 38), Image(":/Icons/i_track_icon.mif")},
        {"mediaIcon", kIcon, "icon", QRect(13, 18, 20, 20), Image(":/Icons/i_MediaAttached.mif")},
        {"textElvChange", kText, row, QRect(138, 25, 79, 20), {}, Face::Bold, 12, Tint::Any, kRightCentred},
        {"btnGo", kButton, row, QRect(168, 4, 54, 43), Pressable(":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif")},
        {"iconFavorite", kIcon, row, QRect(27, 3, 20, 20), Image(":/Icons/i_Favorite.mif")},
    }};
}

Tree SortScreen()
{
    const std::string base = "TrackSortScreen";
    Pictures radio = Toggle();
    radio.insert(radio.begin(), {{"checkedImg", ":/Icons/i_RadioButton_sel.mif"}, {"uncheckedImg", ":/Icons/i_RadioButton.mif"}});
    std::vector<Object> objects{
        {"btnFilter", kButton, Proxy(base), QRect(5, 56, 230, 31), Faces(":/Buttons/b_Panel_02")},
        {"lblWptFilterTitle", kText, "btnFilter", QRect(11, 2, 86, 23), {}, Face::Regular, 14, Tint::Black},
        {"lblTrkFilter", kText, "btnFilter", QRect(100, 3, 119, 23), {}, Face::Bold, 14, Tint::Black},
        {"verticalLayoutWidget", "QWidget", Proxy(base), QRect(4, 89, 241, 183)},
        {"verticalLayout", "QVBoxLayout", "verticalLayoutWidget"},
    };
    const char* labels[] = {"dateTimeLabel_4", "dateTimeLabel_5", "dateTimeLabel_6", "dateTimeLabel_7"};
    for (int i = 0; i < 4; ++i) {
        objects.push_back({kChoices[i], "CvnPushRadioButton", "verticalLayoutWidget", QRect(), radio});
        objects.push_back({labels[i], kText, kChoices[i], QRect(45, 2, 175, 40), {}, Face::Bold, 14, Tint::Black});
    }
    const std::vector<Object> rest{
        {"icon", kIcon, Proxy(base), QRect(0, 22, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")},
        {"labelName", kText, "icon", QRect(0, 0, 240, 33), {}, Face::Bold, 16, Tint::White, Qt::AlignCenter},
        Bar(base),
        BackKey(),
        {"btnSearch", kButton, Proxy(base), QRect(5, 273, 230, 44), Toggle()},
        {"dateTimeLabel_3", kText, "btnSearch", QRect(9, 5, 211, 33), {}, Face::Bold, 14, Tint::Black, Qt::AlignCenter},
    };
    objects.insert(objects.end(), rest.begin(), rest.end());
    return {base, QSize(240, 320), objects};
}

class TrackListLayoutsTest : public TrackLayoutsTest {
protected:
    // The names of the objects the proxy holds, in creation order.
    static std::vector<std::string> HeldNames(QWidget* target, const std::string& base)
    {
        std::vector<std::string> names;
        cvnCLayoutProxy* proxy = target ? ProxyOf(target, base) : nullptr;
        if (proxy == nullptr)
            return names;
        for (QObject* object : proxy->Objects())
            names.push_back(object ? object->objectName().toStdString() : std::string("(none)"));
        return names;
    }
};

TEST_F(TrackListLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    const struct {
        Tree tree;
        std::size_t members;
    } cases[] = {{ListScreen(), 13}, {ListItem(), 9}, {SortScreen(), 19}};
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
    // The list screen's lookup of a title button must fail.
    ExpectAbsent("TrackListScreen", {"titleButton"});
}

TEST_F(TrackListLayoutsTest, TheKeyHintsLieOverTheBarAndTheTitleBoxesFitTheirTexts)
{
    QWidget* target = Build("TrackListScreen");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(ChildNames(ProxyOf(target, "TrackListScreen")),
        (std::vector<std::string>{"lvTracks", "statusBar", "goIcon", "previewIcon", "titleIcon"}));
    EXPECT_EQ(HitAt(target, QPoint(200, 310), "goIcon"), "goIcon");
    EXPECT_EQ(HitAt(target, QPoint(10, 310), "previewIcon"), "previewIcon");
    auto* filter = Find<CvnTextBox>(target, "txtFilter");
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->ellipsis());
    EXPECT_FALSE(filter->editBox());
    EXPECT_FALSE(filter->isClickable());
    // Only the filter is elided.
    for (const char* name : {"txtCurPage", "txtNumOfTracks", "txtPOIName"})
        EXPECT_FALSE(Find<CvnTextBox>(target, name)->ellipsis()) << name;
}

TEST_F(TrackListLayoutsTest, TheRowIsOneButtonPassingItsPressesOnWithTheStartTimeRightToLeft)
{
    QWidget* target = Build("TrackListItem");
    ASSERT_NE(target, nullptr);
    auto* row = Find<CvnPushButton>(target, "TrackListItemCtrl");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->eventPropagation());
    EXPECT_FALSE(Find<CvnPushButton>(target, "btnGo")->eventPropagation());
    EXPECT_EQ(row->windowTitle(), QStringLiteral("TrackListItem"));
    const struct {
        const char* name;
        Qt::LayoutDirection direction;
        QSize minimum;
    } boxes[] = {
        {"textName", Qt::LeftToRight, QSize(59, 0)},
        {"textStartTime", Qt::RightToLeft, QSize(0, 0)},
        {"textDistance", Qt::LeftToRight, QSize(0, 0)},
        {"textElvChange", Qt::LeftToRight, QSize(0, 0)},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        auto* box = Find<CvnTextBox>(target, b.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->layoutDirection(), b.direction);
        EXPECT_EQ(box->minimumSize(), b.minimum);
        EXPECT_TRUE(box->ellipsis());
    }
    for (const char* name : {"mediaIcon", "iconFavorite"})
        EXPECT_EQ(Find<QWidget>(target, name)->maximumSize(), QSize(38, 38)) << name;
    // A tap on the go key reaches it, one elsewhere the row.
    EXPECT_EQ(HitAt(target, QPoint(190, 25), "btnGo"), "btnGo");
    EXPECT_EQ(ShownAt(target, QPoint(100, 48)), "TrackListItemCtrl");
}

TEST_F(TrackListLayoutsTest, TheSortChoicesStackInTheColumnAndOneIsOnAtATime)
{
    QWidget* target = Build("TrackSortScreen");
    ASSERT_NE(target, nullptr);
    auto* column = Find<QVBoxLayout>(target, "verticalLayout");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->spacing(), 0);
    EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(Items(column), (std::vector<std::string>(std::begin(kChoices), std::end(kChoices))));
    // Top down, at their pictures' size; the column shares its spare pixels out between them.
    int bottom = -1;
    for (const char* name : kChoices) {
        SCOPED_TRACE(name);
        auto* choice = Find<CvnPushRadioButton>(target, name);
        ASSERT_NE(choice, nullptr);
        EXPECT_GT(choice->y(), bottom);
        EXPECT_EQ(choice->size(), choice->property("normal").value<QPixmap>().size());
        EXPECT_EQ(choice->property("markPosition").toPoint(), QPoint(10, 8));
        bottom = choice->geometry().bottom();
    }
    for (const char* on : {"btnTypeSort", "btnNearestSort", "btnNameSort"}) {
        Find<CvnPushRadioButton>(target, on)->click();
        for (const char* name : kChoices)
            EXPECT_EQ(Find<CvnPushRadioButton>(target, name)->isChecked(), std::string(name) == on) << on << " " << name;
    }
    EXPECT_EQ(Find<QWidget>(target, "btnFilter")->minimumSize(), QSize(230, 31));
    // Search lies over the bar and its back key, and passes its presses on.
    EXPECT_EQ(HitAt(target, QPoint(30, 290), "btnSearch"), "btnSearch");
    EXPECT_TRUE(Find<CvnPushButton>(target, "btnSearch")->eventPropagation());
    EXPECT_FALSE(Find<CvnPushButton>(target, "btnFilter")->eventPropagation());
}

TEST_F(TrackListLayoutsTest, RetranslationSetsTheTextsAndKeepsWhatTheScreenWrote)
{
    ExpectTexts("TrackListScreen", {{"txtFilter", "Filter will be here..."}, {"txtPOIName", "Tracks"}},
        {{"txtCurPage", "1/1"}, {"txtNumOfTracks", "0"}});
    ExpectTexts("TrackListItem", {},
        {{"textName", "Name"}, {"textStartTime", "Start Time"}, {"textDistance", "Distance"},
            {"textElvChange", "Distance"}});
    ExpectTexts("TrackSortScreen",
        {{"lblWptFilterTitle", "Show:"}, {"dateTimeLabel_4", "Nearest"}, {"dateTimeLabel_5", "Date Created"},
            {"dateTimeLabel_6", "Color"}, {"dateTimeLabel_7", "Name"}, {"labelName", "Sort by"},
            {"dateTimeLabel_3", "Search by name..."}},
        {{"lblTrkFilter", "All"}});
}

// Without any picture resource every track layout still builds its whole tree: the icons and
// button faces come out empty, the sort choices (sized by their face) stay in their column.
TEST_F(TrackListLayoutsTest, EveryTrackLayoutBuildsItsWholeTreeWithoutItsPictures)
{
    const char* const layouts[] = {"TrackListScreen", "TrackListItem", "TrackSortScreen", "TrackDetailsScreen",
        "TrackDescriptionScreen", "TrackOptionsScreen", "TrackDDEScreen", "TrackMediaScreen", "TrackVPScreen",
        "VerticalProfileTrackScreen"};
    std::map<std::string, std::vector<std::string>> held;
    for (const char* layout : layouts) {
        held[layout] = HeldNames(Build(layout), layout);
        ASSERT_FALSE(held[layout].empty()) << layout;
    }

    // The pictures come back for the later tests however this one ends.
    struct Unregistered {
        bool done = QResource::unregisterResource(QStringLiteral(PICTURES));
        ~Unregistered()
        {
            if (done)
                QResource::registerResource(QStringLiteral(PICTURES));
        }
    } pictures;
    ASSERT_TRUE(pictures.done);
    ASSERT_TRUE(QPixmap(QStringLiteral(":/Bkgd/bkgd_BottomBar.mif")).isNull());
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        QWidget* target = Build(layout);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(HeldNames(target, layout), held[layout]);
        for (CvnIcon* icon : target->findChildren<CvnIcon*>())
            EXPECT_TRUE(icon->property("image").value<QPixmap>().isNull()) << icon->objectName().toStdString();
        for (CvnPushButton* button : target->findChildren<CvnPushButton*>()) {
            EXPECT_TRUE(button->normal().isNull()) << button->objectName().toStdString();
            EXPECT_TRUE(button->pressed().isNull()) << button->objectName().toStdString();
        }
    }
    QWidget* sort = Build("TrackSortScreen");
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(Items(Find<QVBoxLayout>(sort, "verticalLayout")),
        (std::vector<std::string>(std::begin(kChoices), std::end(kChoices))));
    Find<CvnPushRadioButton>(sort, "btnTypeSort")->click();
    EXPECT_TRUE(Find<CvnPushRadioButton>(sort, "btnTypeSort")->isChecked());
}

}  // namespace
