// The phoneme databases of the open maps: the maps' entries are added while their
// configurations are read, then all databases open in one task with one table handle per
// phoneme table. A map context serving another caller works on a clone with its own task; the
// set and its clones share the tables, which go with the last of them.
#pragma once

#include "CDbTableHandle.h"
#include "CPhonemeTables.h"
#include "IPhonemeSet.h"

#include <atomic>
#include <cstdint>

class CPhonemeSet final : public IPhonemeSet {
public:
    // Header words: h (0) and g (2); the header is accepted when g = h or h = 2 g.
    static constexpr uint32_t kHeaderFirstWord = 0;
    static constexpr uint32_t kHeaderThirdWord = 2;
    // Handles are numbered by 16-bit table indexes.
    static constexpr uint32_t kMaxHandles = 0xFFFF;

    // An empty set with new tables over the engine's layer records; null when memory runs out.
    static CPhonemeSet* Create(const CEngLayerRecord* records, uint32_t recordCount);
    ~CPhonemeSet() override;
    CPhonemeSet(const CPhonemeSet&) = delete;
    CPhonemeSet& operator=(const CPhonemeSet&) = delete;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Appends the map's path and (language, type) pair and parses its group relations: 1 when
    // they were accepted.
    int AddMap(const char* path, uint16_t map, const char* groupRelations, int32_t language, int32_t type);
    // Opens the non-empty paths in one shared task and sets up the table handles, database after
    // database, from each one's header. 1 when every database opened and was accepted; handles
    // set up before a failure keep their values and their language.
    int Open(void* context);
    // A set on the same databases with its own task and handles; null when the task cannot be
    // made.
    CPhonemeSet* Clone(void* context) const;
    IPhonemeSet* CloneForTask(void* context) const override { return Clone(context); }

    // The handle of the layer's table; null when the layer has none or its table has no handle.
    CDbTableHandle* GetTable(uint32_t layer) const;

    CPhonemeTables* Tables() const { return m_holder != nullptr ? m_holder->tables : nullptr; }

    EngDbTask task = nullptr;
    CDbTableHandle* handles = nullptr;   // handleCount of them, engine heap
    uint32_t handleCount = 0;
    uint16_t tableCount = 0;             // layers with a table
    int32_t sharedKey[3] = {-1, -1, -1};

private:
    struct Holder {
        CPhonemeTables* tables;
        std::atomic<int32_t> uses;
    };

    CPhonemeSet() = default;
    // Room for count handles, all closed; 0 when memory runs out.
    int AllocateHandles(uint32_t count);
    void DestroyHandles();
    void Drop();

    Holder* m_holder = nullptr;
    CDbRecordCache m_cache;   // the records this set's task read last
};
