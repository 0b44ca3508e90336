// A screen position before rounding to pixels.
#pragma once

struct ExactScreenPoint {
    double x;
    double y;
};
