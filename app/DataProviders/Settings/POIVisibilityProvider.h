// The POI selection screen's two-level list of the maps' categories, checked from the
// profile's POI_VISIBILITY and written back to it.
#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>
#include <vector>

#include "POIVisibilityFilter.h"

class IProfileSettings;

using PoiCodeList = QSharedPointer<const QList<PoiCategoryCode>>;

// What the provider reads of the place search's category browser, one level at a time.
class IPoiCategoryBrowser {
public:
    virtual ~IPoiCategoryBrowser() = default;
    // The current level's entries.
    virtual int GetCount() = 0;
    virtual bool IsCategory(int entry) = 0;
    virtual QString GetName(int entry) = 0;
    virtual QPixmap GetIcon(int entry, const QSize& size) = 0;
    virtual uint16_t GetIdentifier(int entry) = 0;
    virtual PoiCodeList GetCodes(int entry) = 0;
    // Goes down into the entry; false when that level has no sub-categories.
    virtual bool Enter(int entry) = 0;
    virtual void Leave() = 0;
};

// Opens a browser of the place search on a request with the category-browsing flag set; the
// place search installs it. Without one, or when it gives null, the list is empty.
using PoiCategoryBrowserFactory = std::function<std::unique_ptr<IPoiCategoryBrowser>()>;
void SetPoiCategoryBrowserFactory(PoiCategoryBrowserFactory factory);

struct POICategoryItem {
    int32_t state = 0;  // 0 not shown, 1 some sub-categories shown, 2 shown
    QPixmap icon;
    QString name;
    uint16_t identifier = 0;
    PoiCodeList codes;
    std::vector<POICategoryItem> subCategories;
};

class IPOIVisibility {
public:
    virtual void Load(IProfileSettings* profile) = 0;
    virtual int GetCount() = 0;
    virtual int GetSubCount(int position) = 0;
    // Valid until the next Load; null outside the current level.
    virtual POICategoryItem* GetItem(int position) = 0;
    virtual void SetChecked(int position, bool checked) = 0;
    virtual void Save() = 0;
    virtual void SetCurrentCategory(int position) = 0;
    virtual int GetCurrentCategory() = 0;

    virtual ~IPOIVisibility() = default;
};

Q_DECLARE_INTERFACE(IPOIVisibility, "Kestra2.IPOIVisibility")

class POIVisibilityProvider : public QObject, public IPOIVisibility {
    Q_OBJECT
    Q_INTERFACES(IPOIVisibility)

public:
    explicit POIVisibilityProvider(QObject* parent = nullptr) : QObject(parent) {}

    void Load(IProfileSettings* profile) override;
    int GetCount() override;
    int GetSubCount(int position) override;
    POICategoryItem* GetItem(int position) override;
    void SetChecked(int position, bool checked) override;
    void Save() override;
    void SetCurrentCategory(int position) override { m_current = position; }
    int GetCurrentCategory() override { return m_current; }

private:
    // The current level's lines; null when the current category is no top-level line.
    std::vector<POICategoryItem>* Level();

    IProfileSettings* m_profile = nullptr;
    std::vector<POICategoryItem> m_lines;
    int32_t m_current = -1;
};
