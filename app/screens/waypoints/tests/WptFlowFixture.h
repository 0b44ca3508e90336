// The steps the waypoint flow tests take over the main frame: the model kind, settling the
// event loop, buttons pressed as a person presses them, and the open context menu read and
// tapped by its texts.
#pragma once

#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "TescaContextMenu.h"
#include "UiHelpers.h"
#include "cvnCommonPopupFixture.h"
#include "cvnContextMenuRows.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstddef>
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
