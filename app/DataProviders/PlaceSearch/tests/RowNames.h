// The names of a view's rows as a screen reads them.
#pragma once

#include "CListQuery.h"
#include "ItemLists.h"

#include <QString>
#include <QStringList>

namespace placesearchtest {

// "<null>" stands for a row without an item.
inline QStringList RowNames(ns_PlaceSearch::IItemList& view)
{
    QStringList names;
    for (int i = 0; i < view.GetCount(); ++i) {
        ns_PlaceSearch::ISearchableObject_Ptr item;
        view.GetItem(item, i);
        QString name;
        names << (item ? item->GetName(name) : QStringLiteral("<null>"));
    }
    return names;
}

// The rows of the list's view after a refreshing read; none without a view.
inline QStringList RowNames(ns_PlaceSearch::CListQuery& list)
{
    ns_PlaceSearch::IItemList_Ptr view;
    list.GetItems(view, true);
    return view ? RowNames(*view) : QStringList();
}

}  // namespace placesearchtest
