#include "CRecordIdentity.h"

#include "CLayerShared.h"
#include "CLayerCache.h"
#include "CTextRecordDecoder.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<IRecordNameServices*> g_names{nullptr};

constexpr uint8_t kFlagPresent = 0x02;
constexpr uint8_t kLabelFlag = 0x40;

// Steps 1 and 2 of a name: a labelled record's empty name, a text record's text. -1 when
// neither applies.
int OwnName(const CRecordDecoder* d, char* text, size_t size, bool expand)
{
    if ((d->attributes.mask & kFlagPresent) && (d->attributes.flags & kLabelFlag)) {
        if (size == 0) {
            return 0;
        }
        text[0] = '\0';
        return 1;
    }
    if (d->kind == CTextRecordDecoder::kKind) {
        const auto* t = static_cast<const CTextRecordDecoder*>(d);
        if (t->text != nullptr) {
            if (size == 0) {
                return 0;
            }
            const size_t n = std::min(std::strlen(t->text), size - 1);
            std::memcpy(text, t->text, n);
            text[n] = '\0';
            IRecordNameServices* names = g_names.load(std::memory_order_acquire);
            if (expand && names != nullptr) {
                names->Expand(text, size);
            }
            return 1;
        }
    }
    return -1;
}

}  // namespace

void EngSetRecordNameServices(IRecordNameServices* services)
{
    g_names.store(services, std::memory_order_release);
}

IRecordNameServices* EngGetRecordNameServices()
{
    return g_names.load(std::memory_order_acquire);
}

int32_t CRecordIdentity::GetTypeInfo(const CRecordDecoder* d, int* hasId, int* plain, int32_t* external)
{
    int32_t id = -1;
    if (d != nullptr && (d->kind == 11 || d->kind == 16)) {
        id = static_cast<const CPointRecordDecoder*>(d)->identifier;
    } else if (d != nullptr && (d->kind == 12 || d->kind == 13)) {
        id = static_cast<const CShapeRecordDecoder*>(d)->identifier;
    }
    const bool known = d != nullptr && d->kind >= 11 && d->kind <= 16 && d->kind != 14 && d->kind != 15;
    if (hasId != nullptr) {
        *hasId = known ? 1 : 0;
    }
    const auto word = static_cast<uint32_t>(id);
    const bool reference = word >= kReferenceFirst && word <= kReferenceLast;
    if (plain != nullptr) {
        *plain = reference ? 0 : 1;
    }
    if (external != nullptr) {
        *external = reference ? static_cast<int32_t>((word & 0x00FFFFFFu) + 1) : id;
    }
    return reference ? id + 1 : id;
}

int CRecordIdentity::GetName(const CRecordDecoder* d, void* recordReader, char* text, size_t size, bool expand,
                             bool noDatabase)
{
    if (d == nullptr || text == nullptr) {
        return 0;
    }
    const int own = OwnName(d, text, size, expand);
    if (own >= 0) {
        return own;
    }
    IRecordNameServices* names = g_names.load(std::memory_order_acquire);
    if (noDatabase || recordReader == nullptr || names == nullptr || size == 0) {
        return 0;
    }
    int plain = 1;
    int32_t external = -1;
    const int32_t id = GetTypeInfo(d, nullptr, &plain, &external);
    if (id == -1) {
        return 0;
    }
    return names->ReadName(recordReader, plain ? id : external, !plain, expand, text, size);
}

int CRecordIdentity::ReadRecord(CLayerData* layerData, uint32_t layer, uint32_t cell, uint32_t record, char* text,
                                size_t size)
{
    CLayerCache* cache = CLayerCache::Instance();
    const CLayerShared* shared = cache != nullptr ? cache->Layer(layer) : nullptr;
    if (shared == nullptr || text == nullptr) {
        return 0;
    }
    CTextRecordDecoder* d = CTextRecordDecoder::Create();
    if (d == nullptr) {
        return 0;
    }
    d->owner = layerData;
    CRecordDecoder::Load(
        d, CFeaturePos{static_cast<uint16_t>(shared->mapIndex), static_cast<uint16_t>(shared->cellNumber), cell, record},
        nullptr);
    const int own = d->failed ? -1 : OwnName(d, text, size, false);
    CRecordDecoder::Destroy(d);
    return own > 0 ? 1 : 0;
}
