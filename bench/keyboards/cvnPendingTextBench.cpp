// The text-edit output showing a pending text in a field that already holds 1, 10 or 100 KB of
// text (lines of 64 characters), against a plain QTextCursor::insertText of the same pending
// text over the same selection; prints the ratios. Not run by the tests.
#include <QApplication>
#include <QTextCursor>
#include <QTextEdit>
#include <benchmark/benchmark.h>

#include "KeyboardTextEditExternOutput.h"
#include "cvnBenchRatios.h"

namespace {

// A field with kilobytes of text (UTF-16 characters, 1024 to a kilobyte), the cursor at its end.
void Fill(QTextEdit& edit, int kilobytes)
{
    QString text;
    const QString line = QString(63, QLatin1Char('x')) + QLatin1Char('\n');
    while (text.size() < kilobytes * 1024)
        text += line;
    edit.setPlainText(text.left(kilobytes * 1024));
    QTextCursor cursor = edit.textCursor();
    cursor.movePosition(QTextCursor::End);
    edit.setTextCursor(cursor);
}

// The pending texts of a composition, in turn: each replaces the one before.
const QString kPending[] = {QString::fromUtf8("か"), QString::fromUtf8("かん"), QString::fromUtf8("かんじ")};

void BM_SetPendingText(benchmark::State& state)
{
    QTextEdit edit;
    Fill(edit, int(state.range(0)));
    KeyboardTextEditExternOutput output(&edit);
    std::size_t i = 0;
    for (auto _ : state) {
        output.setPendingText(kPending[i++ % std::size(kPending)]);
    }
    benchmark::DoNotOptimize(edit.document()->characterCount());
}

void BM_CursorInsertText(benchmark::State& state)
{
    QTextEdit edit;
    Fill(edit, int(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        QTextCursor cursor = edit.textCursor();
        const int start = cursor.selectionStart();
        cursor.insertText(kPending[i++ % std::size(kPending)]);
        const int end = cursor.position();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
    }
    benchmark::DoNotOptimize(edit.document()->characterCount());
}

// Largest first: the ratios match names by their start, and ".../1" also starts ".../10" and
// ".../100"; the last run matched is the one kept.
BENCHMARK(BM_SetPendingText)->Arg(100)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorInsertText)->Arg(100)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv,
        {{"pending text, 1 KB field / cursor insert", "BM_SetPendingText/1", "BM_CursorInsertText/1"},
         {"pending text, 10 KB field / cursor insert", "BM_SetPendingText/10", "BM_CursorInsertText/10"},
         {"pending text, 100 KB field / cursor insert", "BM_SetPendingText/100", "BM_CursorInsertText/100"}});
}
