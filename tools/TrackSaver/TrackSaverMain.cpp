// The track saver's program: no arguments, no window; its lines go to the debugging window.
#include "cvnTrackSaver.h"

#include "cvnDebugWindow.h"

int main()
{
    return TrackSaver::Convert([](std::u16string_view line) { SendToDebugWindow(line); });
}
