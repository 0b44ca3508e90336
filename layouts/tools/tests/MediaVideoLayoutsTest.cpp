// The video player and video thumbnails screens, built through the loaded layouts library over
// stand-in pictures: each tree by name, class, parent, place and pictures, the video area that
// the media programs draw into left free of controls, and the thumbnails' stack on its menu.
#include "MediaLayoutsCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutWarnings.h"

#include <QStackedWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cvnLayoutTesting::Object;
using mediaLayoutsTesting::Button;
using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Tree;

class MediaVideoLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

const QRect kVideoArea(0, 22, 240, 334);

std::vector<Object> Frame(const std::string& base)
{
    return {
        {"iconGrabScr", "CvnIcon", Proxy(base), kVideoArea},
        {"statusBar", "CvnIcon", Proxy(base), QRect(0, 356, 240, 44), {{"image", ":/Bkgd/bkgd_BottomBar.mif"}}},
        Button("btnBack", "statusBar", QRect(0, 1, 60, 43), ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"),
    };
}

std::vector<Tree> Trees()
{
    const std::string player = "MediaPlayVideoScreen";
    std::vector<Object> p = Frame(player);
    p.push_back(Button("btnCenter", "statusBar", QRect(90, 1, 60, 43), ":/Buttons/b_media_voiceplay.mif",
        ":/Buttons/b_media_voiceplay_h.mif"));
    p.push_back(Button("btnContextMenu", "statusBar", QRect(180, 1, 60, 43), ":/Icons/i_ToolBar_Menu.mif",
        ":/Icons/i_ToolBar_Menu_h.mif"));

    const std::string thumbs = "MediaVideoThumbScreen";
    std::vector<Object> t = Frame(thumbs);
    const std::vector<Object> rest = {
        Button("btnUp", "statusBar", QRect(60, 1, 60, 43), ":/Buttons/b_scrollbar_up.mif",
            ":/Buttons/b_scrollbar_up_h.mif"),
        Button("btnDown", "statusBar", QRect(120, 1, 60, 43), ":/Buttons/b_scrollbar_down.mif",
            ":/Buttons/b_scrollbar_down_h.mif"),
        {"stackedWidget", "QStackedWidget", "statusBar", QRect(180, 1, 60, 43)},
        {"pageMenu", "QWidget", "stackedWidget"},
        Button("btnContextMenu", "pageMenu", QRect(0, 0, 60, 43), ":/Icons/i_ToolBar_Menu.mif",
            ":/Icons/i_ToolBar_Menu_h.mif"),
        {"pageConfirm", "QWidget", "stackedWidget"},
        Button("btnConfirm", "pageConfirm", QRect(0, 0, 60, 43), ":/Buttons/b_KB_OK.mif", ":/Buttons/b_KB_OK_h.mif"),
    };
    t.insert(t.end(), rest.begin(), rest.end());
    return {{player, QSize(240, 400), p}, {thumbs, QSize(240, 400), t}};
}

TEST_F(MediaVideoLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentPlaceAndPictures)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        mediaLayoutsTesting::ExpectBuiltTree([this](const std::string& base) { return Build(base); }, tree);
    }
}

// The program's window covers the video area: a control there could never be tapped.
TEST_F(MediaVideoLayoutsTest, TheVideoAreaHoldsNoControlAndTheStackStartsOnTheMenu)
{
    for (const char* base : {"MediaPlayVideoScreen", "MediaVideoThumbScreen"}) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        mediaLayoutsTesting::ExpectAreaFree(target, kVideoArea);
    }
    QWidget* thumbs = Build("MediaVideoThumbScreen");
    ASSERT_NE(thumbs, nullptr);
    auto* stack = thumbs->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->count(), 2);
    ASSERT_NE(stack->currentWidget(), nullptr);
    EXPECT_EQ(stack->currentWidget()->objectName(), QLatin1String("pageMenu"));
}

}  // namespace
