// The record by which screens and providers pass a point to show or to navigate to.
#pragma once

#include "ObjectIconRef.h"

#include <QString>

#include <cstdint>

struct PointInfo {
    // The empty point: at 0/0/0, no texts, no object, no icon, kind 1.
    PointInfo() = default;

    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;
    QString name;
    int32_t value = 0;  // for the filler
    void* object = nullptr;
    QString secondText;
    ObjectIconRef icon;
    int32_t kind = 1;
};
