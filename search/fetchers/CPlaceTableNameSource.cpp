#include "CPlaceTableNameSource.h"

#include "CPlaceCategoryFilter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kPlainField = 1;
// Category and subcategory codes are bytes; 255 is none.
constexpr int16_t kNoCode = 255;
constexpr size_t kNameBytes = 256;

int CopyOut(const std::string& text, char* out, size_t size)
{
    if (out == nullptr || size == 0) {
        return 0;
    }
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return 1;
}

std::string NameOf(IPlaceCategorySource& categories, int16_t category, int16_t subcategory)
{
    char name[kNameBytes] = {};
    if (!categories.CategoryName(category, subcategory, name, sizeof name)) {
        return std::string();
    }
    name[sizeof name - 1] = '\0';
    return name;
}

}  // namespace

CPlaceTableNameSource::CPlaceTableNameSource(IPlaceCategorySource& categories) : m_categories(categories) {}

uint32_t CPlaceTableNameSource::RecordTypeCount()
{
    if (!m_counted) {
        m_counted = true;
        int16_t highest = 0;
        for (int16_t c = 0; c < m_categories.CategoryCount(); ++c) {
            const int16_t code = m_categories.CategoryCode(c);
            if (code > 0 && code < kNoCode) {
                highest = std::max(highest, code);
            }
        }
        m_types.resize(static_cast<size_t>(highest));
    }
    return static_cast<uint32_t>(m_types.size());
}

CPlaceTableNameSource::Type* CPlaceTableNameSource::TypeAt(uint32_t type)
{
    if (type >= RecordTypeCount()) {
        return nullptr;
    }
    Type& t = m_types[type];
    if (t.read) {
        return &t;
    }
    t.read = true;
    int16_t category = -1;
    for (int16_t c = 0; c < m_categories.CategoryCount() && category < 0; ++c) {
        if (m_categories.CategoryCode(c) == static_cast<int16_t>(type + 1)) {
            category = c;
        }
    }
    if (category < 0) {
        return &t;
    }
    t.name = NameOf(m_categories, category, -1);
    std::vector<std::string> attributes;
    for (int16_t s = 0; s < m_categories.SubcategoryCount(category); ++s) {
        const int16_t code = m_categories.SubcategoryCode(category, s);
        if (code <= 0 || code >= kNoCode || t.subcategoryFields.count(static_cast<uint8_t>(code)) != 0 ||
            t.fields.size() + 1 + kMaxAttributes > 0xFFFF) {
            continue;
        }
        if (!m_categories.AttributeNames(category, s, attributes)) {
            attributes.clear();
        }
        attributes.resize(std::min(attributes.size(), kMaxAttributes));
        t.subcategoryFields[static_cast<uint8_t>(code)] = static_cast<int32_t>(t.fields.size());
        t.fields.push_back(Field{NameOf(m_categories, category, s), static_cast<uint16_t>(1 + attributes.size())});
        for (const std::string& attribute : attributes) {
            t.fields.push_back(Field{attribute, 0});
        }
    }
    return &t;
}

const CPlaceTableNameSource::Field* CPlaceTableNameSource::FieldAt(uint32_t type, uint32_t field)
{
    const Type* t = TypeAt(type);
    return t != nullptr && field < t->fields.size() ? &t->fields[field] : nullptr;
}

const char* CPlaceTableNameSource::RecordTypeName(uint32_t type)
{
    const Type* t = TypeAt(type);
    return t != nullptr ? t->name.c_str() : nullptr;
}

uint32_t CPlaceTableNameSource::FieldCount(uint32_t type)
{
    const Type* t = TypeAt(type);
    return t != nullptr ? static_cast<uint32_t>(t->fields.size()) : 0;
}

int32_t CPlaceTableNameSource::PriorityField(uint32_t type, uint8_t priority)
{
    const Type* t = TypeAt(type);
    if (t == nullptr) {
        return -1;
    }
    const auto found = t->subcategoryFields.find(priority);
    return found != t->subcategoryFields.end() ? found->second : -1;
}

int CPlaceTableNameSource::RecordTypeText(uint32_t type, char* out, size_t size)
{
    const Type* t = TypeAt(type);
    return t != nullptr ? CopyOut(t->name, out, size) : 0;
}

int CPlaceTableNameSource::FieldName(uint32_t type, uint32_t field, char* out, size_t size)
{
    const Field* f = FieldAt(type, field);
    return f != nullptr ? CopyOut(f->name, out, size) : 0;
}

int CPlaceTableNameSource::FieldText(uint32_t type, uint32_t field, char* out, size_t size)
{
    return FieldName(type, field, out, size);
}

uint8_t CPlaceTableNameSource::FieldKind(uint32_t type, uint32_t field)
{
    return FieldAt(type, field) != nullptr ? kPlainField : 0;
}

uint16_t CPlaceTableNameSource::FieldPartTotal(uint32_t type, uint32_t field)
{
    const Field* f = FieldAt(type, field);
    return f != nullptr ? f->partTotal : 0;
}

uint16_t CPlaceTableNameSource::GroupCount(int32_t kind, int32_t subkind)
{
    if (kind < 0 || subkind < 0) {
        return 0;
    }
    const Field* f = FieldAt(static_cast<uint32_t>(kind), static_cast<uint32_t>(subkind));
    return f != nullptr && f->partTotal > 0 ? static_cast<uint16_t>(f->partTotal - 1) : 0;
}

IFeatureNameSource* CPlaceLayerNameSources::Source(uint32_t layerIndex)
{
    return std::find(m_placeLayers.begin(), m_placeLayers.end(), layerIndex) != m_placeLayers.end() ? &m_places
                                                                                                      : nullptr;
}
