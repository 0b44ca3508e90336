#include "GeocacheFilterSortBy.h"

#include "CvnPushRadioButton.h"
#include "ProductConfig.h"

#include <QCoreApplication>

namespace {

struct SortKey {
    int value;
    const char* button;
    const char* slot;  // as connect takes it
    const char* text;
};

// In the order the radio buttons are set when the layout loads.
constexpr SortKey kSortKeys[] = {
    {Geocaches::SortName, "btnNameSort", "1SortByName()", QT_TRANSLATE_NOOP("GeocacheFilterSortBy", "Name")},
    {Geocaches::SortGcId, "btnIDSort", "1SortByID()", QT_TRANSLATE_NOOP("GeocacheFilterSortBy", "Geocache ID")},
    {Geocaches::SortType, "btnTypeSort", "1SortByType()", QT_TRANSLATE_NOOP("GeocacheFilterSortBy", "Type")},
    {Geocaches::SortNearest, "btnNearestSort", "1SortByNearest()",
     QT_TRANSLATE_NOOP("GeocacheFilterSortBy", "Nearest")},
    {Geocaches::SortDate, "btnDateSort", "1SortByDate()",
     QT_TRANSLATE_NOOP("GeocacheFilterSortBy", "Date Created")},
    {Geocaches::SortFavPoints, "btnFavoritesSort", "1SortByFavorites()",
     QT_TRANSLATE_NOOP("GeocacheFilterSortBy", "Favorites")},
};

// Model kind 2 shows these three keys but leaves their buttons unconnected: a press checks the
// button and changes nothing.
bool UnconnectedOnKindTwo(int value)
{
    return value == Geocaches::SortGcId || value == Geocaches::SortType || value == Geocaches::SortDate;
}

constexpr int kLimitedModelKind = 2;

}  // namespace

GeocacheFilterSortBy::GeocacheFilterSortBy(Geocaches::IGeocachesSSProviderPtr provider, QObject* owner,
                                           QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_provider(std::move(provider))
{
}

GeocacheFilterSortBy::~GeocacheFilterSortBy() = default;

void GeocacheFilterSortBy::OnLayoutLoaded()
{
    const bool limited = ProductConfig::GetModelKind() == kLimitedModelKind;
    if (m_provider != nullptr) {
        int key = 0;
        if (!m_provider->GetSort(key))
            key = 0;
        for (const SortKey& sort : kSortKeys) {
            auto* radio = findChild<CvnPushRadioButton*>(QLatin1String(sort.button));
            if (radio == nullptr)
                continue;
            radio->setChecked(sort.value == key);
            if (!limited || !UnconnectedOnKindTwo(sort.value))
                connect(radio, SIGNAL(clicked()), this, sort.slot);
        }
    }
    QObject* flow = parent();
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow,
                  limited ? SLOT(OnFiltersBackClicked()) : SLOT(OnBackFromFilterSubscreen()));
    if (flow != nullptr)
        connect(this, SIGNAL(FilterSelected()), flow, SLOT(OnFilterSelected()));
}

void GeocacheFilterSortBy::OnLayoutUnloading()
{
    if (QObject* flow = parent())
        disconnect(this, SIGNAL(FilterSelected()), flow, SLOT(OnFilterSelected()));
}

QString GeocacheFilterSortBy::GetSortByText(Geocaches::IGeocachesSSProviderPtr provider)
{
    int key = 0;
    if (provider == nullptr || !provider->GetSort(key))
        return QString();
    for (const SortKey& sort : kSortKeys) {
        if (sort.value == key)
            return QCoreApplication::translate("GeocacheFilterSortBy", sort.text);
    }
    return QString();
}

void GeocacheFilterSortBy::SortBy(int key)
{
    if (m_provider != nullptr)
        m_provider->SetSort(key);
    emit FilterSelected();
}

void GeocacheFilterSortBy::SortByName()
{
    SortBy(Geocaches::SortName);
}

void GeocacheFilterSortBy::SortByID()
{
    SortBy(Geocaches::SortGcId);
}

void GeocacheFilterSortBy::SortByDate()
{
    SortBy(Geocaches::SortDate);
}

void GeocacheFilterSortBy::SortByType()
{
    SortBy(Geocaches::SortType);
}

void GeocacheFilterSortBy::SortByNearest()
{
    SortBy(Geocaches::SortNearest);
}

void GeocacheFilterSortBy::SortByFavorites()
{
    SortBy(Geocaches::SortFavPoints);
}

QString GeocacheFilterShowScreen::GetShowText(Geocaches::IGeocachesSSProviderPtr provider)
{
    return provider != nullptr ? QCoreApplication::translate("GeocacheFilterShowScreen", "All") : QString();
}
