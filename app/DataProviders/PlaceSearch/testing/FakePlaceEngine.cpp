#include "FakePlaceEngine.h"

#include "cvnCGenericOutput.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"

#include <algorithm>

namespace ns_PlaceSearch::fakeengine {

namespace {

const char16_t* Units(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

bool BeginsWith(const QString& name, const QString& text)
{
    return text.isEmpty() || name.startsWith(text, Qt::CaseInsensitive);
}

}  // namespace

cvnBCPlace* MakeFakePlace(const FakePlace& place)
{
    switch (place.kind) {
    case cvnPlaceKind15::kKind: {
        auto* entry = new cvnPlaceKind15();
        entry->SetName(Units(place.name));
        return entry;
    }
    case cvnPlaceKind16::kKind: {
        auto* point = new cvnPlaceKind16();
        point->SetName(Units(place.name));
        point->SetDistance(place.distance);
        point->SetRecordId(1);
        return point;
    }
    default: {
        auto* object = new cvnPlaceKind11();
        object->SetName(Units(place.name));
        object->SetDistance(place.distance);
        cvnPlaceMapRef ref;
        ref.record = 1;
        object->SetMapRef(ref);
        return object;
    }
    }
}

QString FakePlaceName(const cvnBCPlace* place)
{
    if (place == nullptr)
        return {};
    const char16_t* name = nullptr;
    switch (place->GetKind()) {
    case cvnPlaceKind11::kKind:
    case cvnPlaceKind12::kKind:
        name = static_cast<const cvnPlaceKind11*>(place)->GetName();
        break;
    case cvnPlaceKind15::kKind:
        name = static_cast<const cvnPlaceKind15*>(place)->GetName();
        break;
    case cvnPlaceKind16::kKind:
        name = static_cast<const cvnPlaceKind16*>(place)->GetName();
        break;
    default:
        return {};
    }
    return QString::fromUtf16(name);
}

float FakePlaceDistance(const cvnBCPlace* place)
{
    if (place == nullptr)
        return -1.0f;
    switch (place->GetKind()) {
    case cvnPlaceKind11::kKind:
    case cvnPlaceKind12::kKind:
        return static_cast<const cvnPlaceKind11*>(place)->GetDistance();
    case cvnPlaceKind16::kKind:
        return static_cast<const cvnPlaceKind16*>(place)->GetDistance();
    default:
        return -1.0f;
    }
}

void FakePlaceEngine::AddPlace(const FakePlace& place)
{
    std::lock_guard lock(m_mutex);
    m_catalogue.push_back(place);
}

void FakePlaceEngine::AddPlaces(const QString& prefix, int count, float step)
{
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < count; ++i)
        m_catalogue.push_back({prefix + QString::number(i + 1), step * static_cast<float>(i + 1), 11});
}

int FakePlaceEngine::SearchByName(const QString& text, int limit, PlaceOutput& out)
{
    ++m_searchCalls;
    Gate();
    std::vector<FakePlace> found;
    {
        std::lock_guard lock(m_mutex);
        m_log.push_back(QStringLiteral("name:%1:%2").arg(text).arg(limit));
        for (const FakePlace& place : m_catalogue) {
            if (limit >= 0 && static_cast<int>(found.size()) >= limit)
                break;
            if (BeginsWith(place.name, text))
                found.push_back(place);
        }
    }
    for (const FakePlace& place : found)
        out.Add(MakeFakePlace(place));
    return static_cast<int>(found.size());
}

int FakePlaceEngine::SearchNearest(const QString& text, double radius, int limit, PlaceOutput& out)
{
    ++m_searchCalls;
    Gate();
    std::vector<FakePlace> found;
    {
        std::lock_guard lock(m_mutex);
        m_log.push_back(QStringLiteral("nearest:%1:%2").arg(text).arg(limit));
        for (const FakePlace& place : m_catalogue) {
            if (BeginsWith(place.name, text) && (radius < 0.0 || static_cast<double>(place.distance) <= radius))
                found.push_back(place);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const FakePlace& a, const FakePlace& b) { return a.distance < b.distance; });
    if (limit >= 0 && static_cast<int>(found.size()) > limit)
        found.resize(static_cast<size_t>(limit));
    for (const FakePlace& place : found)
        out.Add(MakeFakePlace(place));
    return static_cast<int>(found.size());
}

void FakePlaceEngine::AddStep(const FakeEngineStep& step)
{
    std::lock_guard lock(m_mutex);
    m_steps.push_back(step);
}

int32_t FakePlaceEngine::RunStep(PlaceOutput& out, const Progress& progress)
{
    ++m_stepCalls;
    Gate();
    FakeEngineStep step;
    {
        std::lock_guard lock(m_mutex);
        if (m_nextStep >= m_steps.size())
            return 0;
        step = m_steps[m_nextStep++];
        m_lastRadius = step.radius;
    }
    int found = 0;
    for (const FakePlace& place : step.places) {
        out.Add(MakeFakePlace(place));
        ++found;
        if (progress && !progress(found, step.radius))
            break;
    }
    return step.result;
}

bool FakePlaceEngine::HasStepLeft() const
{
    std::lock_guard lock(m_mutex);
    return m_nextStep < m_steps.size();
}

double FakePlaceEngine::LastRadius() const
{
    std::lock_guard lock(m_mutex);
    return m_lastRadius;
}

void FakePlaceEngine::SetResolveResult(const QString& name, int32_t code)
{
    std::lock_guard lock(m_mutex);
    m_resolveResults.emplace_back(name, code);
}

int32_t FakePlaceEngine::Resolve(cvnBCPlace* place, const std::function<bool()>& abortTest)
{
    ++m_resolveCalls;
    if (place == nullptr || (abortTest && abortTest()))
        return kFailure;
    const QString name = FakePlaceName(place);
    int32_t code = 0;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [resultName, resultCode] : m_resolveResults) {
            if (resultName == name)
                code = resultCode;
        }
    }
    if (!IsFailure(code) && place->GetKind() == cvnPlaceKind16::kKind)
        static_cast<cvnPlaceKind16*>(place)->SetDistance(0.5f);
    return code;
}

void FakePlaceEngine::HoldNextSearch()
{
    std::lock_guard lock(m_mutex);
    m_holdNext = true;
    m_held = false;
    m_released = false;
}

void FakePlaceEngine::Release()
{
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_holdNext = false;
    }
    m_changed.notify_all();
}

void FakePlaceEngine::WaitUntilHeld()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_held || m_released; });
}

void FakePlaceEngine::Gate()
{
    std::unique_lock lock(m_mutex);
    if (!m_holdNext)
        return;
    m_holdNext = false;
    m_held = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_released; });
    m_held = false;
}

std::vector<QString> FakePlaceEngine::SearchLog() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

class FakePlaceDatabases::Database : public IPlaceDatabase {
public:
    class RegionEntry : public IPlaceRegion {
    public:
        explicit RegionEntry(const Region& region) : m_region(region) {}
        QByteArray GetName() const override { return m_region.name; }
        void GetBoundingBox(double out[4]) const override
        {
            for (int i = 0; i < 4; ++i)
                out[i] = m_region.box[i];
        }

    private:
        Region m_region;
    };

    Database(const QByteArray& path, int kind, const std::vector<Region>& regions) : m_path(path), m_kind(kind)
    {
        for (const Region& region : regions)
            m_regions.push_back(std::make_unique<RegionEntry>(region));
    }
    QByteArray GetPath() const override { return m_path; }
    int GetKind() const override { return m_kind; }
    int GetRegionCount() const override { return static_cast<int>(m_regions.size()); }
    const IPlaceRegion* GetRegion(int index) const override
    {
        if (index < 0 || index >= GetRegionCount())
            return nullptr;
        return m_regions[static_cast<size_t>(index)].get();
    }

private:
    QByteArray m_path;
    int m_kind;
    std::vector<std::unique_ptr<RegionEntry>> m_regions;
};

FakePlaceDatabases::FakePlaceDatabases() = default;
FakePlaceDatabases::~FakePlaceDatabases() = default;

int FakePlaceDatabases::AddDatabase(const QByteArray& path, int kind, const std::vector<Region>& regions)
{
    m_databases.push_back(std::make_unique<Database>(path, kind, regions));
    return static_cast<int>(m_databases.size()) - 1;
}

int FakePlaceDatabases::GetCount() const
{
    return static_cast<int>(m_databases.size());
}

const IPlaceDatabase* FakePlaceDatabases::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_databases[static_cast<size_t>(index)].get();
}

}  // namespace ns_PlaceSearch::fakeengine
