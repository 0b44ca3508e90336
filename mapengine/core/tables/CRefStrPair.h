// Two engine strings kept together (a first and a second text), as the sign lists and the
// map configuration's text pairs hold them. Owns one share of each.
#pragma once

#include "CRefStr.h"

struct CRefStrPair {
    // Drops both shares, the second first; both texts are empty afterwards.
    void Release()
    {
        second.Release();
        first.Release();
    }

    CRefStr first;
    CRefStr second;
};
