// What only the quick-information bars do: their buttons are wired after every build of the
// layout, so that a bar whose layout is built again answers from its new buttons, once each,
// however often the wiring ran; and it keeps its place and what it reads from the layout.
#include "MapPopUpKinds.h"
#include "MapPopUpTestSupport.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace mappopuptest;

class MapQuickInfoBarsTest : public MapPopUpTest {};

TEST_F(MapQuickInfoBarsTest, ABuiltAgainBarAnswersFromItsNewButtonsOnce)
{
    for (const PopUpKind& kind : PopUpKinds()) {
        if (kind.bubble)
            continue;
        SCOPED_TRACE(kind.className);
        ASSERT_EQ(kind.buttons.size(), 1u);
        const PopUpButton& button = kind.buttons.front();
        std::unique_ptr<BaseMapPopUp> bar(kind.make(control_));
        ScriptedQuickInfo info(&view_);
        bar->SetQuickInfo(&info);
        bar->show();
        QPointer<QWidget> old = Find<QWidget>(bar.get(), button.name);
        ASSERT_FALSE(old.isNull());

        bar->UnloadLayout();
        bar->LoadLayout();
        // The wiring ran once more over the same widgets: still one connection each.
        bar->OnLayoutLoaded();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(old.isNull());
        bar->SetQuickInfo(&info);
        EXPECT_EQ(bar->geometry(), QRect(0, 20, 240, 76));
        EXPECT_EQ(Content(bar.get(), "txtDistance"), info.distance);

        auto* fresh = Find<QWidget>(bar.get(), button.name);
        ASSERT_NE(fresh, nullptr);
        EXPECT_FALSE(fresh->isHidden());
        QSignalSpy spy(bar.get(), button.signal);
        QTest::mouseClick(fresh, Qt::LeftButton);
        EXPECT_EQ(spy.count(), 1);

        // The new Details button is raised above the values again.
        if (std::string(button.name) == "btnDetails") {
            const auto* values = Find<QWidget>(bar.get(), "layoutWidget");
            ASSERT_NE(values, nullptr);
            const QPoint point = values->mapTo(bar.get(), values->rect().center());
            EXPECT_EQ(bar->childAt(point), fresh);
        }
    }
}

}  // namespace
