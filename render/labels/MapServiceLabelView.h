// The label layout's view of a map service view: its transform, and the names of its feature
// access decoded with their layer's code page.
#pragma once

#include "MapLabelLayout.h"

class CFeatureAccess;
class CViewTransform;

class MapServiceLabelView final : public LabelMapView {
public:
    // Neither is owned; both are parts of one map view and outlive this.
    MapServiceLabelView(const CViewTransform& transform, CFeatureAccess& features)
        : m_transform(transform), m_features(features)
    {
    }

    void GeoToView(double x, double y, int32_t* sx, int32_t* sy) const override;
    bool GetFieldText(int32_t id, uint16_t layer, char* out, size_t size) override;
    void DecodeString(uint16_t layer, const char* text, char16_t* out, size_t outSize) override;

private:
    const CViewTransform& m_transform;
    CFeatureAccess& m_features;
};
