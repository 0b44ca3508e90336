#include "CTextRecordDecoder.h"

#include "EngMemory.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<IRecordDecoderKinds*> g_kinds{nullptr};

constexpr uint8_t kTrailingMark = 1;
constexpr uint8_t kNameIndexMark = 0;
constexpr char kPartSeparator = '\t';

uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

CTextRecordDecoder* AsText(CRecordDecoder* d)
{
    return static_cast<CTextRecordDecoder*>(d);
}

}  // namespace

void EngSetRecordDecoderKinds(IRecordDecoderKinds* kinds)
{
    g_kinds.store(kinds, std::memory_order_release);
}

IRecordDecoderKinds* EngGetRecordDecoderKinds()
{
    return g_kinds.load(std::memory_order_acquire);
}

CTextRecordDecoder* CTextRecordDecoder::Create()
{
    IRecordDecoderKinds* kinds = EngGetRecordDecoderKinds();
    if (kinds == nullptr) {
        return nullptr;
    }
    CTextRecordDecoder* d = NewPooledDecoder<CTextRecordDecoder>();
    if (d == nullptr) {
        return nullptr;
    }
    if (!kinds->Rewind(d, kLevels) || d->parse.count != kLevels || d->reset.count != 1 || d->destroy.count != 1) {
        // A point level of another shape cannot carry the text level.
        if (d->destroy.slots != nullptr) {
            Destroy(d);
        } else {
            d->~CTextRecordDecoder();
            EngPoolFreeKind(kPoolKindRecordDecoder, d);
        }
        return nullptr;
    }
    d->parse.slots[kLevels - 1] = &Parse;
    Push<ResetOp>(d, d->reset, &Release);
    Push<DestroyOp>(d, d->destroy, &Release);
    d->kind = kKind;
    d->text = nullptr;
    d->parts = nullptr;
    d->partCount = 0;
    d->typeBytes[0] = d->typeBytes[1] = 255;
    d->nameIndex = 0;
    d->trailingValue = 0;
    return d;
}

void CTextRecordDecoder::Release(CRecordDecoder* decoder)
{
    CTextRecordDecoder* d = AsText(decoder);
    EngPoolFree(d->text);
    EngPoolFree(d->parts);
    d->text = nullptr;
    d->parts = nullptr;
    d->partCount = 0;
}

const char* CTextRecordDecoder::Part(uint32_t i) const
{
    if (text == nullptr || i > partCount) {
        return nullptr;
    }
    return i == 0 ? text : parts[i - 1];
}

void CTextRecordDecoder::Parse(CRecordDecoder* decoder)
{
    CTextRecordDecoder* d = AsText(decoder);
    Release(d);
    d->nameIndex = 0;
    d->trailingValue = 0;
    d->parse.slots[1](d);

    const uint8_t* r = d->record;
    if (static_cast<uint32_t>(d->recordSize) < static_cast<uint32_t>(d->readOffset) + 4) {
        d->identifier = -1;
        d->typeBytes[0] = d->typeBytes[1] = 255;
        return;
    }
    d->typeBytes[0] = r[d->readOffset];
    d->typeBytes[1] = r[d->readOffset + 1];
    d->readOffset = static_cast<uint16_t>(d->readOffset + 2);

    if ((d->layerFlags[1] & kNoIdentifierFlag) == 0) {
        const uint8_t* q = r + d->readOffset;
        const uint32_t left = d->Remaining();
        if (left >= 4) {
            d->identifier = static_cast<int32_t>(U32(q));
            d->readOffset = static_cast<uint16_t>(d->readOffset + 4);
        } else if (left == 3) {
            d->identifier = static_cast<int32_t>(static_cast<uint32_t>(q[0]) << 24 | q[1] << 8 | q[2]);
            d->readOffset = static_cast<uint16_t>(d->readOffset + 3);
        } else {
            d->identifier = static_cast<int32_t>(static_cast<uint32_t>(q[0]) << 24 | q[1]);
            d->readOffset = static_cast<uint16_t>(d->readOffset + 2);
        }
    } else {
        d->identifier = 0;
    }

    uint32_t n = d->Remaining();
    const uint8_t* body = r + d->readOffset;
    if (n > 4 && body[n - 5] == kTrailingMark) {
        d->trailingValue = U32(body + n - 4);
        n -= 5;
    }
    if (n >= 3 && body[n - 3] == kNameIndexMark) {
        const uint16_t v = static_cast<uint16_t>(body[n - 2] | body[n - 1] << 8);
        d->nameIndex = static_cast<uint16_t>(v >> 4 | v << 12);
        n -= 3;
    }
    if (n > 0) {
        auto* text = static_cast<char*>(EngPoolAlloc(n + 1, 0));
        if (text != nullptr) {
            std::memcpy(text, body, n);
            text[n] = '\0';
            uint32_t tabs = 0;
            for (uint32_t i = 0; i < n; ++i) {
                tabs += text[i] == kPartSeparator ? 1 : 0;
            }
            // Sized by the tabs found, however many there are.
            char** parts = tabs > 0 ? static_cast<char**>(EngPoolAlloc(sizeof(char*) * tabs, 0)) : nullptr;
            if (tabs > 0 && parts == nullptr) {
                EngPoolFree(text);
            } else {
                uint32_t count = 0;
                for (uint32_t i = 0; i < n; ++i) {
                    if (text[i] == kPartSeparator) {
                        text[i] = '\0';
                        parts[count++] = text + i + 1;
                    }
                }
                d->text = text;
                d->parts = parts;
                d->partCount = count;
            }
        }
    }
    d->readOffset = d->recordSize;
}
