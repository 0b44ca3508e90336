#include "GeocacheFilterType.h"

#include "GeocacheDisplayHelpers.h"
#include "GeocacheFilterSummary.h"
#include "GeocacheFilterTypeItem.h"

#include "CorvanaControls.h"
#include "CvnList.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "ScrollButtonsWidget.h"
#include "UiHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

#include <array>
#include <vector>

namespace {

// One row of a kind: its value bit and its picture, a position in the kind's template
// indicator or a file loaded by path.
struct RowValue {
    uint32_t value;
    int position;
    const char* path;
};

constexpr RowValue kStatusRows[] = {
    {0x02, 1, nullptr}, {0x04, 4, nullptr}, {0x01, 2, nullptr}, {0x08, 3, nullptr},
    {0x10, 0, ":/Icons/i_HasTrackables.mif"}, {0x20, 0, ":/Icons/i_Bookmarked.mif"},
};
constexpr RowValue kSizeRows[] = {
    {0x01, 5, nullptr}, {0x02, 1, nullptr}, {0x04, 2, nullptr}, {0x08, 3, nullptr},
    {0x10, 4, nullptr}, {0x20, 6, nullptr}, {0x40, 5, nullptr},
};

// The type icons as the rows show them.
constexpr int kTypeIconSize = 20;

std::vector<RowValue> RowsOf(int kind)
{
    std::vector<RowValue> rows;
    switch (kind) {
    case GcFilterStatus:
        rows.assign(std::begin(kStatusRows), std::end(kStatusRows));
        break;
    case GcFilterSize:
        rows.assign(std::begin(kSizeRows), std::end(kSizeRows));
        break;
    case GcFilterType:
        for (int i = 0; i < Geocaches::kTypeCount; ++i)
            rows.push_back({1u << i, 0, nullptr});
        break;
    case GcFilterDifficulty:
    case GcFilterTerrain:
        // "No rating" (bit 0) is never offered; the picture is the rating indicator's.
        for (int i = 1; i < Geocaches::kRatingCount; ++i)
            rows.push_back({1u << i, RatingIndicatorStatus(int(1u << i)), nullptr});
        break;
    default:
        break;
    }
    return rows;
}

const char* TemplateOf(int kind)
{
    switch (kind) {
    case GcFilterStatus:
        return "statGeocacheStatus";
    case GcFilterSize:
        return "statCacheSize";
    case GcFilterDifficulty:
    case GcFilterTerrain:
        return "statDiffAndTerrain";
    default:
        return nullptr;
    }
}

const char* ToggleSlotOf(int kind)
{
    switch (kind) {
    case GcFilterStatus:
        return SLOT(OnSetStatusFilter(int));
    case GcFilterSize:
        return SLOT(OnSetSizeFilter(int));
    case GcFilterType:
        return SLOT(OnSetTypeFilter(int));
    case GcFilterDifficulty:
        return SLOT(OnSetDiffFilter(int));
    case GcFilterTerrain:
        return SLOT(OnSetTerrainFilter(int));
    default:
        return nullptr;
    }
}

std::array<uint32_t, kGeocacheFilterKindCount>& Saved()
{
    static std::array<uint32_t, kGeocacheFilterKindCount> masks{
        Geocaches::kAllStatuses, Geocaches::kAllSizes, Geocaches::kAllTypes, Geocaches::kAllRatings,
        Geocaches::kAllRatings};
    return masks;
}

GeocacheFilterTypeItem* RowAround(QWidget* widget)
{
    for (QWidget* up = widget; up != nullptr; up = up->parentWidget()) {
        if (auto* row = qobject_cast<GeocacheFilterTypeItem*>(up))
            return row;
    }
    return nullptr;
}

bool Within(const QWidget* outer, const QWidget* widget)
{
    return outer != nullptr && widget != nullptr && (outer == widget || outer->isAncestorOf(widget));
}

}  // namespace

uint32_t SavedFilterSelection::Get(int kind)
{
    return kind >= 0 && kind < kGeocacheFilterKindCount ? Saved()[std::size_t(kind)] : 0;
}

void SavedFilterSelection::Set(int kind, uint32_t mask)
{
    if (kind >= 0 && kind < kGeocacheFilterKindCount)
        Saved()[std::size_t(kind)] = mask;
}

void SavedFilterSelection::ResetForTest()
{
    for (int kind = 0; kind < kGeocacheFilterKindCount; ++kind)
        Set(kind, GeocacheFilterAllValue(kind));
}

GeocacheFilterType::GeocacheFilterType(int kind, Geocaches::IGeocachesSSProviderPtr provider, QObject* owner,
                                       QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_provider(std::move(provider)), m_kind(kind)
{
}

GeocacheFilterType::~GeocacheFilterType() = default;

QString GeocacheFilterType::RowName(int kind, uint32_t value)
{
    return QStringLiteral("btn__%1__%2").arg(kind).arg(value);
}

CvnList* GeocacheFilterType::List() const
{
    return findChild<CvnList*>(QStringLiteral("listTypes"));
}

uint32_t GeocacheFilterType::Mask() const
{
    return GeocacheFilterMask(m_provider.data(), m_kind);
}

void GeocacheFilterType::SetMask(uint32_t mask)
{
    SetGeocacheFilterMask(m_provider.data(), m_kind, mask);
}

uint32_t GeocacheFilterType::AllValue() const
{
    return GeocacheFilterAllValue(m_kind);
}

void GeocacheFilterType::OnLayoutLoaded()
{
    m_header = findChild<QAbstractButton*>(QStringLiteral("btnHeader"));
    m_listType = findChild<QAbstractButton*>(QStringLiteral("btnListType"));
    if (m_header != nullptr)
        SetFocusedWidget(m_header);
    m_firstRow = nullptr;
    m_lastRow = nullptr;
    CvnList* list = List();
    FitAboveBottomBar(this, list);
    SetupScrollButtons(this, list);
    for (const char* name : {"statCacheSize", "statGeocacheStatus", "statDiffAndTerrain"}) {
        if (QWidget* indicator = findChild<QWidget*>(QLatin1String(name)))
            indicator->hide();
    }
    if (m_provider != nullptr) {
        BuildRows();
        UpdateHeader();
    }
    if (list != nullptr && CorvanaControls::IsKeypadNavigation())
        connect(list, SIGNAL(clicked(QModelIndex)), this, SLOT(OnItemClicked(QModelIndex)));
    if (auto* back = findChild<QAbstractButton*>(QStringLiteral("btnBack")))
        connect(back, SIGNAL(clicked()), this, SLOT(OnBack()));
    if (Owner() != nullptr)
        connect(this, SIGNAL(FilterUpdated()), Owner(), SLOT(OnFilterUpdated()));
    if (m_header != nullptr)
        connect(m_header, SIGNAL(clicked()), this, SLOT(OnBack()));
}

void GeocacheFilterType::OnLayoutUnloading()
{
    if (Owner() != nullptr)
        disconnect(this, SIGNAL(FilterUpdated()), Owner(), SLOT(OnFilterUpdated()));
}

void GeocacheFilterType::BuildRows()
{
    for (const RowValue& row : RowsOf(m_kind))
        AddFilterRow(row.value, row.position, row.path);
}

QPixmap GeocacheFilterType::RowIcon(uint32_t value, int position, const char* path)
{
    if (m_kind == GcFilterType) {
        Geocaches::IGeocachesDataManagerPtr manager;
        InvokeBySignature(parent(), "1QueryInterface(Geocaches::IGeocachesDataManagerPtr*)",
                          Q_ARG(Geocaches::IGeocachesDataManagerPtr*, &manager));
        if (manager == nullptr)
            return QPixmap();
        // A new cache never saved lends its type's icon.
        const Geocaches::IGeocachePtr cache = manager->CreateObject();
        if (cache == nullptr)
            return QPixmap();
        cache->SetType(value);
        return cache->GetIcon(kTypeIconSize, kTypeIconSize);
    }
    const char* templateName = TemplateOf(m_kind);
    auto* indicator = templateName != nullptr ? findChild<CvnStatusIndicator*>(QLatin1String(templateName)) : nullptr;
    if (indicator == nullptr)
        return QPixmap();
    if (path != nullptr)
        return QPixmap(QLatin1String(path));
    indicator->setStatus(position);
    return indicator->getImage();
}

void GeocacheFilterType::AddFilterRow(uint32_t value, int position, const char* path)
{
    const QString name = RowName(m_kind, value);
    GeocacheFilterTypeItem* row = findChild<GeocacheFilterTypeItem*>(name);
    if (row == nullptr) {
        row = new GeocacheFilterTypeItem(int(value), GeocacheFilterValueText(m_kind, value),
                                         RowIcon(value, position, path), this);
        row->setObjectName(name);
        if (CvnList* list = List()) {
            list->AddWidgetItem(row);
            if (CorvanaControls::IsKeypadNavigation()) {
                if (m_firstRow == nullptr)
                    m_firstRow = row;
                m_lastRow = row;
            }
        }
        if (const char* slot = ToggleSlotOf(m_kind))
            connect(row, SIGNAL(SetFilter(int)), this, slot);
    }
    row->SetChecked((Mask() & value) != 0);
}

void GeocacheFilterType::UpdateHeader()
{
    auto* header = findChild<CvnTextBox*>(QStringLiteral("txtHeader"));
    auto* summary = findChild<CvnTextBox*>(QStringLiteral("txtTypes"));
    if (header == nullptr || summary == nullptr)
        return;
    switch (m_kind) {
    case GcFilterStatus:
        header->setContent(tr("Status:"));
        break;
    case GcFilterSize:
        header->setContent(tr("Size:"));
        break;
    case GcFilterType:
        header->setContent(tr("Type:"));
        break;
    case GcFilterDifficulty:
        header->setContent(tr("Difficulty:"));
        break;
    case GcFilterTerrain:
        header->setContent(tr("Terrain:"));
        break;
    default:
        break;
    }
    SetSummary(Mask());
    ApplySelectionMode();
}

void GeocacheFilterType::ApplySelectionMode()
{
    if (Mask() != AllValue()) {
        SaveSelection();
        ShowSelectedTypes();
    } else {
        ShowAllTypes();
    }
}

void GeocacheFilterType::SaveSelection()
{
    SavedFilterSelection::Set(m_kind, Mask());
}

void GeocacheFilterType::SetSummary(uint32_t mask)
{
    if (auto* summary = findChild<CvnTextBox*>(QStringLiteral("txtTypes")))
        summary->setContent(GeocacheFilterSummaryText(mask, AllValue(), m_kind));
}

void GeocacheFilterType::SetButtonLabel(const QString& text)
{
    if (auto* label = findChild<CvnTextBox*>(QStringLiteral("txtButtonLabel")))
        label->setContent(text);
}

void GeocacheFilterType::BindListType(const char* slot)
{
    if (m_listType == nullptr)
        return;
    disconnect(m_listType, SIGNAL(clicked()), nullptr, nullptr);
    connect(m_listType, SIGNAL(clicked()), this, slot);
}

void GeocacheFilterType::SetAllRows()
{
    for (GeocacheFilterTypeItem* row : findChildren<GeocacheFilterTypeItem*>())
        row->SetChecked(true);
    SetMask(AllValue());
    emit FilterUpdated();
}

void GeocacheFilterType::CheckRowsFromMask(uint32_t mask)
{
    for (GeocacheFilterTypeItem* row : findChildren<GeocacheFilterTypeItem*>())
        row->SetChecked((mask & uint32_t(row->GetValue())) != 0);
}

void GeocacheFilterType::ShowAllTypes()
{
    const QString all = tr("All");
    SetButtonLabel(all);
    if (auto* summary = findChild<CvnTextBox*>(QStringLiteral("txtTypes")))
        summary->setContent(all);
    BindListType(SLOT(ShowSelectedTypes()));
    SaveSelection();
    SetAllRows();
}

void GeocacheFilterType::ShowSelectedTypes()
{
    SetButtonLabel(tr("Selected"));
    BindListType(SLOT(ShowAllTypes()));
    const uint32_t saved = SavedFilterSelection::Get(m_kind);
    SetMask(saved);
    CheckRowsFromMask(saved);
    SetSummary(saved);
    BuildRows();
    emit FilterUpdated();
}

void GeocacheFilterType::UpdateListTypeButton(bool all)
{
    auto* label = findChild<CvnTextBox*>(QStringLiteral("txtButtonLabel"));
    if (label == nullptr)
        return;
    const QString wanted = all ? tr("All") : tr("Selected");
    if (label->content() == wanted || m_listType == nullptr)
        return;
    label->setContent(wanted);
    BindListType(all ? SLOT(ShowSelectedTypes()) : SLOT(ShowAllTypes()));
}

void GeocacheFilterType::Toggle(int kind, int value)
{
    Geocaches::IGeocachesSSProvider* provider = m_provider.data();
    const uint32_t mask = GeocacheFilterMask(provider, kind) ^ uint32_t(value);
    SetGeocacheFilterMask(provider, kind, mask);
    UpdateListTypeButton(mask == GeocacheFilterAllValue(kind));
    SaveSelection();
    if (auto* summary = findChild<CvnTextBox*>(QStringLiteral("txtTypes")))
        summary->setContent(GeocacheFilterSummaryText(mask, GeocacheFilterAllValue(kind), kind));
    emit FilterUpdated();
}

void GeocacheFilterType::OnSetSizeFilter(int iFilter)
{
    Toggle(GcFilterSize, iFilter);
}

void GeocacheFilterType::OnSetTypeFilter(int iFilter)
{
    Toggle(GcFilterType, iFilter);
}

void GeocacheFilterType::OnSetStatusFilter(int iFilter)
{
    Toggle(GcFilterStatus, iFilter);
}

void GeocacheFilterType::OnSetDiffFilter(int iFilter)
{
    Toggle(GcFilterDifficulty, iFilter);
}

void GeocacheFilterType::OnSetTerrainFilter(int iFilter)
{
    Toggle(GcFilterTerrain, iFilter);
}

void GeocacheFilterType::OnItemClicked(QModelIndex Ind)
{
    CvnList* list = List();
    QListWidgetItem* item = list != nullptr ? list->item(Ind.row()) : nullptr;
    if (auto* row = item != nullptr ? qobject_cast<GeocacheFilterTypeItem*>(list->itemWidget(item)) : nullptr)
        row->Click();
}

void GeocacheFilterType::OnBack()
{
    bool anyShown = false;
    bool anyChecked = false;
    for (GeocacheFilterTypeItem* row : findChildren<GeocacheFilterTypeItem*>()) {
        if (row->isHidden())
            continue;
        anyShown = true;
        anyChecked = anyChecked || row->IsChecked();
    }
    if (anyShown && !anyChecked) {
        ExecMessageBoxFlow(tr("At least one checkbox should be checked"), QStringLiteral("Warning"), 0x1010,
                           QString(), 0);
        return;
    }
    InvokeBySignature(Owner(), "1OnBackFromFilterSubscreen()");
}

GeocacheFilterType::Focus GeocacheFilterType::Where() const
{
    QWidget* focus = QApplication::focusWidget();
    if (!Within(this, focus))
        focus = FocusedWidget();
    if (Within(m_header, focus))
        return Focus::Header;
    if (Within(m_listType, focus))
        return Focus::ListType;
    GeocacheFilterTypeItem* row = RowAround(focus);
    if (row != nullptr && row == m_firstRow)
        return Focus::FirstRow;
    if (row != nullptr && row == m_lastRow)
        return Focus::LastRow;
    return Focus::Other;
}

void GeocacheFilterType::FocusOn(QWidget* widget)
{
    if (widget != nullptr)
        SetFocusedWidget(widget);
}

void GeocacheFilterType::ScrollListToFirst()
{
    CvnList* list = List();
    if (list == nullptr || list->count() == 0)
        return;
    list->setCurrentRow(0);
    list->scrollToItem(list->item(0));
}

void GeocacheFilterType::ScrollListToLast()
{
    CvnList* list = List();
    if (list == nullptr || list->count() == 0)
        return;
    list->setCurrentRow(list->count() - 1);
    list->scrollToItem(list->item(list->count() - 1));
}

void GeocacheFilterType::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat() || m_header == nullptr || m_listType == nullptr || m_lastRow == nullptr) {
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
    const Focus at = Where();
    switch (event->key()) {
    case Qt::Key_Plus:
        if (at == Focus::Header || at == Focus::FirstRow)
            return;
        if (at == Focus::ListType) {
            FocusOn(m_header);
            return;
        }
        ScrollListToFirst();
        FocusOn(m_firstRow);
        return;
    case Qt::Key_Minus:
        ScrollListToLast();
        FocusOn(m_lastRow);
        return;
    case Qt::Key_Up:
        if (at == Focus::FirstRow) {
            FocusOn(m_listType);
        } else if (at == Focus::ListType) {
            FocusOn(m_header);
        } else if (at == Focus::Header) {
            ScrollListToLast();
            FocusOn(m_lastRow);
        } else {
            TescaBaseScreen::keyReleaseEvent(event);
        }
        return;
    case Qt::Key_Down:
        if (at == Focus::Header) {
            FocusOn(m_listType);
        } else if (at == Focus::ListType) {
            ScrollListToFirst();
            FocusOn(m_firstRow);
        } else if (at == Focus::LastRow) {
            ScrollListToFirst();
            FocusOn(m_header);
        } else {
            TescaBaseScreen::keyReleaseEvent(event);
        }
        return;
    default:
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
}
