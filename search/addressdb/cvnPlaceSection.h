// A section of a point of interest's details: a title, a text (long blocks) and the references
// to its details. Sections belong to their place through its section list.
#pragma once

#include "cvnBCPlace.h"
#include "cvnPlaceDetail.h"

#include <vector>

class cvnPlaceSection {
public:
    cvnPlaceSection(const char16_t* title, const char16_t* text);
    virtual ~cvnPlaceSection() = default;
    cvnPlaceSection(const cvnPlaceSection&) = delete;
    cvnPlaceSection& operator=(const cvnPlaceSection&) = delete;

    const char16_t* GetTitle() const { return m_title; }
    const char16_t* GetText() const { return m_text; }
    // References the detail by the sharing rule of cvnPlaceDetail.h.
    bool AddDetail(cvnPlaceDetail* detail) { return m_details.Add(detail); }
    const cvnPlaceDetailRefList& GetDetails() const { return m_details; }
    // Releases every reference (a media list about to be loaded anew).
    void ReleaseDetails() { m_details.ReleaseAll(); }

    // Both texts, and the other section's details referenced anew in place of this one's.
    // A reference that cannot be taken is left out.
    void CopyFrom(const cvnPlaceSection& other);
    // A new section copied from this one; null when memory runs out.
    cvnPlaceSection* Clone() const;

private:
    char16_t m_title[kPlaceLongUnits] = {};
    char16_t m_text[kPlaceLongUnits] = {};
    cvnPlaceDetailRefList m_details;
};

// The sections of a place; it owns them.
class cvnPlaceSectionList {
public:
    cvnPlaceSectionList() = default;
    virtual ~cvnPlaceSectionList() { DeleteAll(); }
    cvnPlaceSectionList(const cvnPlaceSectionList&) = delete;
    cvnPlaceSectionList& operator=(const cvnPlaceSectionList&) = delete;

    // Takes the section; when it cannot be kept it is deleted and false answered.
    bool Add(cvnPlaceSection* section);
    void DeleteAll();
    // Replaces the sections with copies of the other list's; onto itself nothing happens.
    void CopyFrom(const cvnPlaceSectionList& other);

    int GetCount() const { return static_cast<int>(m_sections.size()); }
    bool IsEmpty() const { return m_sections.empty(); }
    // Null when the index is out of range.
    cvnPlaceSection* GetAt(int index) const;

private:
    std::vector<cvnPlaceSection*> m_sections;
};
