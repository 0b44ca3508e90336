#include "cvnDestinationElement.h"

#include <cstring>
#include <new>

namespace {

size_t Length(const char16_t* text)
{
    size_t n = 0;
    while (text[n] != u'\0')
        ++n;
    return n;
}

bool SameText(const char16_t* a, const char16_t* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    size_t i = 0;
    for (; a[i] != u'\0' && a[i] == b[i]; ++i) {
    }
    return a[i] == b[i];
}

char16_t* CopyText(const char16_t* text)
{
    const size_t n = Length(text) + 1;
    char16_t* copy = new (std::nothrow) char16_t[n];
    if (copy != nullptr)
        std::memcpy(copy, text, n * sizeof(char16_t));
    return copy;
}

}  // namespace

cvnActiveTripElement::~cvnActiveTripElement() { delete[] m_name; }

int cvnActiveTripElement::SetName(const char16_t* text)
{
    if (text == nullptr) {
        delete[] m_name;
        m_name = nullptr;
        return 0;
    }
    if (SameText(text, m_name))
        return 0;
    char16_t* copy = CopyText(text);
    delete[] m_name;
    m_name = copy;
    return copy != nullptr ? 0 : -1;
}

void cvnActiveTripElement::CopyBase(const cvnActiveTripElement& other)
{
    if (&other == this)
        return;
    firstWord = other.firstWord;
    secondWord = other.secondWord;
    for (int i = 0; i < kLocationWords; ++i)
        location[i] = other.location[i];
    kind = other.kind;
    delete[] m_name;
    m_name = other.m_name != nullptr ? CopyText(other.m_name) : nullptr;
}

cvnActiveTripElement* cvnDestinationElement::Clone() const
{
    cvnDestinationElement* copy = new (std::nothrow) cvnDestinationElement;
    if (copy != nullptr)
        copy->CopyFrom(*this);
    return copy;
}

void cvnDestinationElement::CopyFrom(const cvnDestinationElement& other)
{
    if (&other == this)
        return;
    CopyBase(other);
    for (int i = 0; i < kTexts; ++i)
        texts[i] = other.texts[i];
    flag = other.flag;
    value = other.value;
}

bool cvnDestinationElementList::Insert(cvnActiveTripElement* element, int32_t index)
{
    if (element == nullptr)
        return false;
    size_t at = m_elements.size();
    if (index >= 0 && static_cast<size_t>(index) < m_elements.size())
        at = static_cast<size_t>(index);
    try {
        m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(at), element);
    } catch (const std::bad_alloc&) {
        delete element;
        return false;
    }
    return m_elements[at] == element;
}

void cvnDestinationElementList::Clear()
{
    for (cvnActiveTripElement* element : m_elements)
        delete element;
    std::vector<cvnActiveTripElement*>().swap(m_elements);
}

void cvnDestinationElementList::Assign(const cvnDestinationElementList& other)
{
    if (&other == this)
        return;
    Clear();
    for (const cvnActiveTripElement* element : other.m_elements) {
        cvnActiveTripElement* copy = element != nullptr ? element->Clone() : nullptr;
        if (copy != nullptr)
            Insert(copy, -1);
    }
}
