#include "MapDrawItem.h"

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
    styles = SymbolVariants{};
    label = nullptr;
}

void OverlayPartB::ClearOwn() {
    mapPoint[0] = mapPoint[1] = 0;
    point[0] = point[1] = 0.0;
    heading = 0;
    shape = nullptr;
    shapeCount = 0;
    colour = 0;
    fill = 0;
    lineWidth = 0;
}

void OverlayPartC::ClearOwn() {
    points = nullptr;
    count = 0;
    styles = SymbolVariants{};
    label = nullptr;
}

void OverlayPartD::ClearOwn() {
    points = nullptr;
    count = 0;
    styles = SymbolVariants{};
    edgeFlags = nullptr;
}

int32_t MapDrawItem::GetBox(double*) const { return 0; }

int32_t MapDrawItem::GetReferenceBox(double*) const { return 0; }
