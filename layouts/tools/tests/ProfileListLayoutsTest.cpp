// The profiles list, its row and the profile page, built through the loaded layouts library:
// the children their screens look up, by name and class, and the places the screens rely on.
#include "LayoutKestraTable.h"
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"

#include <QRect>
#include <QSize>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ProfileListLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

QWidget* Child(const QWidget* root, const char* name)
{
    const auto found = root->findChildren<QWidget*>(QLatin1String(name));
    return found.size() == 1 ? found[0] : nullptr;
}

// The child's rectangle in the coordinates of the root.
QRect Within(const QWidget* root, const QWidget* child)
{
    return QRect(child->mapTo(root, QPoint(0, 0)), child->size());
}

TEST_F(ProfileListLayoutsTest, EachLayoutHasTheChildrenItsScreenLooksUp)
{
    using cvnLayoutTesting::Proxy;
    // The children the screens look up, by class and parent; their places are the screens'.
    const std::vector<cvnLayoutTesting::Tree> trees = {
        {"ToolsProfilesScreen", QSize(240, 320),
            {{"listProfiles", "CvnList", Proxy("ToolsProfilesScreen")}, {"labelPage", "CvnTextBox", "icon"},
                {"labelNumber", "CvnTextBox", "icon"}, {"btnBack", "CvnPushButton", "statusBar"},
                {"btnToolBar", "CvnPushButton", "statusBar"}, {"btnContextMenu", "CvnPushButton", "statusBar"},
                {"ScrollButtonsWidget", "QWidget", "statusBar"}}},
        {"ProfileListItem", QSize(226, 53),
            {{"textName", "CvnTextBox", "cvnListButton"}, {"ItemIcon", "CvnIcon", "cvnListButton"},
                {"ActiveIcon", "CvnIcon", "cvnListButton"}}},
        {"ProfileEditScreen", QSize(240, 320),
            {{"btnBack", "CvnPushButton", "statusBar"}, {"btnContextMenu", "CvnPushButton", "statusBar"},
                {"listSettings", "CvnList", Proxy("ProfileEditScreen")}, {"lblProfileName", "CvnTextBox", "iconTitle"},
                {"iconItem", "CvnIcon", "iconTitle"}}},
    };
    for (const cvnLayoutTesting::Tree& tree : trees) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log;
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(log.All(), "");
        // The looks are the other tests'.
        using cvnLayoutTesting::Unchecked;
        cvnLayoutTesting::ExpectTree(target, tree,
            {.unchecked = Unchecked::Alignment | Unchecked::PixelSize | Unchecked::IconPicture, .listedOnly = true});
    }
}

TEST_F(ProfileListLayoutsTest, TheRadioButtonLiesWhereTheListTakesATapAsActivate)
{
    QWidget* screen = Build("ToolsProfilesScreen");
    QWidget* row = Build("ProfileListItem");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(row, nullptr);
    QWidget* list = Child(screen, "listProfiles");
    QWidget* radio = Child(row, "ActiveIcon");
    QWidget* name = Child(row, "textName");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(radio, nullptr);
    ASSERT_NE(name, nullptr);
    // The list's left fifth, as the row sits at the list's left edge.
    const int fifth = list->width() / 5;
    EXPECT_LT(Within(row, radio).right(), fifth);
    // The name is the other side, so a tap on it opens the profile.
    EXPECT_GE(Within(row, name).left(), fifth);
    EXPECT_LE(row->width(), list->width());
}

TEST_F(ProfileListLayoutsTest, TheFourGroupRowsFitAboveTheBottomBar)
{
    QWidget* page = Build("ProfileEditScreen");
    ASSERT_NE(page, nullptr);
    QWidget* list = Child(page, "listSettings");
    QWidget* bar = Child(page, "statusBar");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(bar, nullptr);
    const cvnLayoutKestra::LayoutRecord* row = cvnLayoutKestra::FindLayoutRecord("ToolsListItem");
    ASSERT_NE(row, nullptr);
    EXPECT_GE(list->height(), 4 * row->height);
    EXPECT_LE(Within(page, list).bottom(), Within(page, bar).top());
}

}  // namespace
