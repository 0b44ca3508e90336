#include "AttributeBlob.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

namespace {

int64_t Padded(int32_t n) { return (static_cast<int64_t>(n) + 3) & ~int64_t{3}; }

int32_t ReadWord(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

void AttributeBlob::Init() {
    kind = 0;
    data = nullptr;
    length = 0;
}

void AttributeBlob::Free() {
    delete[] data;
    data = nullptr;
    length = 0;
    kind = 0;
}

uint8_t* AttributeBlob::Assign(int32_t newKind, const void* source, int32_t newLength) {
    if (source == data && newLength == length) {
        kind = newKind;
        return data;
    }
    if (newLength != length) {
        if (newLength <= 0) {
            delete[] data;
            data = nullptr;
            length = 0;
            kind = newKind;
            return nullptr;
        }
        // The new buffer is filled before the old one goes: the source may lie inside it.
        auto* fresh = new (std::nothrow) uint8_t[static_cast<size_t>(newLength)];
        if (fresh && source) {
            size_t n = static_cast<size_t>(newLength);
            auto* from = static_cast<const uint8_t*>(source);
            if (data && from >= data && from < data + length)  // never read past the old buffer
                n = std::min(n, static_cast<size_t>(data + length - from));
            std::memcpy(fresh, from, n);
        }
        delete[] data;
        data = fresh;
        length = fresh ? newLength : 0;
        kind = newKind;
        return data;
    }
    if (newLength > 0 && source && source != data) {
        size_t n = static_cast<size_t>(newLength);
        auto* from = static_cast<const uint8_t*>(source);
        if (from > data && from < data + length) n = static_cast<size_t>(data + length - from);
        std::memmove(data, from, n);
    }
    kind = newKind;
    return data;
}

uint8_t* AttributeBlob::CopyFrom(const AttributeBlob& other) {
    if (&other == this) return data;
    return Assign(other.kind, other.data, other.data ? other.length : 0);
}

uint8_t* AttributeBlob::BuildMultiPart(int32_t count, const int32_t* kinds, const int32_t* lengths,
                                       const void* const* datas) {
    Free();
    if (count <= 0 || !kinds || !lengths || !datas) return nullptr;
    auto taken = [&](int32_t i) { return kinds[i] > kMultiPart && lengths[i] > 0 && datas[i]; };
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        if (taken(i)) total += Padded(lengths[i]) + 8;
    if (total == 0 || total > std::numeric_limits<int32_t>::max()) return nullptr;
    if (!Assign(kMultiPart, nullptr, static_cast<int32_t>(total))) return nullptr;
    uint8_t* at = data;
    for (int32_t i = 0; i < count; ++i) {
        if (!taken(i)) continue;
        std::memcpy(at, &kinds[i], 4);
        std::memcpy(at + 4, &lengths[i], 4);
        std::memcpy(at + 8, datas[i], static_cast<size_t>(lengths[i]));
        // The padding is part of the blob that readers compare and copy: never left unset.
        std::memset(at + 8 + lengths[i], 0, static_cast<size_t>(Padded(lengths[i]) - lengths[i]));
        at += 8 + Padded(lengths[i]);
    }
    return data;
}

const uint8_t* AttributeBlob::Find(int32_t wanted, int32_t* outLength) const {
    if (outLength) *outLength = 0;
    if (!data || wanted == 0) return nullptr;
    if (wanted == kind) {
        if (outLength) *outLength = length;
        return data;
    }
    if (kind != kMultiPart || wanted <= kMultiPart) return nullptr;
    int64_t at = 0;
    while (length - at >= 8) {
        const int32_t partKind = ReadWord(data + at);
        const int32_t partLength = ReadWord(data + at + 4);
        // A part running past the end (or of a negative length) ends the walk; one of no
        // length is no answer, the walk goes on behind its head.
        if (partLength < 0 || partLength > length - at - 8) break;
        if (partKind == wanted && partLength > 0) {
            if (outLength) *outLength = partLength;
            return data + at + 8;
        }
        at += 8 + Padded(partLength);
    }
    return nullptr;
}
