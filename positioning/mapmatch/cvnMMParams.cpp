#include "cvnMMParams.h"

void cvnMM_SetDefaults(cvnMMParams_t& p)
{
    p = cvnMMParams_t{
        50, 7, 2, 20, 8, 8, 50,           // node pool, turn detector
        45, 45,                           // look-ahead, reserved
        12, 8, 5,                         // shape counts
        {60, 20, 0, 0, 20},               // turning
        {48, 28, 0, 6, 18},               // alternate
        {48, 22, 0, 2, 22},               // straight
        60, 15, 60, 15, 2000, 1,          // accept, heading deviation, reserved, boost, min FOM, reserved
        100, 75, 75, 75, 75, 10,          // along-track correction
        1.3f, 13, 8, 10,                  // lead of the position
        85, 20, 30, 6, 3, 5, 50, 46,      // snapping
        45, 3,                            // pruning
        50, 100,                          // searches
        14, 20, 20, 5,                    // route preference
        0.2f, 1.1f, 1.5f, 1.2f, 1.2f,     // route factors
        {{0, 0, 0, 0}, {50, 75, 120, 15}, {12, 25, 5000, 45}, {30, 30, 2000, 15}, {40, 30, 2000, 15},
         {500, 30, 1000, 25}, {0, 0, 0, 0}},
    };
}
