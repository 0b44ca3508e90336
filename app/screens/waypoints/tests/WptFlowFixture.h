// The steps the waypoint, route and track flow tests take over the main frame: the model kind
// and the user store, settling the event loop, buttons and list rows pressed as a person presses
// them, and the open context menu read and tapped by its texts.
#pragma once

#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "TescaContextMenu.h"
#include "UiHelpers.h"
#include "cvnCommonPopupFixture.h"
#include "cvnContextMenuRows.h"
#include "cvnTestUserStore.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace wptflowtest {

class WptFlowFixture : public cvnCommonScreensTesting::MainFramePopupTest {
protected:
    static void SetModelKind(int kind)
    {
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::ResetForTest(kind);
        ProductConfig::GetModelKind();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        CorvanaControls::SetKeypadNavigation(false);
    }
    static void Settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // The selected model, the main frame and a user store opened in the host folder; the caller
    // checks HasFatalFailure() after.
    void SetUpFrameWithStore(std::unique_ptr<cvnScreensTesting::TestUserStore>& store)
    {
        SetModelKind(ProductConfig::kSelectedModelKind);
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        store = std::make_unique<cvnScreensTesting::TestUserStore>(Host(""));
        QString error;
        ASSERT_TRUE(store->Open(&error)) << error.toStdString();
    }
    static void Mouse(QWidget* widget, QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    // A finger on the list screen's row, at x into it and 26 down (90: the name, 199: the Go
    // button of the route and track rows).
    template <typename ListScreen>
    static void TapRow(ListScreen* screen, int row, int x = 90)
    {
        CvnVirtualList* list = screen->List();
        ASSERT_NE(list, nullptr);
        screen->grab();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QPoint at = rect.topLeft() + QPoint(x, 26);
        Mouse(list->viewport(), QEvent::MouseButtonPress, at);
        Mouse(list->viewport(), QEvent::MouseButtonRelease, at);
        Settle();
    }
    // The named button, which must be shown, clicked.
    static void Press(QWidget* root, const char* button)
    {
        auto* widget = root != nullptr ? root->findChild<QWidget*>(QLatin1String(button)) : nullptr;
        ASSERT_NE(widget, nullptr) << button;
        ASSERT_TRUE(widget->isVisible()) << button;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        Settle();
    }
    // The open menu's entry with the text, tapped.
    static void Choose(const char* text)
    {
        ContextMenuItem* item = cvnUICoreTesting::MenuItem(QString::fromUtf8(text));
        ASSERT_NE(item, nullptr) << text;
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
        Settle();
    }
    // The open menu's texts, top first.
    static std::vector<std::string> MenuTexts()
    {
        std::vector<std::string> texts;
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        CvnList* list = menu != nullptr ? menu->List() : nullptr;
        for (int row = 0; list != nullptr && row < list->count(); ++row) {
            auto* item = qobject_cast<ContextMenuItem*>(list->itemWidget(list->item(row)));
            auto* box = item != nullptr ? item->findChild<CvnTextBox*>(QStringLiteral("txtMenu")) : nullptr;
            texts.push_back(box != nullptr ? box->content().toStdString() : "?");
        }
        return texts;
    }
    static void CloseMenu()
    {
        delete OpenContextMenu();
        Settle();
    }
};

}  // namespace wptflowtest
