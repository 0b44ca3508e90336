// The coordinate settings flow over the pages the program installs: Settings → Navigation shows
// the navigation page, choosing "User" as a system or a datum opens the editor of that side, and
// the back buttons return to the navigation page and out of the flow.
#include "CoordSettingsFlowMngr.h"
#include "CoordSettingsPages.h"
#include "NavigationGridFixture.h"
#include "SettingsNavigationScreen.h"
#include "SettingsUserDatumScreen.h"
#include "SettingsUserGridScreen.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

namespace cvnSettingsScreensTesting {
namespace {

class CoordSettingsPagesTest : public NavigationGridTest {
protected:
    void SetUp() override
    {
        NavigationGridTest::SetUp();
        if (HasFatalFailure())
            return;
        SettleCommon();
        InstallCoordSettingsPages();
        flow_ = new CoordSettingsFlowMngr(frame_);
        flow_->setGeometry(frame_->rect());
        flow_->show();
        flow_->Start();
        RunEvents();
    }
    void TearDown() override
    {
        delete flow_.data();
        RunEvents();
        RemoveCoordSettingsPages();
        NavigationGridTest::TearDown();
    }
    static void Tap(QWidget* page, const char* button)
    {
        auto* widget = page != nullptr ? page->findChild<QAbstractButton*>(QLatin1String(button)) : nullptr;
        ASSERT_NE(widget, nullptr) << button;
        ASSERT_TRUE(widget->isVisible()) << button;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        RunEvents();
    }

    QPointer<CoordSettingsFlowMngr> flow_;
};

TEST_F(CoordSettingsPagesTest, NavigationOpensTheUserGridAndDatumEditorsOfEachSide)
{
    auto* navigation = qobject_cast<SettingsNavigationScreen*>(flow_->NavigationPage());
    ASSERT_NE(navigation, nullptr) << "Start builds the navigation page";
    EXPECT_TRUE(navigation->isVisible());
    SaveScreen(*flow_, QStringLiteral("CoordSettingsFlow_navigation"));

    struct Case {
        const char* combo;
        const char* choice;
        bool grid;
        bool primary;
    };
    const Case cases[] = {
        {"comboPrimCoordSys", "User", true, true},
        {"comboSecCoordSys", "User", true, false},
        {"comboPrimMapDatum", "USER ", false, true},
        {"comboSecMapDatum", "USER ", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        ASSERT_NO_FATAL_FAILURE(Choose(navigation, c.combo, QString::fromLatin1(c.choice)));
        SettleCommon();
        EXPECT_FALSE(navigation->isVisible());
        QWidget* editor = c.grid ? flow_->UserGridPage() : flow_->UserDatumPage();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isVisible());
        if (c.grid) {
            auto* grid = qobject_cast<SettingsUserGridScreen*>(editor);
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->Settings(), c.primary ? GetPrimaryUserGridSettings() : GetSecondaryUserGridSettings());
        } else {
            auto* datum = qobject_cast<SettingsUserDatumScreen*>(editor);
            ASSERT_NE(datum, nullptr);
            EXPECT_EQ(datum->Settings(), c.primary ? GetPrimaryUserDatumSettings() : GetSecondaryUserDatumSettings());
        }
        SaveScreen(*flow_, QStringLiteral("CoordSettingsFlow_") + QLatin1String(c.combo));
        ASSERT_NO_FATAL_FAILURE(Tap(editor, "btnBack"));
        EXPECT_FALSE(editor->isVisible());
        EXPECT_TRUE(navigation->isVisible());
    }

    QSignalSpy back(flow_.data(), SIGNAL(backFromNavSettings()));
    ASSERT_NO_FATAL_FAILURE(Tap(navigation, "btnBack"));
    EXPECT_EQ(back.count(), 1);
}

}  // namespace
}  // namespace cvnSettingsScreensTesting
