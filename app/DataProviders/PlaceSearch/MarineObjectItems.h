// Marine chart objects (ports, marinas, tide and current stations) as the place-search lists,
// the detail screens and the map's pop-up show them. The objects come from the map-engine
// service's marine source, which this program does not have: the interfaces below are what
// the place search asks of such an object, and nothing but a source reaches these items.
#pragma once

#include "PlaceSearchObjects.h"
#include "SearchLocation.h"

#include <QList>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace ns_PlaceSearch {


// The translated label of a 6-letter attribute code (exact comparison), empty for a code
// outside the table. The table is translated on the first lookup and kept as it is then.
QString MarineAttributeLabel(const QString& code);

// The description the detail screens show, as Qt rich text: every chart text is escaped, so
// only the description's own tags are markup.
QString BuildMarineDescription(IMarineChartObject& object);

class CMarineObjectItem : public CMapObjectBase {
public:
    static constexpr int kType = 9;

    explicit CMarineObjectItem(const IMarineChartObject_Ptr& object);

    int GetType() override { return kType; }
    QString& GetName(QString& out) override;
    QPixmap& GetIcon(QPixmap& out, int width, int height) override;
    void GetDescription(QString& out) override;
    void GetMarineObject(IMarineChartObject_Ptr& out) override { out = m_object; }
    double GetLatitude() override;
    double GetLongitude() override;

private:
    IMarineChartObject_Ptr m_object;
};

// The form the map view makes for a tapped marine object: it keeps the shared position
// provider alive while it lives.
class CPickedMarineObjectItem : public CMarineObjectItem {
public:
    explicit CPickedMarineObjectItem(const IMarineChartObject_Ptr& object);
    ~CPickedMarineObjectItem() override;

private:
    CSharedPositionProvider_Ptr m_provider;
};

// Null for a null object.
ISearchableMapObject_Ptr CreatePickedMarineObjectItem(const IMarineChartObject_Ptr& object);

}  // namespace ns_PlaceSearch
