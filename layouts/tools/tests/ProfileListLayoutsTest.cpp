// The profiles list, its row and the profile page, built through the loaded layouts library:
// the children their screens look up, by name and class, and the places the screens rely on.
#include "LayoutKestraTable.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"

#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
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
    using Children = std::vector<std::pair<const char*, const char*>>;  // name, class
    const std::vector<std::pair<std::string, Children>> layouts = {
        {"ToolsProfilesScreen",
            {{"listProfiles", "CvnList"}, {"labelPage", "CvnTextBox"}, {"labelNumber", "CvnTextBox"},
                {"btnBack", "CvnPushButton"}, {"btnToolBar", "CvnPushButton"}, {"btnContextMenu", "CvnPushButton"},
                {"ScrollButtonsWidget", "QWidget"}}},
        {"ProfileListItem", {{"textName", "CvnTextBox"}, {"ItemIcon", "CvnIcon"}, {"ActiveIcon", "CvnIcon"}}},
        {"ProfileEditScreen",
            {{"btnBack", "CvnPushButton"}, {"btnContextMenu", "CvnPushButton"}, {"listSettings", "CvnList"},
                {"lblProfileName", "CvnTextBox"}, {"iconItem", "CvnIcon"}}},
    };
    for (const auto& [base, children] : layouts) {
        SCOPED_TRACE(base);
        cvnLayoutTesting::WarningLog log;
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(log.All(), "");
        for (const auto& [name, className] : children) {
            QWidget* child = Child(target, name);
            ASSERT_NE(child, nullptr) << name;
            EXPECT_STREQ(child->metaObject()->className(), className) << name;
        }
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
