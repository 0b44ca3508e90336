// The skin's symbols in small: a known (table, id) is one colour, any other none; every request
// is recorded.
#pragma once

#include "MapServiceLinks.h"

#include <QColor>
#include <QMap>
#include <QPair>
#include <QPixmap>

#include <vector>

namespace placesearchtest {

class SymbolLink final : public IIconResourcesLink {
public:
    QByteArray SetName(bool, int, int) override { return {}; }
    int SetOfName(bool, int, const QByteArray&) override { return 0; }
    QPixmap SymbolIcon(int table, int identifier, int width, int height) override
    {
        asks.push_back({table, identifier});
        const auto colour = colours.constFind({table, identifier});
        if (colour == colours.constEnd())
            return QPixmap();
        QPixmap pixmap(width, height);
        pixmap.fill(*colour);
        return pixmap;
    }
    QMap<QPair<int, int>, QColor> colours;
    std::vector<QPair<int, int>> asks;
};

}  // namespace placesearchtest
