// A list that is also the entry the screens show for it (a group that opens as a level): it is
// named by its title and shows the default object icon.
#pragma once

#include "ObjectIcons.h"
#include "PlaceSearchObjects.h"

#include <QPixmap>
#include <QString>

namespace ns_PlaceSearch {

template <typename List>
class CListAsEntry : public List, public ISearchableObject {
public:
    using List::List;
    int GetType() override { return 0; }
    QString& GetName(QString& out) override
    {
        this->GetTitle(out);
        return out;
    }
    QPixmap& GetIcon(QPixmap& out, int /*width*/, int /*height*/) override
    {
        out = GetDefaultObjectIcon();
        return out;
    }
};

}  // namespace ns_PlaceSearch
