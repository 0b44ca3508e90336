#include "MapServiceLabelView.h"

#include "CFeatureAccess.h"
#include "CViewTransform.h"
#include "bvCDbStringComparator.h"

void MapServiceLabelView::GeoToView(double x, double y, int32_t* sx, int32_t* sy) const
{
    const ScreenPoint p = m_transform.GeoToView({x, y});
    *sx = p.x;
    *sy = p.y;
}

bool MapServiceLabelView::GetFieldText(int32_t id, uint16_t layer, char* out, size_t size)
{
    return m_features.GetPlaceFieldText({static_cast<uint32_t>(id), layer, 0}, out, size, 0) != 0;
}

void MapServiceLabelView::DecodeString(uint16_t layer, const char* text, char16_t* out, size_t outSize)
{
    if (out == nullptr || outSize == 0)
        return;
    out[0] = 0;
    bvCDbStringComparator codec(nullptr);
    m_features.GetPlaceFieldCodec(codec, layer);
    codec.DecodeString(text, out, outSize, 0);
}
