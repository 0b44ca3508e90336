#include "ApplicationLinks.h"

namespace {
// Set at start-up and read on the interface thread.
IShellManagerLink* g_shellManager = nullptr;
IMediaPopupNotice* g_mediaPopups = nullptr;
}  // namespace

void SetShellManagerLink(IShellManagerLink* link)
{
    g_shellManager = link;
}

IShellManagerLink* GetShellManagerLink()
{
    return g_shellManager;
}

void SetMediaPopupNotice(IMediaPopupNotice* notice)
{
    g_mediaPopups = notice;
}

IMediaPopupNotice* GetMediaPopupNotice()
{
    return g_mediaPopups;
}
