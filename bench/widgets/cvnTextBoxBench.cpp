// A language switch refits every text box of a screen: 30 one-line boxes get the new
// language's texts and their font again (as a retranslation does), each fitted by compressing,
// shrinking and eliding. The baseline elides the same texts to the same widths with
// QFontMetrics::elidedText. Prints microseconds per switch for both and their ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <QStringList>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "ControlsLanguage.h"
#include "CvnTextBox.h"
#include "cvnWidgetTesting.h"
#include "cvnWidgetBenchMain.h"

namespace {

constexpr int kBoxes = 30;
constexpr int kPixelSize = 16;
const QSize kBoxSize(120, 24);

// Screen texts of two languages, short ones that fit and long ones that do not.
const QStringList kEnglish = {
    "Where To?", "Map", "Trip Computer", "Waypoint Manager", "Track Manager", "Route Planner",
    "Setup", "Profile Change", "Area Calculation", "Satellite Status", "Sight 'N Go", "Alarm Clock",
    "Calculator", "Stopwatch", "Sun and Moon", "Hunting and Fishing", "Geocaches", "Proximity Alarms",
    "Waypoint Averaging", "Change Profile", "Reset Trip Data", "Delete All Waypoints",
    "Recalculate the route when off course", "Show the elevation plot", "Map Information", "Compass",
    "Altimeter", "Video Player", "Picture Viewer", "Review the current track log"};
const QStringList kGerman = {
    "Zieleingabe", "Karte", "Reisecomputer", "Wegpunkt-Manager", "Track-Manager", "Routenplaner",
    "Einstellungen", "Profilwechsel", "Flächenberechnung", "Satellitenstatus", "Peilen und Los",
    "Wecker", "Taschenrechner", "Stoppuhr", "Sonne und Mond", "Jagd und Angeln", "Geocaches",
    "Annäherungsalarme", "Wegpunktmittelung", "Profil wechseln", "Reisedaten zurücksetzen",
    "Alle Wegpunkte löschen", "Route bei Kursabweichung neu berechnen", "Höhenprofil anzeigen",
    "Karteninformationen", "Kompass", "Höhenmesser", "Videowiedergabe", "Bildanzeige",
    "Aktuelle Trackaufzeichnung ansehen"};

struct Screen {
    Screen()
    {
        for (int i = 0; i < kBoxes; ++i) {
            auto box = std::make_unique<CvnTextBox>();
            box->resize(kBoxSize);
            box->setScaledContents(true);
            box->setFontPixelSize(kPixelSize);
            boxes.push_back(std::move(box));
        }
    }
    std::vector<std::unique_ptr<CvnTextBox>> boxes;
};

void BM_RefitAfterLanguageSwitch(benchmark::State& state)
{
    Screen screen;
    auto* language = CorvanaControls::ControlsLanguage::Instance();
    bool english = false;
    for (auto _ : state) {
        english = !english;
        language->SetCurrentLanguage(english ? QLocale::English : QLocale::German);
        const QStringList& texts = english ? kEnglish : kGerman;
        for (int i = 0; i < kBoxes; ++i) {
            screen.boxes[i]->setFontPixelSize(kPixelSize);
            screen.boxes[i]->setContent(texts[i]);
        }
    }
    state.counters["boxes"] = kBoxes;
}

void BM_ElideSameTexts(benchmark::State& state)
{
    QFont font(QApplication::font());
    font.setPixelSize(kPixelSize);
    bool english = false;
    for (auto _ : state) {
        english = !english;
        const QStringList& texts = english ? kEnglish : kGerman;
        const QFontMetrics metrics(font);
        for (int i = 0; i < kBoxes; ++i)
            benchmark::DoNotOptimize(metrics.elidedText(texts[i], Qt::ElideRight, kBoxSize.width()));
    }
    state.counters["boxes"] = kBoxes;
}

BENCHMARK(BM_RefitAfterLanguageSwitch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ElideSameTexts)->Unit(benchmark::kMicrosecond);

// The usual table, then both times per switch and the ratio.
class RatioReporter : public TimingReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double refit = Microseconds("BM_RefitAfterLanguageSwitch");
        const double elide = Microseconds("BM_ElideSameTexts");
        if (refit < 0 || elide < 0)
            return;
        std::printf("\n%d boxes per switch: refit %.1f us, elidedText %.1f us, ratio %.1f\n", kBoxes,
                    refit, elide, refit / elide);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks<RatioReporter>(argc, argv);
}
