#include "cvnPlaceSection.h"

#include <cstddef>
#include <new>

cvnPlaceSection::cvnPlaceSection(const char16_t* title, const char16_t* text)
{
    CopyPlaceText(m_title, title);
    CopyPlaceText(m_text, text);
}

void cvnPlaceSection::CopyFrom(const cvnPlaceSection& other)
{
    // Onto itself the release below would drop the very references it is about to copy.
    if (&other == this)
        return;
    CopyPlaceText(m_title, other.m_title);
    CopyPlaceText(m_text, other.m_text);
    m_details.ReleaseAll();
    const cvnPlaceDetailRefList& source = other.m_details;
    for (int i = 0; i < source.GetCount(); ++i)
        m_details.Add(source.GetAt(i));
}

cvnPlaceSection* cvnPlaceSection::Clone() const
{
    auto* copy = new (std::nothrow) cvnPlaceSection(nullptr, nullptr);
    if (copy != nullptr)
        copy->CopyFrom(*this);
    return copy;
}

bool cvnPlaceSectionList::Add(cvnPlaceSection* section)
{
    if (section == nullptr)
        return false;
    try {
        m_sections.push_back(section);
    } catch (const std::bad_alloc&) {
        delete section;
        return false;
    }
    return true;
}

void cvnPlaceSectionList::DeleteAll()
{
    std::vector<cvnPlaceSection*> sections;
    sections.swap(m_sections);
    for (cvnPlaceSection* section : sections)
        delete section;
}

void cvnPlaceSectionList::CopyFrom(const cvnPlaceSectionList& other)
{
    if (&other == this)
        return;
    DeleteAll();
    for (const cvnPlaceSection* section : other.m_sections)
        Add(section->Clone());
}

cvnPlaceSection* cvnPlaceSectionList::GetAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_sections.size())
        return nullptr;
    return m_sections[static_cast<size_t>(index)];
}
