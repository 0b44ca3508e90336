// A cache's attributes as the screens show them: each of the record's attributes (a signed id,
// negative for "not present", and the GPX text) turned into a display text and an icon through
// the user-data manager's attribute catalogue. Without a catalogue the GPX texts show without
// icons; ids the catalogue does not know take the unknown attribute's icon and the GPX text.
#pragma once

#include "GeocacheInterfaces.h"

#include <QPixmap>
#include <QSharedPointer>
#include <QString>

class CGcAttributeCatalogue;

namespace Geocaches {

class CGeocacheAttribute {
public:
    // Text and icon are fixed here. catalogue may be null.
    CGeocacheAttribute(CGcAttributeCatalogue* catalogue, const GcAttribute& attribute);
    virtual ~CGeocacheAttribute() = default;
    virtual QString GetText() const { return m_text; }
    virtual QPixmap GetIcon() const { return m_icon; }

private:
    QString m_text;
    QPixmap m_icon;
};
using CGeocacheAttributePtr = QSharedPointer<CGeocacheAttribute>;

class CGeocacheAttributes {
public:
    // Borrows the list (null: no attributes), which must outlive this object.
    CGeocacheAttributes(GcAttributeList* attributes, CGcAttributeCatalogue* catalogue);
    virtual int GetCount() const;
    // A new attribute for an index within range; null otherwise.
    virtual CGeocacheAttributePtr GetAttribute(int index) const;
    virtual ~CGeocacheAttributes() = default;

private:
    GcAttributeList* m_attributes = nullptr;
    CGcAttributeCatalogue* m_catalogue = nullptr;
};

}  // namespace Geocaches
