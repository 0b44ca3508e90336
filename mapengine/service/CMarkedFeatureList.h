// The features a session marks (a selection, a picked object): drawn over the map and met
// first when the session walks the features under a point. Positions are copied in; the box
// record is the caller's eight words, kept as given.
#pragma once

#include "CRecordDecoder.h"

#include <cstdint>

class CMarkedFeatureList {
public:
    static constexpr int kBoxWords = 8;

    CMarkedFeatureList() = default;
    ~CMarkedFeatureList() { Clear(); }
    CMarkedFeatureList(const CMarkedFeatureList&) = delete;
    CMarkedFeatureList& operator=(const CMarkedFeatureList&) = delete;

    uint32_t Count() const { return m_count; }
    // Null beyond the list.
    const CFeaturePos* At(uint32_t index) const { return index < m_count ? &m_features[index] : nullptr; }
    bool Contains(const CFeaturePos& pos) const;
    // The list becomes a copy of count features; with none it is cleared. 0, the list
    // cleared, when memory runs out.
    int Set(const CFeaturePos* features, uint32_t count);
    // The count; the box record into out (may be null).
    uint32_t GetBox(int32_t out[kBoxWords]) const;
    // The box's first four words.
    void SetBox(const int32_t box[4]);
    // Features and box.
    void Clear();

private:
    void DropFeatures();

    CFeaturePos* m_features = nullptr;   // engine pool
    uint32_t m_count = 0;
    int32_t m_box[kBoxWords] = {};
};
