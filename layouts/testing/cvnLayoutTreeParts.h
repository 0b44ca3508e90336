// What the trees written out by hand are built from: the class names, the picture sets of an
// object (one image, normal and pressed, the normal with its _h and _f forms), the joining of
// groups of objects; a box layout's items by name, and the check of the keys that repeat.
#pragma once

#include "cvnLayoutTreeCheck.h"

#include <QAbstractButton>
#include <QLayout>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace cvnLayoutTesting {

inline constexpr const char* kIcon = "CvnIcon";
inline constexpr const char* kText = "CvnTextBox";
inline constexpr const char* kButton = "CvnPushButton";
inline constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;

inline Pictures Image(const char* path) { return {{"image", path}}; }
inline Pictures Pressable(const char* normal, const char* pressed) { return {{"normal", normal}, {"pressed", pressed}}; }
// The normal picture with its _h and _f forms.
inline Pictures Faces(const std::string& stem)
{
    static std::deque<std::string> kept;  // the paths outlive the trees; a deque never moves them
    kept.push_back(stem + ".mif");
    kept.push_back(stem + "_h.mif");
    kept.push_back(stem + "_f.mif");
    const std::size_t n = kept.size();
    return {{"normal", kept[n - 3].c_str()}, {"pressed", kept[n - 2].c_str()}, {"focused", kept[n - 1].c_str()}};
}

// The groups one after the other.
inline std::vector<Object> Join(std::initializer_list<std::vector<Object>> groups)
{
    std::vector<Object> joined;
    for (const auto& group : groups)
        joined.insert(joined.end(), group.begin(), group.end());
    return joined;
}

// The layout's items in order, a spacer as "(spacer)".
inline std::vector<std::string> Items(QLayout* layout)
{
    std::vector<std::string> items;
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        items.push_back(item->widget() ? item->widget()->objectName().toStdString() : "(spacer)");
    }
    return items;
}

// Only the cursor keys ("btnLeft", "btnRight") repeat, after 100 ms at the default interval;
// every other button of the target keeps the defaults.
inline void ExpectOnlyCursorKeysRepeat(QWidget* target)
{
    const QPushButton defaults;
    for (auto* button : target->findChildren<QAbstractButton*>()) {
        const std::string name = button->objectName().toStdString();
        const bool cursor = name == "btnLeft" || name == "btnRight";
        EXPECT_EQ(button->autoRepeat(), cursor) << name;
        EXPECT_EQ(button->autoRepeatDelay(), cursor ? 100 : defaults.autoRepeatDelay()) << name;
        EXPECT_EQ(button->autoRepeatInterval(), defaults.autoRepeatInterval()) << name;
    }
}

}  // namespace cvnLayoutTesting
