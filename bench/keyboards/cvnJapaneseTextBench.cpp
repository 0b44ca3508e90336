// The Japanese keyboard's text work against peers: the romaji conversion of 20 to 1000 letters
// against ICU's Latin-Hiragana transliteration of the same text, and dictionary lookups on the
// device's file, cold (each in another block) and warm (the cached block), against a std::map
// of the same records. Prints the ratios.
#include "CJapaneseDictionary.h"
#include "JapaneseDictionaryWriter.h"
#include "RomajiConversion.h"
#include "cvnBenchRatios.h"
#include "cvnHost.h"

#include <unicode/translit.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>

namespace {

std::u16string Romaji(int letters)
{
    static const std::u16string syllables[] = {u"ka", u"nji", u"shi", u"tsu", u"kyo", u"to", u"nn", u"ra", u"me", u"n"};
    std::mt19937 random(7);
    std::u16string text;
    while (int(text.size()) < letters)
        text += syllables[random() % std::size(syllables)];
    text.resize(std::size_t(letters));
    return text;
}

void BM_Convert(benchmark::State& state)
{
    const std::u16string text = Romaji(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertRomajiToKana(text, 1));
}
BENCHMARK(BM_Convert)->Arg(20)->Arg(1000);

void BM_IcuTransliterate(benchmark::State& state)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transliterator(
        icu::Transliterator::createInstance("Latin-Hiragana", UTRANS_FORWARD, status));
    const std::u16string text = Romaji(int(state.range(0)));
    for (auto _ : state) {
        icu::UnicodeString string(reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()));
        transliterator->transliterate(string);
        benchmark::DoNotOptimize(string);
    }
}
BENCHMARK(BM_IcuTransliterate)->Arg(20)->Arg(1000);

struct Dictionary {
    std::unique_ptr<CJapaneseDictionary> reader;
    std::map<std::u16string, std::u16string> records;
    std::vector<std::u16string> spread;  // keys of different blocks, in turn
    std::vector<std::u16string> sameBlock;  // keys of one block
};

Dictionary& TheDictionary()
{
    static Dictionary dictionary = [] {
        Dictionary d;
        std::ifstream in(CVN_SKK_DICTIONARY, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::u16string text;
        cvnJapaneseDictionaryTesting::EucJpToUtf16(bytes, text);
        for (auto& record : cvnJapaneseDictionaryTesting::RecordsFromSkk(text))
            d.records.emplace(record.key, record.value);
        const std::filesystem::path built(CVN_JAPANESE_DICTIONARY);
        cvnHost::SetDeviceRoot(built.parent_path().string());
        d.reader = CJapaneseDictionary::Open(u"\\" + built.filename().u16string());
        std::u16string lastPrefix;
        for (const auto& [key, value] : d.records) {
            const std::u16string prefix = key.substr(0, 2);
            if (prefix != lastPrefix)
                d.spread.push_back(key);
            lastPrefix = prefix;
            if (prefix == u"かん" && d.sameBlock.size() < 64)
                d.sameBlock.push_back(key);
        }
        return d;
    }();
    return dictionary;
}

void BM_LookupCold(benchmark::State& state)
{
    Dictionary& d = TheDictionary();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.reader->Lookup(d.spread[i++ % d.spread.size()]));
}
BENCHMARK(BM_LookupCold);

void BM_LookupWarm(benchmark::State& state)
{
    Dictionary& d = TheDictionary();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.reader->Lookup(d.sameBlock[i++ % d.sameBlock.size()]));
}
BENCHMARK(BM_LookupWarm);

void BM_MapLookup(benchmark::State& state)
{
    Dictionary& d = TheDictionary();
    std::size_t i = 0;
    for (auto _ : state) {
        auto found = d.records.find(d.spread[i++ % d.spread.size()]);
        benchmark::DoNotOptimize(std::u16string(found->second));
    }
}
BENCHMARK(BM_MapLookup);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    cvnBenchRatioReporter reporter({{"conversion of 20 letters / ICU", "BM_Convert/20", "BM_IcuTransliterate/20"},
                                    {"conversion of 1000 letters / ICU", "BM_Convert/1000", "BM_IcuTransliterate/1000"},
                                    {"cold lookup / std::map", "BM_LookupCold", "BM_MapLookup"},
                                    {"warm lookup / std::map", "BM_LookupWarm", "BM_MapLookup"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
