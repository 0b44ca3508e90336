// The provider of a simple graph's texts: those along the chart's edges and beside the cursor.
// The application implements it (the barometer history is one).
#pragma once

#include <QString>

// The texts of a graph; asked while the view paints. An index is -1 when there are no points.
class IGraphViewData {
public:
    virtual ~IGraphViewData() = default;

    virtual QString GetStartText(int index) = 0;
    virtual QString GetEndText(int index) = 0;
    virtual QString GetRangeText(int first, int last) = 0;
    // y is the cursor point's y in control coordinates; second is shown above first.
    virtual void GetCursorTexts(int index, int y, QString& first, QString& second) = 0;
};
