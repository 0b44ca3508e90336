// An index-addressed table of style entries (a type or icon code and two colours) over the
// indexes 0 to 1023, filled from the numbered keys of an ini section: the legend's attribute
// tables for points, lines and areas, and the layers' colour tables. While loading the table
// holds all 1024 entries; afterwards only first .. last.
#pragma once

#include "ILegendServices.h"

#include <cstddef>
#include <cstdint>

class CSemanticTypeTable;

class CIconTable final : public IIconTable {
public:
    static constexpr int16_t kNoCode = -1;
    static constexpr uint32_t kKeySuffixes = 9;   // prefix, then prefix + "1" .. prefix + "9"

    // types: the names a code token that begins with a letter is looked up in (null: none).
    explicit CIconTable(const CSemanticTypeTable* types);
    ~CIconTable() override;
    CIconTable(const CIconTable&) = delete;
    CIconTable& operator=(const CIconTable&) = delete;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);

    // Keys prefix, prefix + "1", ... in order up to the first missing or empty one. Each value:
    // a count, then per entry an index, a colour name (line and area form only) and a code.
    void Load(CIniFile& ini, const char* section, const char* prefix, bool pointForm) override;
    uint16_t Find(uint32_t code, uint16_t def, uint32_t* colour, uint16_t* colour4) const override;
    int Set(const LegendStyleEntry& entry, uint32_t code) override;
    void Compact() override;
    uint16_t First() const override { return first_; }
    uint16_t Last() const override { return last_; }

    // The hook key names pass through: the name unchanged.
    static const char* IdentityName(CIniFile& ini, const char* section, const char* name);

private:
    void Clear();
    // The code of a code token: a decimal number, or a semantic type name of any table.
    uint16_t ParseCode(const char* token) const;

    const CSemanticTypeTable* types_;
    LegendStyleEntry* entries_ = nullptr;   // engine heap; index base_ is entries_[0]
    uint16_t base_ = 0;
    uint16_t size_ = 0;
    uint16_t first_ = kEmptyFirst;
    uint16_t last_ = 0;
};
