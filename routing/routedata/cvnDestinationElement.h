// The destinations of a trip as a route request carries them: polymorphic elements (each
// reports its type and clones itself) in a list that owns them. Only destination elements
// are ever made; copying a request clones its list element by element.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cvnActiveTripElement {
public:
    static constexpr int32_t kLocationWords = 6;

    cvnActiveTripElement() = default;
    virtual ~cvnActiveTripElement();
    cvnActiveTripElement(const cvnActiveTripElement&) = delete;
    cvnActiveTripElement& operator=(const cvnActiveTripElement&) = delete;

    virtual int32_t GetType() const { return 0; }
    // A new element equal to this one; null when memory runs out.
    virtual cvnActiveTripElement* Clone() const = 0;

    // Null frees the name; the text already held keeps its storage; otherwise a copy of the
    // text (terminator included) replaces the old name. -1 when memory runs out (no name then).
    int SetName(const char16_t* text);
    const char16_t* GetName() const { return m_name; }

    int32_t firstWord = 0;
    int32_t secondWord = -1;
    int32_t location[kLocationWords] = {};  // as the route manager gives it
    int32_t kind = 2;

protected:
    // The base's part of an element copy: the words, the location, the kind and a fresh copy
    // of the name.
    void CopyBase(const cvnActiveTripElement& other);

private:
    char16_t* m_name = nullptr;
};

class cvnDestinationElement : public cvnActiveTripElement {
public:
    static constexpr int kTexts = 4;

    cvnDestinationElement() = default;
    int32_t GetType() const override { return 1; }
    cvnActiveTripElement* Clone() const override;
    // Everything of the other element: the base's part, the four texts, the flag and the value.
    void CopyFrom(const cvnDestinationElement& other);

    std::u16string texts[kTexts];
    uint8_t flag = 0;
    int32_t value = 0;
};

// Owns its elements.
class cvnDestinationElementList {
public:
    cvnDestinationElementList() = default;
    ~cvnDestinationElementList() { Clear(); }
    cvnDestinationElementList(const cvnDestinationElementList&) = delete;
    cvnDestinationElementList& operator=(const cvnDestinationElementList&) = delete;

    // Appends for index -1 or at or past the count, else inserts before index; the list owns
    // the element afterwards (also when false: it is then deleted). True when the element
    // stands at the resulting position.
    bool Insert(cvnActiveTripElement* element, int32_t index);
    // Deletes every element and frees the vector.
    void Clear();
    // Clears this list, then appends a clone of each of the other's elements, in order.
    void Assign(const cvnDestinationElementList& other);

    uint32_t GetCount() const { return static_cast<uint32_t>(m_elements.size()); }
    // Null for an index not below the count.
    cvnActiveTripElement* GetAt(uint32_t index) const { return index < m_elements.size() ? m_elements[index] : nullptr; }

private:
    std::vector<cvnActiveTripElement*> m_elements;
};
