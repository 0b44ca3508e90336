#include "CObjectLayerWalker.h"

#include "CFeatureCursor.h"
#include "CFeatureRecords.h"
#include "CLayerState.h"
#include "CTextRecord.h"
#include "EngSettings.h"
#include "ILayerStateSources.h"
#include "SessionPlane.h"

#include <cstdlib>
#include <cstring>
#include <new>

CObjectLayerWalker::CObjectLayerWalker(IObjectWalkerSession* session) : m_session(session)
{
    if (m_session == nullptr) {
        return;
    }
    const LayerStateMapData* data = m_session->MapData();
    if (data != nullptr && data->maps != nullptr && data->slots != nullptr) {
        for (uint16_t m = 0; m < data->mapCount; ++m) {
            const LayerMapRecord& map = data->maps[m];
            if (map.mapType != LayerMapRecord::kObjectMap) {
                continue;
            }
            for (uint32_t s = map.firstSlot; s < uint32_t{map.firstSlot} + map.slotCount && s < data->slotCount; ++s) {
                if (data->slots[s].kind == 11) {
                    m_pointLayers.push_back(static_cast<uint16_t>(s));
                } else if (data->slots[s].kind == 12) {
                    m_objectLayers.push_back(static_cast<uint16_t>(s));
                }
            }
        }
    }
    const CLayerState* state = m_session->LayerState();
    for (uint16_t slot : m_objectLayers) {
        m_savedFlags.push_back(state != nullptr && state->visible != nullptr && slot < state->slotCount
                                   ? state->visible[slot]
                                   : 0);
    }
    m_cursor = m_session->CreateFeatureCursor();
    m_itemRef = new (std::nothrow) CLayerItemRef(m_session->Context());
}

CObjectLayerWalker::~CObjectLayerWalker()
{
    DropIterator();
    delete m_cursor;
    delete m_itemRef;
}

uint8_t CObjectLayerWalker::SlotKind(uint16_t slot) const
{
    const LayerStateMapData* data = m_session != nullptr ? m_session->MapData() : nullptr;
    return data != nullptr && data->slots != nullptr && slot < data->slotCount ? data->slots[slot].kind : 0;
}

int CObjectLayerWalker::SetObjectMode(int32_t flag)
{
    CLayerState* state = m_session != nullptr ? m_session->LayerState() : nullptr;
    if (state == nullptr || state->visible == nullptr) {
        return 0;
    }
    for (size_t i = 0; i < m_objectLayers.size(); ++i) {
        const uint16_t slot = m_objectLayers[i];
        if (slot >= state->slotCount) {
            continue;
        }
        // Switching on twice must not save the cleared flags over the real ones.
        if (flag != 0 && m_objectMode == 0) {
            m_savedFlags[i] = state->visible[slot];
            state->visible[slot] = 0;
        } else if (flag == 0 && m_objectMode != 0) {
            state->visible[slot] = m_savedFlags[i];
        }
    }
    m_objectMode = flag;
    return 1;
}

bool CObjectLayerWalker::IsObjectVisible(uint16_t slot) const
{
    const LayerStateMapData* data = m_session != nullptr ? m_session->MapData() : nullptr;
    // Without the map data's scale ranges no object is known to be in range.
    if (data == nullptr || data->visibility == nullptr || SlotKind(slot) != 12 || m_objectMode == 0) {
        return false;
    }
    uint8_t row = 0;
    EngGetSetting(kEngSettingDetailIndex, &row);
    const CScaleList* list = data->visibility != nullptr ? data->visibility[slot] : nullptr;
    return ScaleListContains(list, m_session->CurrentScale(), row);
}

int CObjectLayerWalker::GetDetailLevel(uint16_t slot) const
{
    if (m_session == nullptr || SlotKind(slot) != 12 || m_objectMode == 0) {
        return kNoDetail;
    }
    uint8_t row = 0;
    EngGetSetting(kEngSettingDetailIndex, &row);
    const double scale = m_session->CurrentScale();
    for (int level = 0; level < kNoDetail; ++level) {
        const CScaleList* list = m_session->DetailScales(slot, level);
        if (list != nullptr && ScaleListContains(list, scale, row)) {
            return level;
        }
    }
    return kNoDetail;
}

void CObjectLayerWalker::DropIterator()
{
    if (m_iterator != nullptr) {
        m_iterator->Reset();
        m_iterator = nullptr;
    }
}

bool CObjectLayerWalker::FindNextLayer()
{
    if (m_session == nullptr || m_itemRef == nullptr) {
        return false;
    }
    DropIterator();
    const std::vector<uint16_t>& list = m_mode == 0 ? m_objectLayers : m_pointLayers;
    const CLayerState* state = m_session->LayerState();
    for (size_t i = static_cast<size_t>(m_current + 1); i < list.size(); ++i) {
        const uint16_t slot = list[i];
        if (m_mode == 0) {
            if (!IsObjectVisible(slot)) {
                continue;
            }
        } else if (state == nullptr || state->visible == nullptr || slot >= state->slotCount ||
                   state->visible[slot] != 1) {
            continue;
        }
        if (m_itemRef->Select(slot) != 1) {
            continue;
        }
        CCursorFeatureIterator* iterator = m_itemRef->GetCursorIterator();
        if (iterator == nullptr) {
            continue;
        }
        if (iterator->StartBox(m_box, 3, nullptr) == 1 && iterator->HasCurrent()) {
            m_iterator = iterator;
            m_current = static_cast<int32_t>(i);
            return true;
        }
        iterator->Reset();
    }
    m_current = static_cast<int32_t>(list.size());
    return false;
}

int CObjectLayerWalker::Begin(const CGeoBox& box)
{
    if (m_session == nullptr || m_running != 0 || (m_mode == 0 && m_objectMode == 0)) {
        return 0;
    }
    m_session->SetGeoBoundsAll();
    m_box = box;
    m_current = -1;
    if (!FindNextLayer()) {
        m_current = -1;
        m_box = CGeoBox{0, 0, 0, 0};
        return 1;
    }
    if (m_cursor != nullptr) {
        m_cursor->Invalidate();
    }
    m_running = 1;
    return 1;
}

int CObjectLayerWalker::BeginScreenRect(const IntRect& rect)
{
    CGeoBox box{};
    if (m_session == nullptr || m_session->ScreenRectToBox(rect, &box) != 1) {
        return 0;
    }
    // The session's plane has the latitudes negated; the layers keep them.
    return Begin(FlipLatitudes(box));
}

bool CObjectLayerWalker::Fill(CObjectRecord* out)
{
    *out = CObjectRecord{};
    const CFeatureAttrRecord* attribute = m_cursor->GetAttributeRecord();
    if (attribute == nullptr) {
        return false;
    }
    const CFeatureExtRecord* ext = m_cursor->GetExtRecord();
    if (ext != nullptr && ext->RawCount() == 4) {
        uint32_t number = 0;
        std::memcpy(&number, ext->RawBytes(), 4);
        out->objectNumber = static_cast<int32_t>(number);
    } else {
        CTextRecord* text = m_cursor->GetTextRecord();
        if (text == nullptr || text->GetPartCount() != 1) {
            return false;
        }
        const char* part = text->GetPart(0);
        out->objectNumber = part != nullptr ? static_cast<int32_t>(std::strtol(part, nullptr, 10)) : 0;
    }
    out->mapIndex = static_cast<int16_t>(attribute->Position().mapIndex);
    out->layerSlot = static_cast<int16_t>(attribute->LayerIndex());
    CFeatureGeometry* geometry = m_cursor->GetGeometry();
    CFeatureReader* reader = geometry != nullptr ? geometry->Reader() : nullptr;
    if (reader == nullptr) {
        return false;
    }
    GeoPoint centre{360.0, 360.0};
    reader->GetCenter(&centre);
    out->longitude = centre.x;
    out->latitude = centre.y;
    return true;
}

int CObjectLayerWalker::Next(CObjectRecord* out)
{
    if (m_session == nullptr || m_running == 0 || m_itemRef == nullptr || m_cursor == nullptr || out == nullptr) {
        return 0;
    }
    while (m_iterator != nullptr) {
        while (m_iterator->Next(*m_cursor) != 0) {
            if (Fill(out)) {
                return 1;
            }
        }
        if (!FindNextLayer()) {
            return 0;
        }
    }
    return 0;
}

int CObjectLayerWalker::Stop()
{
    if (m_session == nullptr) {
        return 0;
    }
    if (m_running != 0) {
        DropIterator();
        if (m_cursor != nullptr) {
            m_cursor->Invalidate();
        }
    }
    m_current = -1;
    m_running = 0;
    m_box = CGeoBox{0, 0, 0, 0};
    return 1;
}

int CObjectLayerWalker::ResetIterator()
{
    if (m_session == nullptr) {
        return 0;
    }
    DropIterator();
    return 1;
}
