// The voice memo recording screen's layout, built through the loaded layouts library over
// stand-in pictures: its tree by name, class, parent, place and pictures, and no control in the
// picture area.
#include "MediaLayoutsCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutWarnings.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <string>

namespace {

using cvnLayoutTesting::Object;
using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Tree;

class MediaVoiceRecLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

Object Button(const char* name, int x, const char* normal, const char* pressed)
{
    return {name, "CvnPushButton", "statusBar", QRect(x, 1, 48, 43), {{"normal", normal}, {"pressed", pressed}}};
}

TEST_F(MediaVoiceRecLayoutsTest, TheButtonsLieInTheBarBelowThePictureArea)
{
    const std::string base = "MediaVoiceMemoRecScreen";
    const Tree tree {base, QSize(240, 400), {
        {"txtRecStatus", "CvnTextBox", Proxy(base), QRect(0, 174, 240, 30), {}, cvnLayoutTesting::Face::Bold, 18,
         cvnLayoutTesting::Tint::White, Qt::AlignCenter},
        {"statusBar", "CvnIcon", Proxy(base), QRect(0, 356, 240, 44), {{"image", ":/Bkgd/bkgd_BottomBar.mif"}}},
        Button("btnBack", 0, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"),
        Button("btnMemoFiles", 48, ":/Buttons/b_media_memofiles.mif", ":/Buttons/b_media_memofiles_h.mif"),
        Button("btnRecOPause", 96, ":/Buttons/b_media_record.mif", ":/Buttons/b_media_record_h.mif"),
        Button("btnStop", 144, ":/Buttons/b_media_Stop.mif", ":/Buttons/b_media_Stop_h.mif"),
        Button("btnContextMenu", 192, ":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif"),
    }};
    QWidget* target = mediaLayoutsTesting::ExpectBuiltTree([this](const std::string& b) { return Build(b); }, tree);
    ASSERT_NE(target, nullptr);

    const QRect pictureArea(0, 22, 240, 334);
    int buttons = 0;
    for (QAbstractButton* button : target->findChildren<QAbstractButton*>()) {
        ++buttons;
        const QRect at(button->mapTo(target, QPoint(0, 0)), button->size());
        EXPECT_FALSE(at.intersects(pictureArea)) << button->objectName().toStdString();
        EXPECT_TRUE(QRect(0, 0, 240, 400).contains(at)) << button->objectName().toStdString();
    }
    EXPECT_EQ(buttons, 5);
}

}  // namespace
