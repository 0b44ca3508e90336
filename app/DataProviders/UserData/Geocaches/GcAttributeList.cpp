#include "GcAttributeList.h"

#include "GcAttributeCatalogue.h"

namespace Geocaches {

CGeocacheAttribute::CGeocacheAttribute(CGcAttributeCatalogue* catalogue, const GcAttribute& attribute)
{
    const int32_t id = attribute.id;
    if (catalogue == nullptr) {
        m_text = attribute.text;
        return;
    }
    CGcAttributeItem* item = id != 0 ? catalogue->FindItem(id) : nullptr;
    CGcAttributeItem* unknown = catalogue->ItemAt(0);
    if (item != nullptr) {
        m_icon = item->GetIcon(id > 0);
        m_text = item->GetText(id > 0);
    } else if (unknown != nullptr) {
        m_icon = unknown->GetIcon(id >= 0);
    }
    if (m_text.isEmpty()) {
        if (!attribute.text.isEmpty())
            m_text = attribute.text;
        else if (unknown != nullptr)
            m_text = unknown->GetText(id >= 0);
    }
}

CGeocacheAttributes::CGeocacheAttributes(GcAttributeList* attributes, CGcAttributeCatalogue* catalogue)
    : m_attributes(attributes), m_catalogue(catalogue)
{
}

int CGeocacheAttributes::GetCount() const
{
    return m_attributes != nullptr ? static_cast<int>(m_attributes->size()) : 0;
}

CGeocacheAttributePtr CGeocacheAttributes::GetAttribute(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    return CGeocacheAttributePtr::create(m_catalogue, (*m_attributes)[static_cast<size_t>(index)]);
}

CGeocacheAttributesPtr CreateGeocacheAttributes(GcAttributeList* attributes)
{
    UgdsManager* ugds = UserDataObjects::Services().ugds();
    return CGeocacheAttributesPtr::create(attributes, ugds != nullptr ? ugds->GetAttributeCatalogue() : nullptr);
}

}  // namespace Geocaches
