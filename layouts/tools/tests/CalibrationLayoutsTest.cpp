// The barometer and compass calibration screens, built through the loaded layouts library over
// stand-in pictures: each tree by name, class, parent, place and pictures, the value fields that
// take taps, the animation's frames and the texts a screen shows before it fills anything.
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutWarnings.h"
#include "CvnAnimationCtrl.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnTextBox.h"

#include <QPixmap>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cvnLayoutTesting::Face;
using cvnLayoutTesting::Object;
using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Tree;

class CalibrationLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// A chooser takes its normal picture's size.
QSize ChooserSize() { return QPixmap(QStringLiteral(":/Buttons/b_KB_OK&Cancel.mif")).size(); }

std::vector<Object> Frame(const std::string& base, const char* titleIcon)
{
    return {
        {"iconTitleBar", "CvnIcon", Proxy(base), QRect(0, 21, 240, 46), {{"image", ":/Bkgd/bkgd_TitleAreaIndicator_big.mif"}}},
        {"labelName", "CvnTextBox", "iconTitleBar", QRect(42, 2, 185, 41), {}, Face::Bold, 16, cvnLayoutTesting::Tint::White,
            Qt::AlignCenter},
        {"icon", "CvnIcon", "iconTitleBar", QRect(4, 4, 38, 38), {{"image", titleIcon}}},
        {"statusBar", "CvnIcon", Proxy(base), QRect(0, 270, 240, 50), {{"image", ":/Bkgd/bkgd_BottomBar.mif"}}},
        {"btnBack", "CvnPushButton", "statusBar", QRect(0, 7, 60, 43),
            {{"normal", ":/Buttons/b_Back.mif"}, {"pressed", ":/Buttons/b_Back_h.mif"}}},
        {"backing", "CvnBacking", Proxy(base), QRect(0, 69, 240, 200)},
    };
}

Object Caption(const char* name, int y)
{
    return {name, "CvnTextBox", "backing", QRect(6, y, 226, 21), {}, Face::Bold, 12, cvnLayoutTesting::Tint::Black};
}

void ValueRow(std::vector<Object>& objects, const char* frame, const char* box, const char* combo, int y)
{
    objects.push_back({frame, "CvnIcon", "backing", QRect(5, y, 113, 45), {{"image", ":/Bkgd/bkgd_Dashboard_Field_113x45.mif"}}});
    objects.push_back({box, "CvnTextBox", frame, QRect(2, 2, 106, 38), {}, Face::Bold, 18, cvnLayoutTesting::Tint::Any, kRight});
    objects.push_back({combo, "CvnComboBox", "backing", QRect(QPoint(121, y), ChooserSize()),
        {{"normal", ":/Buttons/b_KB_OK&Cancel.mif"}, {"pressed", ":/Buttons/b_KB_OK&Cancel_h.mif"},
            {"arrowNormal", ":/Icons/i_DropDown_Arrow.mif"}, {"itemNormal", ":/Buttons/b_DropDown_Item_small.mif"}}});
}

std::vector<Tree> Trees()
{
    const std::string barometer = "BarometerCalibScreen";
    std::vector<Object> b = Frame(barometer, ":/Icons/i_Calibrate Barometer Altimeter.mif");
    b.push_back(Caption("lblSeeLevelPress", 4));
    ValueRow(b, "iconSeeLevelPress", "txtSeeLevelPress", "cbPressureUnits", 25);
    b.push_back(Caption("lblCurrentElev", 72));
    ValueRow(b, "iconCurrentElev", "txtCurrentElev", "cbCurrentElev", 93);
    b.push_back(Caption("lblCurBarAlt", 142));
    b.push_back({"txtCurBarAlt", "CvnTextBox", "backing", QRect(6, 163, 226, 30), {}, Face::Bold, 20,
        cvnLayoutTesting::Tint::Any, kRight});

    const std::string compass = "CompassCalibrateScreen";
    std::vector<Object> c = Frame(compass, ":/Icons/i_Compass.mif");
    c.push_back({"lblInstructions", "CvnTextBox", "backing", QRect(6, 2, 228, 50), {}, Face::Bold, 12,
        cvnLayoutTesting::Tint::Black, Qt::AlignCenter});
    c.push_back({"icon_4", "CvnIcon", "backing", QRect(70, 52, 100, 100), {{"image", ":/Icons/i_Compass_red.mif"}}});
    c.push_back({"AnimationCtrl", "CvnAnimationCtrl", "backing", QRect(111, 154, 17, 20)});
    c.push_back({"lblStatus", "CvnTextBox", "backing", QRect(6, 176, 228, 22), {}, Face::Bold, 12,
        cvnLayoutTesting::Tint::Black, Qt::AlignCenter});
    return {{barometer, QSize(240, 320), b}, {compass, QSize(240, 320), c}};
}

TEST_F(CalibrationLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentPlaceAndPictures)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(tree.base);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        cvnLayoutTesting::ExpectTree(target, tree);
    }
}

// The value boxes are the fields the user taps; the chooser keeps its picture's size; the
// animation has the frames it needs to run; the captions are there before the screen fills in.
TEST_F(CalibrationLayoutsTest, FieldsTakeTapsTheAnimationHasFramesAndTheCaptionsShow)
{
    QWidget* barometer = Build("BarometerCalibScreen");
    ASSERT_NE(barometer, nullptr);
    for (const char* name : {"txtSeeLevelPress", "txtCurrentElev"}) {
        auto* box = barometer->findChild<CvnTextBox*>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(box->isClickable()) << name;
        EXPECT_EQ(cvnLayoutTesting::HitAt(barometer, box->mapTo(barometer, box->rect().center()), name), name);
    }
    for (const char* name : {"cbPressureUnits", "cbCurrentElev"}) {
        auto* combo = barometer->findChild<CvnComboBox*>(QLatin1String(name));
        ASSERT_NE(combo, nullptr) << name;
        EXPECT_EQ(combo->size(), ChooserSize()) << name;
        EXPECT_EQ(combo->textMargin(), 10) << name;
        EXPECT_TRUE(combo->eventPropagation()) << name;
    }
    const std::pair<const char*, const char*> captions[] = {
        {"labelName", "Calibrate Barometer"},
        {"lblSeeLevelPress", "Sea Level Pressure"},
        {"lblCurrentElev", "Current Elevation"},
        {"lblCurBarAlt", "Barometric Altitude"},
    };
    for (const auto& [name, text] : captions)
        EXPECT_EQ(barometer->findChild<CvnTextBox*>(QLatin1String(name))->content(), QLatin1String(text)) << name;

    QWidget* compass = Build("CompassCalibrateScreen");
    ASSERT_NE(compass, nullptr);
    auto* animation = compass->findChild<CvnAnimationCtrl*>(QStringLiteral("AnimationCtrl"));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->imageList(), (QStringList{":/Icons/i_compass_toolbar_red.mif", ":/Icons/i_compass_toolbar_yellow.mif",
                                          ":/Icons/i_compass_toolbar_green.mif"}));
    EXPECT_EQ(animation->framesNum(), 3);
    EXPECT_EQ(compass->findChild<CvnTextBox*>(QStringLiteral("labelName"))->content(), QStringLiteral("Calibrate Compass"));
    EXPECT_FALSE(compass->findChild<CvnTextBox*>(QStringLiteral("lblInstructions"))->content().isEmpty());
}

}  // namespace
