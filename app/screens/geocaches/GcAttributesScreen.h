// The attributes of one geocache, one row each (icon and the yes or no name the attribute
// object gives), under the geocache header and the "Attributes" title button. Under keypad
// navigation Up, Down, '+' and '-' page through the rows and wrap to the title.
#pragma once

#include "AppScreen.h"
#include "GeocacheInterfaces.h"
#include "TescaBaseScreen.h"

namespace Geocaches {
class CGeocacheAttribute;
using IGcAttributeListPtr = CGeocacheAttributesPtr;
}  // namespace Geocaches

class CvnList;

// One row: the "icon" and "textBox" of its layout.
class GcAttributeItem : public AppScreen {
    Q_OBJECT
public:
    explicit GcAttributeItem(QWidget* parent);
    // Nothing for a null attribute.
    static void SetAttribute(QWidget* row, const QSharedPointer<Geocaches::CGeocacheAttribute>& attribute);
};

class GcAttributesScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    GcAttributesScreen(Geocaches::IGeocacheInfoPtr geocache, QObject* owner, QWidget* parent);
    ~GcAttributesScreen() override;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void OnLayoutLoaded() override;

private:
    void ShowRow(CvnList* list, int row);
    void FocusOn(QWidget* widget);

    bool m_top = false;
    Geocaches::IGcAttributeListPtr m_attributes;
    Geocaches::IGeocacheInfoPtr m_geocache;
};
