// One key of the address search's city field over 10,000 fake cities (the search step, the
// next-letter fill and the nearest-city lookup) against a fresh city search of the same
// prefix; and the state manager's creation, which the route calculation manager runs once per
// route request. Prints the ratio of the key to the fresh search.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include "AddressSearchEngine.h"
#include "AddressSearchFields.h"
#include "CSmartCitySearch.h"
#include "FakeAddressData.h"

#if __has_include("AddressSearchStateManager.h")
#include "AddressSearchStateManager.h"
#define ADDRESS_BENCH_STATE_MANAGER 1
#endif

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace AddressTesting;

constexpr int kCities = 10000;
constexpr const char16_t* kPrefix = u"BE";
constexpr char16_t kKey = u'R';

// Names of two to four syllables, a third of them beginning "Be"; positions over Europe.
std::vector<cvnCCity> FakeCities()
{
    static const char16_t* syllables[] = {u"ber", u"lin", u"gen", u"bre", u"men", u"ham", u"burg", u"dorf",
                                          u"stadt", u"feld", u"au", u"tal", u"rode", u"heim", u"bach", u"ro"};
    std::mt19937 random(7);
    std::vector<cvnCCity> cities;
    cities.reserve(kCities);
    for (int i = 0; i < kCities; ++i) {
        std::u16string name = i % 3 == 0 ? u"Be" : u"";
        const int count = 2 + static_cast<int>(random() % 3);
        for (int s = 0; s < count; ++s) {
            name += syllables[random() % 16];
        }
        name[0] = static_cast<char16_t>(name[0] - (name[0] >= u'a' ? 32 : 0));
        const double longitude = -5.0 + (random() % 30000) / 1000.0;
        const double latitude = 40.0 + (random() % 20000) / 1000.0;
        cities.push_back(MakeCity(name.c_str(), u"Region", longitude, latitude));
    }
    return cities;
}

struct Bench {
    std::unique_ptr<FakeDatabase> database = std::make_unique<FakeDatabase>("land.db", 5);
    std::unique_ptr<FakeMapSet> mapSet = std::make_unique<FakeMapSet>("Land");
    FakeMapAccess* access = nullptr;
    std::shared_ptr<CAddressSearchEngine> engine;

    Bench()
    {
        auto owned = std::make_unique<FakeMapAccess>();
        access = owned.get();
        mapSet->databases = {database.get()};
        access->mapSets = {mapSet.get()};
        access->descriptors["Land"] = {"Land", kAddressTextNameFlag | kAddressCityLettersFlag};
        access->lists.cities = FakeCities();
        access->longitude = 10.0;
        access->latitude = 50.0;
        engine = std::make_shared<CAddressSearchEngine>(5, std::move(owned));
        engine->OpenCountry(-1);
    }
};

void BM_CityFieldKey(benchmark::State& state)
{
    Bench bench;
    CCitySearchField field(bench.engine, 0);
    for (const char16_t* c = kPrefix; *c != 0; ++c) {
        field.AddChar(*c);
    }
    for (auto _ : state) {
        field.AddChar(kKey);
        benchmark::DoNotOptimize(field.GetNextLetters().data());
        state.PauseTiming();
        field.RemoveLast();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CityFieldKey)->Unit(benchmark::kMicrosecond);

void BM_FreshCitySearch(benchmark::State& state)
{
    Bench bench;
    const std::u16string prefix = std::u16string(kPrefix) + kKey;
    for (auto _ : state) {
        CSmartCitySearch search(bench.engine->GetSearchContext(), 10.0, 50.0, nullptr, nullptr, false,
                                CAddressSearchEngine::kResultLimit);
        for (char16_t c : prefix) {
            search.AppendChar(c);
        }
        std::u16string letters;
        uint8_t tooMany = 0;
        search.GetLetterSet(&letters, &tooMany);
        cvnCCity city;
        benchmark::DoNotOptimize(search.ResolveCity(&city));
    }
}
BENCHMARK(BM_FreshCitySearch)->Unit(benchmark::kMicrosecond);

#ifdef ADDRESS_BENCH_STATE_MANAGER
// Over the running maps; without installed maps it finds no country and gives null.
void BM_CreateStateManager(benchmark::State& state)
{
    for (auto _ : state) {
        auto* manager = CreateStateManager(0);
        benchmark::DoNotOptimize(manager);
        delete manager;
    }
}
BENCHMARK(BM_CreateStateManager)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv, {{"key / fresh search", "BM_CityFieldKey", "BM_FreshCitySearch"}});
}
