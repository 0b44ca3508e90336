// How the profile screens of tracks and routes move the graph's range marks from the keypad.
#pragma once

#include "cvnSimpleGraphView.h"

namespace ProfileMarkKeys {

// Moves the start or the end mark by step columns in the direction; a held key's repeats move
// it uncommitted, the release commits. Returns the next step: held keys go faster on every
// repeat, the final release starts over at 1.
inline int MoveMark(cvnSimpleGraphView* graph, bool start, int direction, bool autoRepeat, int step)
{
    const int from = start ? graph->getMarkStart() : graph->getMarkEnd();
    const int to = from + direction * step;
    if (start)
        graph->moveMarkStart(to, !autoRepeat);
    else
        graph->moveMarkEnd(to, !autoRepeat);
    return autoRepeat ? step + 1 : 1;
}

}  // namespace ProfileMarkKeys
