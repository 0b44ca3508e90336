// Compiling synthetic skins of 7 x 400 and 7 x 800 symbols of 4 styles (the cost should grow
// with the skin), and halo text on a 240 x 320 RGB565 bitmap against Cairo drawing the same
// text on the same face (stroked outline under the filled text).
#include "BenchFontRoot.h"
#include "cvnBenchRatios.h"

#include "cvnCFontEngine.h"
#include "cvnHost.h"
#include "cvnSkinSymbols.h"
#include "cvnSkinWriter.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace W = cvnSkinWriter;
constexpr int kWidth = 240;
constexpr int kHeight = 320;
const char16_t* const kTexts[] = {u"Hamburg Hauptbahnhof", u"Rue de la Paix", u"A7", u"Stra\u00dfe 12"};
const char* const kTextsUtf8[] = {"Hamburg Hauptbahnhof", "Rue de la Paix", "A7", "Stra\xc3\x9f" "e 12"};

std::vector<uint8_t> SyntheticSkin(int symbolsPerTable)
{
    std::array<W::Node, 7> categories;
    for (int t = 0; t < 7; ++t) {
        std::vector<W::Node> symbols;
        for (int s = 0; s < symbolsPerTable; ++s) {
            std::vector<W::Node> styles;
            for (int k = 0; k < 4; ++k) {
                W::Node style = W::Style(1, 0);
                style.Int32(k % 2).Int32(1).Int32(2 + k).Int32(3).Int32(1);
                styles.push_back(style);
            }
            symbols.push_back(W::Symbol(s, {0, 1, 2, 3, 3, 3}, W::List({W::Colour(0x1234), W::Colour(0x4321)}),
                                        W::List(styles), W::List({})));
        }
        categories[t] = W::Category(t, W::List({}), W::List(symbols));
    }
    const std::string bytes = W::Bytes(W::Skin(12, 1, W::List({W::Colour(1), W::Colour(2)}), categories));
    return {bytes.begin(), bytes.end()};
}

void Compile(benchmark::State& state)
{
    const std::vector<uint8_t> skin = SyntheticSkin(static_cast<int>(state.range(0)));
    cvnSkin::cvnSkinDocument document;
    document.Attach(skin.data(), skin.size());
    for (auto _ : state) {
        cvnSkin::cvnSkinSymbols symbols;
        benchmark::DoNotOptimize(symbols.Compile(document, {}));
    }
}


void OursHaloText(benchmark::State& state)
{
    static BenchFontRoot root("cvnFontBench");
    const int slots[] = {0};
    const int sizes[] = {12};
    cvnCFontEngine engine(nullptr, slots, sizes, 1);
    std::vector<uint16_t> pixels(kWidth * kHeight, 0xFFFF);
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            engine.DrawTextHorizontal(pixels.data(), 16, kWidth, kHeight, 0, kTexts[i % 4], 10 + (i % 3) * 50,
                                      20 + i * 7, 0x0000, true, 0xFFFF);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}

void CairoHaloText(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, kBenchFontFile, 0, &face);
    cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, fontFace);
    cairo_set_font_size(cr, 12);
    cairo_set_line_width(cr, 2);
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            cairo_move_to(cr, 10 + (i % 3) * 50, 20 + i * 7);
            cairo_text_path(cr, kTextsUtf8[i % 4]);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_stroke_preserve(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_fill(cr);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    cairo_font_face_destroy(fontFace);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

BENCHMARK(Compile)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(OursHaloText);
BENCHMARK(CairoHaloText);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"Compile 7 x 800 : 7 x 400 symbols", "Compile/800", "Compile/400"},
                                       {"Halo text 40 labels, ours : Cairo", "OursHaloText", "CairoHaloText"}});
}
