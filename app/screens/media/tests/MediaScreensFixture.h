// What the media screens' tests share: tapping and reading a screen's widgets, the rows of the
// open options menu, the boxes a person saw, and the lines the fake media program logs.
#pragma once

#include "ContextMenuItem.h"
#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnTextBox.h"
#include "MessageBoxFlow.h"
#include "OpenPopups.h"
#include "SMessageBoxData.h"
#include "TescaContextMenu.h"
#include "UIFlowMngr.h"
#include "cvnContextMenuRows.h"

#include <QAbstractButton>
#include <QPointer>
#include <QCoreApplication>
#include <QWidget>
#include <QtTest/QTest>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace mediaTesting {

// A click on the named button, which must be there and shown (and enabled, where asked).
inline void TapButton(QWidget* root, const char* name, bool mustBeEnabled = false)
{
    auto* button = root->findChild<QAbstractButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible()) << name;
    if (mustBeEnabled) {
        ASSERT_TRUE(button->isEnabled()) << name;
    }
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCoreApplication::processEvents();
}
inline bool IsShown(QWidget* root, const char* name)
{
    auto* widget = root->findChild<QWidget*>(QLatin1String(name));
    return widget != nullptr && widget->isVisible();
}
inline QString TextOf(QWidget* root, const char* name)
{
    auto* box = root->findChild<CvnTextBox*>(QLatin1String(name));
    return box != nullptr ? box->content() : QStringLiteral("<none>");
}

// The screen shown and kept for the tear down; its layout must have loaded.
template <typename Screen>
Screen* ShowScreen(std::vector<QPointer<QWidget>>& kept, Screen* screen)
{
    kept.emplace_back(screen);
    screen->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->IsLayoutLoaded());
    return screen;
}

// One row of the open options menu: its text and where it leads.
struct MenuEntry {
    std::string text;
    std::string to;  // "flow" or "screen"
    std::string slot;
    int id;
    bool operator==(const MenuEntry&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const MenuEntry& e)
{
    return out << e.text << " -> " << e.to << " " << e.slot << " " << e.id;
}

inline std::vector<MenuEntry> MenuEntries(const QObject* flow, const QObject* screen)
{
    std::vector<MenuEntry> entries;
    auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
    if (menu == nullptr || menu->List() == nullptr)
        return {{"no menu", "", "", 0}};
    CvnList* list = menu->List();
    for (int row = 0; row < list->count(); ++row) {
        auto* item = qobject_cast<ContextMenuItem*>(list->itemWidget(list->item(row)));
        if (item == nullptr)
            continue;
        auto* text = item->findChild<CvnTextBox*>(QStringLiteral("txtMenu"));
        const std::string to = item->Receiver() == flow ? "flow" : item->Receiver() == screen ? "screen" : "?";
        entries.push_back({text != nullptr ? text->content().toStdString() : "?", to,
                           item->Slot() != nullptr ? item->Slot() : "", item->Id()});
    }
    return entries;
}

// A tap on the open menu's row; the caller runs what follows.
inline void TapMenuRow(const char* text)
{
    ContextMenuItem* item = cvnUICoreTesting::MenuItem(QString::fromUtf8(text));
    ASSERT_NE(item, nullptr) << text;
    auto* button = item->findChild<CvnListButton*>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// The answered boxes as "title: text".
template <typename AskedList>
std::vector<std::string> AskedTexts(const AskedList& asked)
{
    std::vector<std::string> texts;
    for (const auto& a : asked)
        texts.push_back(a.title.toStdString() + ": " + a.text.toStdString());
    return texts;
}

inline MessageBoxFlow* Boxes()
{
    return qobject_cast<MessageBoxFlow*>(FindFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("MessageBoxFlow")));
}
// The boxes that need no answer, as "title: text (buttons, timeout)".
inline std::vector<std::string> QueuedBoxes()
{
    int count = 0;
    MessageBoxFlow* boxes = Boxes();
    if (boxes != nullptr)
        boxes->GetMBCount(&count);
    if (count == 0)
        return {};
    SMessageBoxData data;
    boxes->QueryInterface(data);
    return {data.title.toStdString() + ": " + data.text.toStdString() + " (" + std::to_string(data.buttons) + ", " +
            std::to_string(data.timeoutMs) + ")"};
}

// How often the line stands in a fake program's log file.
inline size_t CountLogLines(const std::string& logFile, const std::string& line)
{
    std::ifstream in(logFile);
    size_t count = 0;
    for (std::string l; std::getline(in, l);)
        count += l == line ? 1 : 0;
    return count;
}

// The line the fake logs for copy data of UTF-16 text with its terminating zero.
inline std::string CopyLine(uint32_t id, const std::string& text)
{
    return "copy " + std::to_string(id) + " " + std::to_string((text.size() + 1) * 2) + " 1 " + text;
}

}  // namespace mediaTesting
