#include "DashboardLinks.h"

namespace {

IDashboardLinks* g_links = nullptr;

}  // namespace

namespace DashboardLinks {

void Set(IDashboardLinks* links)
{
    g_links = links;
}

IDashboardLinks* Get()
{
    return g_links;
}

}  // namespace DashboardLinks
