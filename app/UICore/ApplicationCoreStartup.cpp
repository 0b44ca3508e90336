#include "ApplicationCoreStartup.h"

#include "ProductConfig.h"
#include "TescaWindowMessages.h"

void StartApplicationCore()
{
    ProductConfig::GetModelKind();
    WindowMessages();
}
