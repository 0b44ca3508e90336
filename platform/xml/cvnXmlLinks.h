// Links of the tree's lists, shared by the parser and the tree functions.
#pragma once

#include "cvnXml.h"

// Appends an attribute at the end of an element's attribute list.
inline void cvnXmlLinkAttribute(cvnXmlElement* element, cvnXmlAttribute* attribute)
{
    attribute->previous = element->lastAttribute;
    if (element->lastAttribute)
        element->lastAttribute->next = attribute;
    else
        element->firstAttribute = attribute;
    element->lastAttribute = attribute;
    ++element->attributeCount;
}
