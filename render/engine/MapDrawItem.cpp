#include "MapDrawItem.h"

#include <cstring>

void OverlayPart::Reset(bool freeData) {
    if (freeData) {
        delete[] blob.data;
        blob.data = nullptr;
        blob.length = 0;
    }
    blob.kind = 0;
    id = 0;
    value = 0;
}

void OverlayPart::Clear(bool keepData) {
    if (keepData) Reset(keepData);
    ClearOwn();
}

void OverlayPartA::ClearOwn() {
    mapPoint[0] = mapPoint[1] = 0;
    point[0] = point[1] = 0.0;
    std::memset(extra, 0, sizeof extra);
}

void OverlayPartB::ClearOwn() {
    mapPoint[0] = mapPoint[1] = 0;
    std::memset(first, 0, sizeof first);
    std::memset(second, 0, sizeof second);
    word = 0;
}

void OverlayPartC::ClearOwn() {
    first[0] = first[1] = 0;
    second[0] = second[1] = 0;
}

void OverlayPartD::ClearOwn() {
    first[0] = first[1] = 0;
    second[0] = second[1] = second[2] = 0;
}

int32_t MapDrawItem::GetBox(double*) const { return 0; }

int32_t MapDrawItem::GetReferenceBox(double*) const { return 0; }
