// The field-note input screen over the layouts library and the stand-in pictures: a 4 KB note
// with 100 faces loaded with SetText, read back with GetText, and 100 cursor steps (1000 in the
// second figure, which must stay ten times the walk, not more), against a plain QTextEdit doing
// the same visible work: the field's size, shown, setPlainText of the same text with the cursor
// moved to its end and kept in view (the screen leaves it there and must show it), toPlainText,
// and the same steps, each kept in view. A hidden edit lays out nothing and would measure only
// the screen's layout. Medians of 5 runs. Prints the ratios. Not run by the tests.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"
#include "cvnScreenBenchStage.h"

#include "GeocacheFieldNoteInputScreen.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextEdit>

namespace {

struct Stage : cvnBenchScreens::ScreenStage {
    Stage() : ScreenStage("cvnFieldNoteBench", {.productConfig = true, .unitFormatter = true}) {}
};

Stage* g_stage = nullptr;

// 100 pieces of 36 characters, each followed by a face: 4000 characters.
QString Note()
{
    static const char* const kFaces[] = {"[:)]", "[;)]", "[:D]", "[8D]"};
    QString note;
    for (int i = 0; i < 100; ++i)
        note += QStringLiteral("Found it by the old oak, TFTC %1   ").arg(i % 10, 2) + QLatin1String(kFaces[i % 4]);
    return note;
}

void RoundTrip(benchmark::State& state, int steps)
{
    if (!g_stage->Ready()) {
        state.SkipWithError("no layout host");
        return;
    }
    GeocacheFieldNoteInputScreen screen(nullptr, g_stage->host);
    screen.setGeometry(0, 0, 240, 320);
    screen.show();
    QCoreApplication::processEvents();
    const QString note = Note();
    for (auto _ : state) {
        screen.SetEditedField(QString(), note, 0);
        benchmark::DoNotOptimize(screen.GetText());
        for (int i = 0; i < steps; ++i)
            screen.MoveCursor(i % 2 == 0 ? 0 : 1);
    }
    if (screen.GetText() != note)
        state.SkipWithError("the note did not come back unchanged");
}

void BM_FieldNote100Steps(benchmark::State& state) { RoundTrip(state, 100); }
void BM_FieldNote1000Steps(benchmark::State& state) { RoundTrip(state, 1000); }

// The screen's edit field is 184 x 62.
void BM_PlainText(benchmark::State& state)
{
    QTextEdit edit;
    edit.setGeometry(0, 0, 184, 62);
    edit.show();
    QCoreApplication::processEvents();
    const QString note = Note();
    for (auto _ : state) {
        edit.setPlainText(note);
        edit.moveCursor(QTextCursor::End);
        benchmark::DoNotOptimize(edit.toPlainText());
        for (int i = 0; i < 100; ++i)
            edit.moveCursor(i % 2 == 0 ? QTextCursor::PreviousCharacter : QTextCursor::NextCharacter);
    }
    if (edit.toPlainText() != note)
        state.SkipWithError("the text did not come back unchanged");
}

BENCHMARK(BM_FieldNote100Steps)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FieldNote1000Steps)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainText)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    return cvnBenchScreens::RunOnStage(argc, argv, g_stage,
                                       {{"field note (100 steps) / QTextEdit, same work", "BM_FieldNote100Steps", "BM_PlainText"},
                                        {"1000 steps / 100 steps", "BM_FieldNote1000Steps", "BM_FieldNote100Steps"}});
}
