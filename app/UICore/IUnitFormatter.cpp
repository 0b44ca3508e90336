#include "IUnitFormatter.h"

namespace {

IUnitFormatter* g_formatter = nullptr;

}  // namespace

void SetUnitFormatter(IUnitFormatter* formatter)
{
    g_formatter = formatter;
}

IUnitFormatter* GetUnitFormatter()
{
    return g_formatter;
}
