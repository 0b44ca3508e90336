// A point's bubble and quick-information bar over their layouts, filled with the common fields
// as a map pop-up of a point is.
#pragma once

#include "BaseMapBubble.h"
#include "BaseQuickInfoBar.h"
#include "IMapQuickInfo.h"

#include <QString>
#include <QWidget>

namespace mapscreentest {

class PointBubble : public BaseMapBubble {
public:
    explicit PointBubble(QWidget* parent) : BaseMapBubble(parent)
    {
        SetLayoutName(QStringLiteral("PointOnMapPopUp"));
        LoadLayout();
        ReadOffset();
    }
    void SetQuickInfo(IMapQuickInfo* info) override
    {
        BaseMapBubble::SetQuickInfo(info);
        FillCommonFields();
    }
};

class PointBar : public BaseQuickInfoBar {
public:
    explicit PointBar(QWidget* parent) : BaseQuickInfoBar(parent)
    {
        SetLayoutName(QStringLiteral("QuickInfoBarPoint"));
        LoadLayout();
        ReadOffset();
    }
    void SetQuickInfo(IMapQuickInfo* info) override
    {
        BaseQuickInfoBar::SetQuickInfo(info);
        FillCommonFields();
    }
};

}  // namespace mapscreentest
