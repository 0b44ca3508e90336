// Documents, elements and attributes of the XML tree.
#include "cvnXml.h"

#include "cvnXmlLinks.h"
#include "cvnXmlString.h"

#include <cstdint>
#include <cstdlib>

using cvnXmlString::Duplicate;
using cvnXmlString::Equal;

namespace {

void FreeAttribute(cvnXmlAttribute* attribute)
{
    std::free(attribute->name);
    std::free(attribute->value);
    std::free(attribute);
}

void FreeOwnData(cvnXmlElement* element)
{
    cvnXmlAttribute* attribute = element->firstAttribute;
    while (attribute) {
        cvnXmlAttribute* next = attribute->next;
        FreeAttribute(attribute);
        attribute = next;
    }
    std::free(element->name);
    std::free(element->text);
    std::free(element);
}

// Frees an unlinked element and its subtree without recursion, so that the depth of a tree
// cannot exhaust the stack: leaves go first, each parent once its last child is gone.
void FreeTree(cvnXmlElement* top)
{
    cvnXmlElement* node = top;
    for (;;) {
        if (node->firstChild) {
            node = node->firstChild;
            continue;
        }
        if (node == top) {
            FreeOwnData(node);
            return;
        }
        cvnXmlElement* parent = node->parent;
        cvnXmlElement* next = node->nextSibling;
        parent->firstChild = next;
        FreeOwnData(node);
        node = next ? next : parent;
    }
}

void Unlink(cvnXmlElement* element)
{
    cvnXmlElement* parent = element->parent;
    if (element->previousSibling)
        element->previousSibling->nextSibling = element->nextSibling;
    else if (parent)
        parent->firstChild = element->nextSibling;
    if (element->nextSibling)
        element->nextSibling->previousSibling = element->previousSibling;
    else if (parent)
        parent->lastChild = element->previousSibling;
    if (parent)
        --parent->childCount;
    element->parent = nullptr;
    element->previousSibling = nullptr;
    element->nextSibling = nullptr;
}

}  // namespace

// ---- Document ---------------------------------------------------------------------

cvnXmlDocument* cvnXmlDocument_New()
{
    return static_cast<cvnXmlDocument*>(std::calloc(1, sizeof(cvnXmlDocument)));
}

void cvnXmlDocument_Free(cvnXmlDocument* document)
{
    if (!document)
        return;
    std::free(document->version);
    std::free(document->encoding);
    if (document->root)
        FreeTree(document->root);
    std::free(document);
}

cvnXmlElement* cvnXmlDocument_GetRoot(const cvnXmlDocument* document)
{
    return document ? document->root : nullptr;
}

cvnXmlElement* cvnXmlDocument_CreateRoot(cvnXmlDocument* document, const char16_t* name)
{
    if (!document)
        return nullptr;
    cvnXmlElement* root = cvnXmlElement_New(name);
    if (!root)
        return nullptr;
    if (document->root)
        FreeTree(document->root);
    document->root = root;
    return root;
}

int32_t cvnXmlDocument_SetEncoding(cvnXmlDocument* document, const char16_t* text)
{
    if (!document)
        return 0;
    char16_t* copy = Duplicate(text);
    if (text && !copy)
        return 0;
    std::free(document->encoding);
    document->encoding = copy;
    return 1;
}

// ---- Elements -----------------------------------------------------------------------

cvnXmlElement* cvnXmlElement_New(const char16_t* name)
{
    if (!name)
        return nullptr;
    auto* element = static_cast<cvnXmlElement*>(std::calloc(1, sizeof(cvnXmlElement)));
    if (!element)
        return nullptr;
    element->name = Duplicate(name);
    if (!element->name) {
        std::free(element);
        return nullptr;
    }
    return element;
}

void cvnXmlElement_Free(cvnXmlElement* element)
{
    if (!element)
        return;
    Unlink(element);
    FreeTree(element);
}

cvnXmlElement* cvnXmlElement_AppendChild(cvnXmlElement* parent, cvnXmlElement* child)
{
    if (!parent || !child)
        return nullptr;
    child->parent = parent;
    child->previousSibling = parent->lastChild;
    child->nextSibling = nullptr;
    if (parent->lastChild)
        parent->lastChild->nextSibling = child;
    else
        parent->firstChild = child;
    parent->lastChild = child;
    ++parent->childCount;
    return child;
}

cvnXmlElement* cvnXmlElement_AddChild(cvnXmlElement* parent, const char16_t* name)
{
    if (!parent)
        return nullptr;
    cvnXmlElement* child = cvnXmlElement_New(name);
    if (!child)
        return nullptr;
    return cvnXmlElement_AppendChild(parent, child);
}

cvnXmlElement* cvnXmlElement_NextChild(const cvnXmlElement* element, const cvnXmlElement* child)
{
    if (child)
        return child->nextSibling;
    return element ? element->firstChild : nullptr;
}

cvnXmlElement* cvnXmlElement_FindChild(const cvnXmlElement* element, const char16_t* name)
{
    if (!element || !name)
        return nullptr;
    for (cvnXmlElement* child = element->firstChild; child; child = child->nextSibling)
        if (Equal(child->name, name))
            return child;
    return nullptr;
}

cvnXmlElement** cvnXmlElement_FindChildren(const cvnXmlElement* element, const char16_t* name, int32_t* count)
{
    if (count)
        *count = 0;
    if (!element || !name || !count)
        return nullptr;
    cvnXmlElement** list = nullptr;
    int32_t capacity = 0;
    int32_t found = 0;
    for (cvnXmlElement* child = element->firstChild; child; child = child->nextSibling) {
        if (!Equal(child->name, name))
            continue;
        if (found == capacity) {
            if (capacity > (INT32_MAX - 2) / 2) {
                std::free(list);
                return nullptr;
            }
            const int32_t grown = 2 * capacity + 2;
            auto* larger = static_cast<cvnXmlElement**>(std::realloc(list, grown * sizeof(cvnXmlElement*)));
            if (!larger) {
                std::free(list);
                return nullptr;
            }
            list = larger;
            capacity = grown;
        }
        list[found++] = child;
    }
    *count = found;
    return list;
}

void cvnXmlElement_FreeChildList(cvnXmlElement** list)
{
    std::free(list);
}

void cvnXmlElement_RemoveChild(cvnXmlElement* element, const char16_t* name)
{
    cvnXmlElement_Free(cvnXmlElement_FindChild(element, name));
}

const char16_t* cvnXmlElement_GetName(const cvnXmlElement* element)
{
    return element ? element->name : nullptr;
}

const char16_t* cvnXmlElement_GetText(const cvnXmlElement* element)
{
    return element ? element->text : nullptr;
}

int32_t cvnXmlElement_SetText(cvnXmlElement* element, const char16_t* text)
{
    if (!element)
        return 0;
    char16_t* copy = Duplicate(text);
    if (text && !copy)
        return 0;
    std::free(element->text);
    element->text = copy;
    element->textLength = cvnXmlString::Length(copy);
    element->textCapacity = element->textLength;
    return 1;
}

cvnXmlAttribute* cvnXmlElement_AddAttribute(cvnXmlElement* element, const char16_t* name, const char16_t* value)
{
    if (!element || !name)
        return nullptr;
    auto* attribute = static_cast<cvnXmlAttribute*>(std::calloc(1, sizeof(cvnXmlAttribute)));
    if (!attribute)
        return nullptr;
    attribute->name = Duplicate(name);
    attribute->value = Duplicate(value);
    if (!attribute->name || (value && !attribute->value)) {
        FreeAttribute(attribute);
        return nullptr;
    }
    cvnXmlAttribute* old = cvnXmlElement_FindAttribute(element, name);
    if (old) {
        attribute->previous = old->previous;
        attribute->next = old->next;
        if (old->previous)
            old->previous->next = attribute;
        else
            element->firstAttribute = attribute;
        if (old->next)
            old->next->previous = attribute;
        else
            element->lastAttribute = attribute;
        FreeAttribute(old);
        return attribute;
    }
    cvnXmlLinkAttribute(element, attribute);
    return attribute;
}

cvnXmlAttribute* cvnXmlElement_FindAttribute(const cvnXmlElement* element, const char16_t* name)
{
    if (!element || !name)
        return nullptr;
    for (cvnXmlAttribute* attribute = element->firstAttribute; attribute; attribute = attribute->next)
        if (Equal(attribute->name, name))
            return attribute;
    return nullptr;
}

cvnXmlAttribute* cvnXmlElement_NextAttribute(const cvnXmlElement* element, const cvnXmlAttribute* attribute)
{
    if (attribute)
        return attribute->next;
    return element ? element->firstAttribute : nullptr;
}

const char16_t* cvnXmlAttribute_GetValue(const cvnXmlAttribute* attribute)
{
    return attribute ? attribute->value : nullptr;
}

int32_t cvnXmlAttribute_SetValue(cvnXmlAttribute* attribute, const char16_t* text)
{
    if (!attribute)
        return 0;
    char16_t* copy = Duplicate(text);
    if (text && !copy)
        return 0;
    std::free(attribute->value);
    attribute->value = copy;
    return 1;
}
