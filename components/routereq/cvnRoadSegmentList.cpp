#include "cvnRoadSegmentList.h"

void cvnRoadSegmentList::Clear()
{
    delete[] segments;
    segments = nullptr;
    count = 0;
}
