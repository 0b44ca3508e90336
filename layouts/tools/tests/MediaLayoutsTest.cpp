// The photo view, photo pad and media details screens, built through the loaded layouts
// library over stand-in pictures: each tree by name, class, parent, place and pictures, the
// picture area that the media programs draw into left free of controls, and the captions of
// the details.
#include "MediaLayoutsCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutWarnings.h"
#include "CvnTextBox.h"

#include <QStackedWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cvnLayoutTesting::Face;
using cvnLayoutTesting::Object;
using mediaLayoutsTesting::Button;
using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Tree;

class MediaLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

const QRect kPictureArea(0, 22, 240, 334);

Object Bar(int y, int height)
{
    return {"statusBar", "CvnIcon", "", QRect(0, y, 240, height), {{"image", ":/Bkgd/bkgd_BottomBar.mif"}}};
}

Object Detail(const char* name, int x, int y, int width)
{
    return {name, "CvnTextBox", "backing", QRect(x, y, width, 17), {}, Face::Bold, 12, cvnLayoutTesting::Tint::Black};
}

std::vector<Tree> Trees()
{
    const std::string view = "MediaPhotoViewScreen";
    std::vector<Object> v = {
        {"iconGrabScr", "CvnIcon", Proxy(view), QRect(0, 22, 240, 334)},
        Bar(356, 44),
        Button("btnBack", "statusBar", QRect(0, 1, 60, 43), ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"),
        {"stackedWidgetCenter", "QStackedWidget", "statusBar", QRect(60, 1, 120, 43)},
        {"pageScroll", "QWidget", "stackedWidgetCenter"},
        Button("btnUp", "pageScroll", QRect(0, 0, 60, 43), ":/Buttons/b_scrollbar_up.mif",
            ":/Buttons/b_scrollbar_up_h.mif"),
        Button("btnDown", "pageScroll", QRect(60, 0, 60, 43), ":/Buttons/b_scrollbar_down.mif",
            ":/Buttons/b_scrollbar_down_h.mif"),
        {"pageRotate", "QWidget", "stackedWidgetCenter"},
        Button("btnRotate", "pageRotate", QRect(30, 0, 60, 43), ":/Buttons/b_media_Rotate.mif",
            ":/Buttons/b_media_Rotate_h.mif"),
        {"stackedWidget", "QStackedWidget", "statusBar", QRect(180, 1, 60, 43)},
        {"pageMenu", "QWidget", "stackedWidget"},
        Button("btnContextMenu", "pageMenu", QRect(0, 0, 60, 43), ":/Icons/i_ToolBar_Menu.mif",
            ":/Icons/i_ToolBar_Menu_h.mif"),
        {"pageConfirm", "QWidget", "stackedWidget"},
        Button("btnConfirm", "pageConfirm", QRect(0, 0, 60, 43), ":/Buttons/b_KB_OK.mif", ":/Buttons/b_KB_OK_h.mif"),
    };
    v[1].parent = Proxy(view);

    const std::string pad = "MediaPhotoPadScreen";
    std::vector<Object> p = {
        {"iconGrabScr", "CvnIcon", Proxy(pad), QRect(0, 22, 240, 334)},
        Bar(356, 44),
        Button("btnBack", "statusBar", QRect(0, 1, 60, 43), ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"),
        Button("btnCenter", "statusBar", QRect(90, 1, 60, 43), ":/Buttons/b_media_Center.mif",
            ":/Buttons/b_media_Center_h.mif"),
        Button("btnContextMenu", "statusBar", QRect(180, 1, 60, 43), ":/Icons/i_ToolBar_Menu.mif",
            ":/Icons/i_ToolBar_Menu_h.mif"),
    };
    p[1].parent = Proxy(pad);

    const std::string details = "MediaDetailsScreen";
    std::vector<Object> d = {
        {"icoGrabScr", "CvnIcon", Proxy(details), QRect(0, 22, 240, 248)},
        {"backing", "CvnBacking", Proxy(details), QRect(4, 24, 232, 244)},
    };
    const struct {
        const char* name;
        int x, y, width;
    } rows[] = {
        {"txtDate", 4, 2, 224}, {"txtTime", 4, 19, 224}, {"txtFile", 4, 36, 224}, {"txtFormat", 4, 53, 224},
        {"fixtxtDuration", 4, 70, 80}, {"txtDuration", 86, 70, 142}, {"fixtxtSize", 4, 87, 80},
        {"txtSize", 86, 87, 142}, {"txtPrimary", 4, 108, 224}, {"txtDatum", 4, 125, 224}, {"txtLat", 4, 142, 224},
        {"txtLong", 4, 159, 224}, {"txtSecondary", 4, 176, 224}, {"txtDatum_2", 4, 193, 224},
        {"txtLat_2", 4, 210, 224}, {"txtLong_2", 4, 227, 224},
    };
    for (const auto& row : rows)
        d.push_back(Detail(row.name, row.x, row.y, row.width));
    d.push_back(Bar(270, 50));
    d.back().parent = Proxy(details);
    d.push_back(Button("btnBack", "statusBar", QRect(0, 7, 60, 43), ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"));
    d.push_back(Button("btnContextMenu", "statusBar", QRect(180, 7, 60, 43), ":/Icons/i_ToolBar_Menu.mif",
        ":/Icons/i_ToolBar_Menu_h.mif"));
    return {{view, QSize(240, 400), v}, {pad, QSize(240, 400), p}, {details, QSize(240, 320), d}};
}

TEST_F(MediaLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentPlaceAndPictures)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        mediaLayoutsTesting::ExpectBuiltTree([this](const std::string& base) { return Build(base); }, tree);
    }
}

// The media program's window covers the picture area: a control there could never be tapped,
// so only the grab that stands in for the window under a pop-up may lie in it.
TEST_F(MediaLayoutsTest, ThePictureAreaHoldsNoControlAndEachStackStartsOnItsFirstPage)
{
    for (const char* base : {"MediaPhotoViewScreen", "MediaPhotoPadScreen"}) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        mediaLayoutsTesting::ExpectAreaFree(target, kPictureArea);
    }
    QWidget* view = Build("MediaPhotoViewScreen");
    ASSERT_NE(view, nullptr);
    const std::pair<const char*, const char*> stacks[] = {{"stackedWidgetCenter", "pageScroll"},
                                                          {"stackedWidget", "pageMenu"}};
    for (const auto& [stack, page] : stacks) {
        auto* widget = view->findChild<QStackedWidget*>(QLatin1String(stack));
        ASSERT_NE(widget, nullptr) << stack;
        EXPECT_EQ(widget->count(), 2) << stack;
        ASSERT_NE(widget->currentWidget(), nullptr) << stack;
        EXPECT_EQ(widget->currentWidget()->objectName(), QLatin1String(page)) << stack;
    }
}

TEST_F(MediaLayoutsTest, TheDetailsCaptionTheDurationAndSizeAndLeaveTheValuesEmpty)
{
    QWidget* details = Build("MediaDetailsScreen");
    ASSERT_NE(details, nullptr);
    const std::pair<const char*, const char*> captions[] = {
        {"fixtxtDuration", "Duration:"}, {"fixtxtSize", "Size:"}, {"txtDuration", ""}, {"txtDate", ""}};
    for (const auto& [name, text] : captions)
        EXPECT_EQ(details->findChild<CvnTextBox*>(QLatin1String(name))->content(), QLatin1String(text)) << name;
}

}  // namespace
