// The rules the map database derives from location references while they are in force, kept
// by the reference's event key with the segments they resolved to, the attribute entries
// that apply, the rule's type and value and two boxes. No lock of its own: the map database
// holds its restriction lock around every call.
#pragma once

#include "CEngPlainArray.h"
#include "CLocationReference.h"

#include <cstdint>
#include <type_traits>

class IEngAllocator;

// An applying attribute: the first two words of its record.
struct CTimeRuleAttribute {
    uint32_t first;
    uint32_t second;
};

// What a rule keeps of a location segment reference: all but the direction.
struct CTimeRuleSegment {
    int32_t cellId;
    int16_t layerWord;
    uint8_t layer;
    uint8_t condition;
    uint16_t firstSegment;
    uint16_t lastSegment;
};
static_assert(sizeof(CTimeRuleSegment) == 12 && std::is_trivially_copyable_v<CTimeRuleSegment>);

// The map database's attribute records: 24 bytes each, the last byte non-zero when it applies.
struct CTimeRuleAttributeSource {
    static constexpr uint32_t kRecordSize = 24;
    const uint8_t* records;
    uint32_t count;
};

struct CTimeRuleBox {
    int32_t values[4];
};

struct CTimeRuleEntry {
    CTimeRuleAttribute* attributes = nullptr;   // engine heap
    uint32_t attributeCount = 0;
    CEngPlainArray<CTimeRuleSegment> segments;
    int32_t ruleType = 0;
    float ruleValue = 0.0f;   // 0.0 or 1.0
    int32_t eventKey = 0;
    int16_t eventWord = 0;
    CTimeRuleBox firstBox = {};
    CTimeRuleBox secondBox = {};

    // Replaces everything the entry holds. 1, or 0 when memory runs out.
    int Assign(const CTimeRuleAttributeSource* source, const CLocSegmentRef* references, uint32_t referenceCount,
               int32_t type, float value, const CLocationReference& reference, const CTimeRuleBox& first,
               const CTimeRuleBox& second);
    void Free();
};

class CTimeRuleTree {
public:
    // Nodes come from allocator, or from the run-time heap when it is null.
    explicit CTimeRuleTree(IEngAllocator* allocator = nullptr);
    ~CTimeRuleTree();
    CTimeRuleTree(const CTimeRuleTree&) = delete;
    CTimeRuleTree& operator=(const CTimeRuleTree&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    CTimeRuleEntry* Find(int32_t key) const;
    // Inserts the reference's event key when it is new (an existing entry is kept) and refills
    // its entry. 1, or 0 when memory runs out (a new key is then not kept).
    int Add(const CTimeRuleAttributeSource* source, const CLocSegmentRef* references, uint32_t referenceCount,
            int32_t type, float value, const CLocationReference& reference, const CTimeRuleBox& first,
            const CTimeRuleBox& second);
    // 1, also when the key is absent.
    int Remove(int32_t key);
    uint32_t Count() const { return nodes_.count; }

private:
    struct Node;
    // The index of the first node whose key is not below key.
    uint32_t LowerBound(int32_t key) const;
    Node* NewNode();
    void FreeNode(Node* node);

    IEngAllocator* allocator_;
    // Node pointers in ascending key order: lookups halve it, inserts move pointers only.
    CEngPlainArray<Node*> nodes_;
};
