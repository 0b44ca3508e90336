// The settings drop-down, alike on every settings page that has one: the row of a CvnComboBox of
// 230 x 44 with its font, faces, arrow, popup rows, margin and event propagation, in the order
// they are applied. A geometry, where it has one, comes first.
#pragma once

#include "LayoutKestraRows.h"
#include "Qt4Values.h"

#include <QFont>
#include <QWidget>

namespace cvnLayoutKestra::settings {

// Bold through QWidget::setFont, without the text boxes' antialiasing.
inline void DropDownFont(QWidget* widget)
{
    QFont font;
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(rows::kQt4Bold));
    widget->setFont(font);
}

// Each of the setters that moves the arrow or the margin places the label again.
template <typename... Lead>
constexpr Row DropDown(const char* name, Where where, Lead... lead)
{
    using namespace rows;
    return Make(Kind::ComboBox, name, where, lead..., Apply(&DropDownFont), Declared(IntProperty("fontPixelSize", 14)),
        Declared(PixmapProperty("normal", ":/Buttons/b_ToggleButton.mif")),
        Declared(PixmapProperty("focused", ":/Buttons/b_ToggleButtons_f.mif")),
        Declared(PixmapProperty("pressed", ":/Buttons/b_ToggleButton_h.mif")),
        Declared(PixmapProperty("arrowNormal", ":/Icons/i_DropDown_Arrow.mif")),
        Declared(PixmapProperty("arrowPressed", ":/Icons/i_DropDown_Arrow_h.mif")),
        Declared(PointProperty("arrowOrigin", 180, 3)),
        Declared(PixmapProperty("itemNormal", ":/Buttons/b_DropDown_Item.mif")),
        Declared(PixmapProperty("itemFocused", ":/Buttons/b_DropDown_Item_f.mif")),
        Declared(PixmapProperty("itemPressed", ":/Buttons/b_DropDown_Item_h.mif")),
        Declared(IntProperty("textMargin", 16)), Declared(BoolProperty("eventPropagation", true)));
}

}  // namespace cvnLayoutKestra::settings
