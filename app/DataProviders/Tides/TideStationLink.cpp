#include "TideStationLink.h"

namespace {

ITideStationLink* g_link = nullptr;

}  // namespace

void SetTideStationLink(ITideStationLink* link)
{
    g_link = link;
}

ITideStationLink* GetTideStationLink()
{
    return g_link;
}
