// The library's keypad convention for state pictures: a pressed picture stands in for a
// missing focused one, and an explicit focused picture always wins, set before or after.
#include "CvnPushButton.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Solid;

class LibraryConventions : public cvnWidgetTesting::ScreenTest {};

TEST_F(LibraryConventions, AFocusedPictureSetAfterThePressedCopyReplacesIt)
{
    CorvanaControls::SetKeypadNavigation(true);
    const QPixmap pressed = Solid(QSize(8, 8), Qt::red);
    const QPixmap focused = Solid(QSize(8, 8), Qt::green);
    CvnPushButton button;
    button.setPressed(pressed);
    EXPECT_EQ(button.focused().cacheKey(), pressed.cacheKey());
    button.setFocused(focused);
    EXPECT_EQ(button.focused().cacheKey(), focused.cacheKey());
    button.setPressed(Solid(QSize(8, 8), Qt::blue));
    EXPECT_EQ(button.focused().cacheKey(), focused.cacheKey()) << "no longer null: kept";
}

}  // namespace
