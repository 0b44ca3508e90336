#include "POIVisibilityProvider.h"

#include "IProfileSettings.h"

#include <algorithm>

namespace {

constexpr int kHidden = 0;
constexpr int kPartly = 1;
constexpr int kShown = 2;
const QSize kIconSize(38, 38);

PoiCategoryBrowserFactory& Factory()
{
    static PoiCategoryBrowserFactory factory;
    return factory;
}

bool AnyVisible(const POIVisibilityFilter& filter, const PoiCodeList& codes)
{
    return codes != nullptr && filter.IsAnyVisible(*codes);
}

POICategoryItem MakeLine(IPoiCategoryBrowser& browser, int entry)
{
    POICategoryItem line;
    line.icon = browser.GetIcon(entry, kIconSize);
    line.name = browser.GetName(entry);
    line.identifier = browser.GetIdentifier(entry);
    line.codes = browser.GetCodes(entry);
    return line;
}

void BuildSubLevel(IPoiCategoryBrowser& browser, bool hasSubCategories, const POIVisibilityFilter& filter,
                   POICategoryItem& line)
{
    if (!hasSubCategories) {
        if (AnyVisible(filter, line.codes))
            line.state = kShown;
        return;
    }
    const int count = browser.GetCount();
    int shown = 0;
    for (int j = 0; j < count; ++j) {
        if (!browser.IsCategory(j))
            continue;
        POICategoryItem sub = MakeLine(browser, j);
        if (AnyVisible(filter, sub.codes)) {
            sub.state = kShown;
            ++shown;
        }
        line.subCategories.push_back(std::move(sub));
    }
    const int subCount = static_cast<int>(line.subCategories.size());
    if (subCount > 0 && shown == subCount) {
        line.state = kShown;
    } else if (shown > 0) {
        line.state = kPartly;
    } else if (AnyVisible(filter, line.codes)) {
        for (POICategoryItem& sub : line.subCategories)
            sub.state = kShown;
        line.state = kShown;
    }
}

}  // namespace

void SetPoiCategoryBrowserFactory(PoiCategoryBrowserFactory factory)
{
    Factory() = std::move(factory);
}

void POIVisibilityProvider::Load(IProfileSettings* profile)
{
    m_lines.clear();
    m_profile = profile;
    if (profile == nullptr || !Factory())
        return;
    // The browser lives for this load only, whatever path it ends on.
    const std::unique_ptr<IPoiCategoryBrowser> browser = Factory()();
    if (browser == nullptr)
        return;
    const int count = browser->GetCount();
    POIVisibilityFilter filter;
    filter.Parse(profile->GetPoiVisibility());
    for (int i = 0; i < count; ++i) {
        if (!browser->IsCategory(i))
            continue;
        POICategoryItem line = MakeLine(*browser, i);
        const bool hasSubCategories = browser->Enter(i);
        BuildSubLevel(*browser, hasSubCategories, filter, line);
        browser->Leave();
        m_lines.push_back(std::move(line));
    }
}

std::vector<POICategoryItem>* POIVisibilityProvider::Level()
{
    if (m_current == -1)
        return &m_lines;
    if (m_current < 0 || m_current >= static_cast<int>(m_lines.size()))
        return nullptr;
    return &m_lines[static_cast<size_t>(m_current)].subCategories;
}

int POIVisibilityProvider::GetCount()
{
    const std::vector<POICategoryItem>* level = Level();
    return level != nullptr ? static_cast<int>(level->size()) : 0;
}

int POIVisibilityProvider::GetSubCount(int position)
{
    if (m_current != -1 || position < 0 || position >= static_cast<int>(m_lines.size()))
        return 0;
    return static_cast<int>(m_lines[static_cast<size_t>(position)].subCategories.size());
}

POICategoryItem* POIVisibilityProvider::GetItem(int position)
{
    std::vector<POICategoryItem>* level = Level();
    if (level == nullptr || position < 0 || position >= static_cast<int>(level->size()))
        return nullptr;
    return &(*level)[static_cast<size_t>(position)];
}

void POIVisibilityProvider::SetChecked(int position, bool checked)
{
    POICategoryItem* item = GetItem(position);
    if (item == nullptr)
        return;
    const int state = checked ? kShown : kHidden;
    item->state = state;
    if (m_current == -1) {
        for (POICategoryItem& sub : item->subCategories)
            sub.state = state;
        return;
    }
    POICategoryItem& open = m_lines[static_cast<size_t>(m_current)];
    const auto shown = std::count_if(open.subCategories.begin(), open.subCategories.end(),
                                     [](const POICategoryItem& sub) { return sub.state == kShown; });
    open.state = shown == static_cast<long>(open.subCategories.size()) ? kShown : (shown > 0 ? kPartly : kHidden);
}

void POIVisibilityProvider::Save()
{
    if (m_profile == nullptr)
        return;
    POIVisibilityFilter filter;
    for (const POICategoryItem& line : m_lines) {
        if (line.state == kPartly) {
            for (const POICategoryItem& sub : line.subCategories) {
                if (sub.state == kShown && sub.codes != nullptr)
                    filter.AddCodes(*sub.codes);
            }
        } else if (line.state == kShown && line.codes != nullptr) {
            filter.AddCodes(*line.codes);
        }
    }
    m_profile->SetPoiVisibility(filter.ToText());
}
