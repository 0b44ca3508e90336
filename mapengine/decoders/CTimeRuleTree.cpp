#include "CTimeRuleTree.h"

#include "EngMemory.h"
#include "IEngAllocator.h"

#include <cstdlib>
#include <cstring>
#include <new>

struct CTimeRuleTree::Node {
    int32_t key;
    CTimeRuleEntry entry;
};

namespace {
// Node pointers are added in steps of this many, so a large tree does not regrow at each add.
constexpr uint32_t kNodeGrowthStep = 64;
} // namespace

int CTimeRuleEntry::Assign(const CTimeRuleAttributeSource* source, const CLocSegmentRef* references,
                           uint32_t referenceCount, int32_t type, float value, const CLocationReference& reference,
                           const CTimeRuleBox& first, const CTimeRuleBox& second)
{
    EngFree(attributes);
    attributes = nullptr;
    attributeCount = 0;
    firstBox = first;
    secondBox = second;
    ruleType = type;
    ruleValue = value;
    eventKey = reference.eventKey;
    eventWord = reference.eventWord;

    segments.count = 0;
    for (uint32_t i = 0; i < referenceCount; ++i) {
        const CLocSegmentRef& r = references[i];
        const CTimeRuleSegment kept{r.cellId, r.layerWord, r.layer, r.condition, r.firstSegment, r.lastSegment};
        if (segments.Append(kept) == 0) {
            return 0;
        }
    }
    if (source == nullptr || source->count == 0 || source->records == nullptr) {
        return 1;
    }
    attributes = static_cast<CTimeRuleAttribute*>(EngAlloc(sizeof(CTimeRuleAttribute) * source->count));
    if (attributes == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < source->count; ++i) {
        const uint8_t* record = source->records + static_cast<size_t>(i) * CTimeRuleAttributeSource::kRecordSize;
        if (record[CTimeRuleAttributeSource::kRecordSize - 1] == 0) {
            continue;
        }
        CTimeRuleAttribute& a = attributes[attributeCount++];
        std::memcpy(&a.first, record, 4);
        std::memcpy(&a.second, record + 4, 4);
    }
    return 1;
}

void CTimeRuleEntry::Free()
{
    EngFree(attributes);
    attributes = nullptr;
    attributeCount = 0;
    segments.Free();
}

CTimeRuleTree::CTimeRuleTree(IEngAllocator* allocator) : allocator_(allocator)
{
    nodes_.growthStep = kNodeGrowthStep;
}

CTimeRuleTree::~CTimeRuleTree()
{
    for (uint32_t i = 0; i < nodes_.count; ++i) {
        FreeNode(nodes_.items[i]);
    }
    nodes_.Free();
}

void* CTimeRuleTree::operator new(size_t size) { return EngAlloc(size); }
void CTimeRuleTree::operator delete(void* block) { EngFree(block); }

uint32_t CTimeRuleTree::LowerBound(int32_t key) const
{
    uint32_t low = 0;
    uint32_t high = nodes_.count;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (nodes_.items[middle]->key < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

CTimeRuleEntry* CTimeRuleTree::Find(int32_t key) const
{
    const uint32_t at = LowerBound(key);
    return at < nodes_.count && nodes_.items[at]->key == key ? &nodes_.items[at]->entry : nullptr;
}

CTimeRuleTree::Node* CTimeRuleTree::NewNode()
{
    void* block = allocator_ != nullptr ? allocator_->Alloc(sizeof(Node)) : std::malloc(sizeof(Node));
    return block != nullptr ? new (block) Node{} : nullptr;
}

void CTimeRuleTree::FreeNode(Node* node)
{
    node->entry.Free();
    node->~Node();
    if (allocator_ != nullptr) {
        allocator_->Free(node);
    } else {
        std::free(node);
    }
}

int CTimeRuleTree::Add(const CTimeRuleAttributeSource* source, const CLocSegmentRef* references,
                       uint32_t referenceCount, int32_t type, float value, const CLocationReference& reference,
                       const CTimeRuleBox& first, const CTimeRuleBox& second)
{
    const int32_t key = reference.eventKey;
    const uint32_t at = LowerBound(key);
    Node* node = at < nodes_.count && nodes_.items[at]->key == key ? nodes_.items[at] : nullptr;
    if (node == nullptr) {
        node = NewNode();
        if (node == nullptr) {
            return 0;
        }
        node->key = key;
        if (nodes_.Insert(at, node) == 0) {
            FreeNode(node);
            return 0;
        }
    }
    return node->entry.Assign(source, references, referenceCount, type, value, reference, first, second);
}

int CTimeRuleTree::Remove(int32_t key)
{
    const uint32_t at = LowerBound(key);
    if (at < nodes_.count && nodes_.items[at]->key == key) {
        Node* node = nodes_.items[at];
        nodes_.RemoveAt(at);
        FreeNode(node);
    }
    return 1;
}
