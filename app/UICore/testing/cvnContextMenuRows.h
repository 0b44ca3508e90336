// The open context menu as a test reads it: its rows as (text, slot), each entry expected to
// call the given receiver, and the entry with a text.
#pragma once

#include "ContextMenuItem.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "OpenPopups.h"
#include "TescaContextMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cvnUICoreTesting {

using MenuRow = std::pair<std::string, std::string>;  // text, slot
using MenuRowList = std::vector<MenuRow>;

// {"no menu", ""} when no context menu is open.
inline MenuRowList MenuRows(QObject* expectedReceiver)
{
    MenuRowList rows;
    auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
    if (menu == nullptr || menu->List() == nullptr)
        return {{"no menu", ""}};
    CvnList* list = menu->List();
    for (int row = 0; row < list->count(); ++row) {
        auto* item = qobject_cast<ContextMenuItem*>(list->itemWidget(list->item(row)));
        if (item == nullptr)
            continue;
        auto* text = item->findChild<CvnTextBox*>(QStringLiteral("txtMenu"));
        rows.emplace_back(text != nullptr ? text->content().toStdString() : "?", item->Slot() ? item->Slot() : "");
        EXPECT_EQ(item->Receiver(), expectedReceiver) << rows.back().first;
    }
    return rows;
}

// The open menu's entry with the text; null when there is none.
inline ContextMenuItem* MenuItem(const QString& text)
{
    auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
    CvnList* list = menu != nullptr ? menu->List() : nullptr;
    for (int row = 0; list != nullptr && row < list->count(); ++row) {
        auto* item = qobject_cast<ContextMenuItem*>(list->itemWidget(list->item(row)));
        auto* box = item != nullptr ? item->findChild<CvnTextBox*>(QStringLiteral("txtMenu")) : nullptr;
        if (box != nullptr && box->content() == text)
            return item;
    }
    return nullptr;
}

}  // namespace cvnUICoreTesting
