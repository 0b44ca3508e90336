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
    int32_t storeId = 0;  // the described object's id in the user geodata store, 0 for none
    QString secondText;
    ObjectIconRef icon;
    int32_t kind = 1;
    // What the point stands for, as a route's destination: 0 a waypoint and 1 a geocache (with
    // the store id), 2 a plain position.
    int32_t objectType = 2;
    uint32_t objectId = 0;
};
