#include "NavFieldsLinks.h"

namespace {
NavFieldsLinks::ProviderSource g_source = nullptr;
NavFieldsLinks::TitleBarProviderMaker g_maker = nullptr;
}  // namespace

namespace NavFieldsLinks {

void SetProviderSource(ProviderSource source)
{
    g_source = source;
}

INavFieldsProvider* AcquireProvider()
{
    return g_source != nullptr ? g_source() : nullptr;
}

void SetTitleBarProviderMaker(TitleBarProviderMaker maker)
{
    g_maker = maker;
}

ITescaTitleBarProvider* MakeTitleBarProvider(QObject* parent)
{
    return g_maker != nullptr ? g_maker(parent) : nullptr;
}

}  // namespace NavFieldsLinks
