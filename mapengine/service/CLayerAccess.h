// A map view's layer access: which attribute table belongs to the features a layer or filter
// screen shows, the fields and sub-fields of that table, the user's switches of fields and
// field values (the session's attribute filter), and the display scale ranges of each layer
// slot in the current scale-list row.
#pragma once

#include "bvCDbStringComparator.h"

#include <cstddef>
#include <cstdint>

class CLayerScaleRanges;
class CMapSession;
class IDbCollation;

// What a layer reference reads of one attribute table (a search cursor of the map set). Field
// indexes out of range are answered by the table: an empty name, type 255, count 0.
class ILayerAttrTable {
public:
    virtual ~ILayerAttrTable() = default;
    virtual bool IsUsable() = 0;
    // The key collation of field -1; null keeps the comparator's.
    virtual IDbCollation* KeyCollation() = 0;
    virtual uint32_t GetFieldCount() = 0;
    virtual uint32_t GetSubFieldCount(uint32_t field) = 0;
    // The field's name (subField -1) or the sub-field's, cut to size - 1.
    virtual void GetFieldName(char* out, size_t size, uint32_t field, int32_t subField) = 0;
    virtual uint8_t GetFieldType(uint32_t field) = 0;
    virtual uint8_t GetSubFieldType(uint32_t field, uint32_t subField) = 0;
    virtual uint16_t GetFieldValueType(uint32_t field, int32_t subField) = 0;
};

// The attribute tables of the session's map set and the global layer-type table.
class ILayerAttrTables {
public:
    virtual ~ILayerAttrTables() = default;
    virtual uint32_t TableCount() = 0;
    virtual ILayerAttrTable* Table(uint32_t index) = 0;
    // The attribute table index of a layer type; -1 when it has none.
    virtual int32_t TableOfType(uint32_t type) = 0;
};

// The type list of the object a reference is bound for (a feature list or category object).
struct LayerTypeList {
    uint32_t count = 0;
    const uint16_t* types = nullptr;
    uint16_t offset = 0;
};

class ILayerTypeProvider {
public:
    virtual ~ILayerTypeProvider() = default;
    virtual int GetLayerTypes(void* context, LayerTypeList* out) = 0;
};

struct LayerFieldInfo {
    static constexpr size_t kNameChars = 100;
    char name[kNameChars + 1] = {};
    int32_t type = 255;
    int32_t valueType = 0;
};

class CLayerRef {
public:
    static constexpr size_t kFieldNameBuffer = 255;

    // Neither is owned; tables may be null (then nothing binds).
    CLayerRef(CMapSession* session, ILayerAttrTables* tables) : m_session(session), m_tables(tables) {}
    virtual ~CLayerRef() = default;

    // The first listed type whose attribute table is usable; unbound when none has one. A
    // null object leaves the reference as it is.
    void Bind(ILayerTypeProvider* object, void* context);
    bool IsBound() const { return m_table != -1; }
    int32_t TableIndex() const { return m_table; }
    const bvCDbStringComparator& Codec() const { return m_codec; }

    uint32_t GetItemCount() const;
    uint32_t GetItemCountAt(uint32_t field) const;
    // 0 while unbound, else 1 with out filled (the name cut to 100 characters).
    int GetItemName(uint32_t field, LayerFieldInfo* out) const;
    int GetItemNameAt(uint32_t field, uint32_t subField, LayerFieldInfo* out) const;
    bool IsFieldEnabled(uint32_t field) const;
    // A change marks the view for redraw; nothing while unbound.
    void SetFieldEnabled(uint32_t field, int flag);
    bool IsValueEnabled(uint32_t field, uint32_t value) const;
    void SetValueEnabled(uint32_t field, uint32_t value, int flag);

private:
    ILayerAttrTable* BoundTable() const;
    void FillInfo(ILayerAttrTable& table, uint32_t field, int32_t subField, LayerFieldInfo* out) const;

    CMapSession* m_session;
    ILayerAttrTables* m_tables;
    int32_t m_table = -1;
    bvCDbStringComparator m_codec;
};

class CLayerAccess {
public:
    // scales: the map set's layer-scale table, null when it has none. None is owned.
    CLayerAccess(CMapSession* session, ILayerAttrTables* tables, CLayerScaleRanges* scales)
        : m_session(session), m_layerRef(session, tables), m_scales(scales)
    {
    }
    virtual ~CLayerAccess() = default;

    CLayerRef& GetLayerRef() { return m_layerRef; }
    CMapSession* Session() const { return m_session; }
    // The slot's display range in the current scale-list row; 0 without a table or for a slot
    // out of range.
    int GetLayerInfo(uint16_t slot, double* from, double* to) const;
    // The two further ranges of the slot's second and third rows.
    int GetScaleRanges(uint16_t slot, double* from1, double* to1, double* from2, double* to2) const;
    // Read, replace, write back; 1 when both steps succeed.
    int SetDisplayRange(uint16_t slot, double from, double to);
    int SetScaleRanges(uint16_t slot, double from1, double to1, double from2, double to2);

private:
    CMapSession* m_session;
    CLayerRef m_layerRef;
    CLayerScaleRanges* m_scales;
};
