// The camera screen's layout, built through the loaded layouts library over stand-in pictures:
// its tree by name, class, parent, place and pictures, the picture area that the camera
// program draws into left free of controls, and the three pages of the middle button.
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

class MediaCameraLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

TEST_F(MediaCameraLayoutsTest, TheTreeKeepsThePictureAreaFreeAndStartsOnTheRecordPage)
{
    const std::string base = "MediaCameraScreen";
    const Tree tree {base, QSize(240, 400), {
        {"iconGrabScr", "CvnIcon", Proxy(base), QRect(0, 22, 240, 334)},
        {"statusBar", "CvnIcon", Proxy(base), QRect(0, 356, 240, 44), {{"image", ":/Bkgd/bkgd_BottomBar.mif"}}},
        Button("btnBack", "statusBar", QRect(0, 1, 60, 43), ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"),
        {"stackedWidget", "QStackedWidget", "statusBar", QRect(90, 1, 60, 43)},
        {"pageRec", "QWidget", "stackedWidget"},
        Button("btnRec", "pageRec", QRect(0, 0, 60, 43), ":/Buttons/b_media_Record.mif",
            ":/Buttons/b_media_Record_h.mif"),
        {"pageStop", "QWidget", "stackedWidget"},
        Button("btnStop", "pageStop", QRect(0, 0, 60, 43), ":/Buttons/b_media_Stop.mif", ":/Buttons/b_media_Stop_h.mif"),
        {"pageShot", "QWidget", "stackedWidget"},
        Button("btnShot", "pageShot", QRect(0, 0, 60, 43), ":/Buttons/b_media_Shot.mif", ":/Buttons/b_media_Shot_h.mif"),
        Button("btnContextMenu", "statusBar", QRect(180, 1, 60, 43), ":/Icons/i_ToolBar_Menu.mif",
            ":/Icons/i_ToolBar_Menu_h.mif"),
    }};
    QWidget* target = mediaLayoutsTesting::ExpectBuiltTree([this](const std::string& b) { return Build(b); }, tree);
    ASSERT_NE(target, nullptr);

    mediaLayoutsTesting::ExpectAreaFree(target, QRect(0, 22, 240, 334));
    auto* stack = target->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 3);
    EXPECT_EQ(stack->currentWidget()->objectName(), QLatin1String("pageRec"));
}

}  // namespace
