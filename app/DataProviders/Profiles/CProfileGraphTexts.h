// The labels of an elevation graph: elevations at the edges, the distance under the graph and
// the cursor's distance and elevation, read from the profile's columns.
#pragma once

#include "IGraphViewData.h"

class IVerticalProfile;

class CProfileGraphTexts : public IGraphViewData {
public:
    explicit CProfileGraphTexts(IVerticalProfile& profile) : m_profile(profile) {}

    QString GetStartText(int column) override;
    QString GetEndText(int column) override;
    QString GetRangeText(int first, int last) override;
    // first: the distance, second: the elevation; both left as they are outside the columns.
    void GetCursorTexts(int column, int y, QString& first, QString& second) override;

private:
    QString ElevationText(int column);

    IVerticalProfile& m_profile;
};
