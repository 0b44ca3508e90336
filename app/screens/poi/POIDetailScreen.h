// The first page of a point of interest's details: header, distance, elevation, direction,
// coordinates, the start of the description and the number of pictures, with the panes that
// open the other pages. It only displays; every button goes to the owner flow. The helpers
// below are the conventions every detail page shares.
#pragma once

#include "PlaceSearchObjects.h"
#include "TescaBaseScreen.h"

#include <QPointer>

#include <initializer_list>
#include <utility>

class POIHeaderItem;

namespace PoiDetailPages {

inline constexpr int kHeaderIconSize = 39;

// The map object the flow answers to QueryInterface(const ns_PlaceSearch::ISearchableMapObject**);
// null when the flow has none or does not answer. The flow keeps it alive.
const ns_PlaceSearch::ISearchableMapObject* AskMapObject(QObject* flow);
// The object's operations are not const; the pages only read through them.
inline ns_PlaceSearch::ISearchableMapObject* Mutable(const ns_PlaceSearch::ISearchableMapObject* object)
{
    return const_cast<ns_PlaceSearch::ISearchableMapObject*>(object);
}
// Replaces the layout's "headerControl" placeholder by a header of the same name and place;
// null without a placeholder.
POIHeaderItem* CreateHeader(QWidget* screen);
// The object's icon at 39 x 39 and its name; nothing without either.
void FillHeader(POIHeaderItem* header, const ns_PlaceSearch::ISearchableMapObject* object);
// Each (child, slot of the flow) by the child's clicked(); missing children are skipped.
void ConnectButtons(QWidget* screen, QObject* flow, std::initializer_list<std::pair<const char*, const char*>> buttons);
// Sets a text box's content; a missing box is skipped.
void SetText(QWidget* screen, const char* name, const QString& text);
// Moving: the arrows point at the object, relative to the heading, and the text box hides;
// standing: the arrows hide and the text box shows the compass direction. Missing children
// are skipped.
void ShowDirection(QWidget* screen, const ns_PlaceSearch::CPositionInfo_Ptr& info,
                   std::initializer_list<const char*> arrows, const char* text);

}  // namespace PoiDetailPages

class POIDetailScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    POIDetailScreen(QObject* flow, QWidget* parent);
    ~POIDetailScreen() override;

public slots:
    void OnItemUpdated();

protected:
    void OnLayoutLoaded() override;

private:
    const ns_PlaceSearch::ISearchableMapObject* m_object = nullptr;
    QPointer<POIHeaderItem> m_header;
};
