// One Hangul letter typed on the Korean keyboard as a person types it (the key's click: the
// screen inserts the letter, the keyboard merges it with the syllable before it and writes the
// field back), into a field of 200 and of 5,000 characters, a line edit and a text edit, against
// QLineEdit::insert of one character into the same line edit. Prints the ratios.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTextEdit>
#include <QWidget>

#include <cstdio>
#include <map>
#include <vector>
#include <memory>
#include <string>

#include "cvnKBContainer.h"
#include "cvnKeyButton.h"
#include "cvnKeyExtWidget.h"
#include "cvnMultiPageKeyboard.h"
#include "cvnWidgetBenchMain.h"

namespace {

const QChar kKiyeok(0x3131);  // ㄱ, typed after 가: 각
const QChar kGa(0xAC00);

// What the field holds before each letter: syllables ending in 가.
QString Filled(int length)
{
    return QString(length, kGa);
}

// A screen as the program's: the field, the container below it inserting the typed letters.
struct Screen {
    explicit Screen(bool lineEdit)
    {
        widget.setGeometry(0, 0, 240, 320);
        if (lineEdit)
            line = new QLineEdit(&widget);
        else
            text = new QTextEdit(&widget);
        (line ? static_cast<QWidget*>(line) : text)->setGeometry(0, 0, 240, 86);
        container = new cvnKBContainer(&widget);
        container->setGeometry(0, 86, 240, 234);
        container->loadKeyboard(QString::fromUtf8(KESTRA2_KEYBOARD_KOR), QString());
        QObject::connect(container, qOverload<const QString&>(&cvnKBContainer::keypressed), &widget,
                         [this](const QString& typed) {
                             if (line)
                                 line->insert(typed);
                             else
                                 text->textCursor().insertText(typed);
                         });
        widget.show();
        widget.repaint();
        QCoreApplication::processEvents();
        key = container->findChild<cvnKeyButton*>(QStringLiteral("Hangul4"));
    }

    void Reset(const QString& content)
    {
        if (line) {
            line->setText(content);
            line->setCursorPosition(static_cast<int>(content.size()));
        } else {
            text->setPlainText(content);
            text->moveCursor(QTextCursor::End);
        }
    }

    QString Content() const { return line ? line->text() : text->toPlainText(); }

    QWidget widget;
    QLineEdit* line = nullptr;
    QTextEdit* text = nullptr;
    cvnKBContainer* container = nullptr;
    cvnKeyButton* key = nullptr;
};

void TypeLetter(benchmark::State& state, bool lineEdit)
{
    Screen screen(lineEdit);
    if (!screen.container->keyboard() || !screen.key) {
        state.SkipWithError("keyboard not loaded");
        return;
    }
    const int length = static_cast<int>(state.range(0));
    const QString content = Filled(length);
    for (auto _ : state) {
        state.PauseTiming();
        screen.Reset(content);
        state.ResumeTiming();
        screen.key->click();
    }
    // The letter merged: 가 became 각, the length unchanged.
    const QString after = screen.Content();
    if (after.size() != length || after.back() != QChar(0xAC01))
        state.SkipWithError("the letter did not merge");
}

void BM_LetterLineEdit(benchmark::State& state)
{
    TypeLetter(state, true);
}

void BM_LetterTextEdit(benchmark::State& state)
{
    TypeLetter(state, false);
}

void BM_LineEditInsert(benchmark::State& state)
{
    QWidget widget;
    widget.setGeometry(0, 0, 240, 320);
    auto* line = new QLineEdit(&widget);
    line->setGeometry(0, 0, 240, 86);
    widget.show();
    QCoreApplication::processEvents();
    const QString content = Filled(static_cast<int>(state.range(0)));
    const QString letter(kKiyeok);
    for (auto _ : state) {
        state.PauseTiming();
        line->setText(content);
        line->setCursorPosition(static_cast<int>(content.size()));
        state.ResumeTiming();
        line->insert(letter);
    }
}

BENCHMARK(BM_LetterLineEdit)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LetterTextEdit)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineEditInsert)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Keeps each run's time by its whole name (with its length), for the ratios printed last.
class RatioReporter : public TimingReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        TimingReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (cvnBenchIsFigureRun(run))
                m_microseconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* length : {"200", "5000"}) {
            const double insert = Figure("BM_LineEditInsert", length);
            const double line = Figure("BM_LetterLineEdit", length);
            const double text = Figure("BM_LetterTextEdit", length);
            if (insert <= 0 || line < 0 || text < 0)
                continue;
            std::printf("\n%s characters: QLineEdit::insert %.1f us; a Korean letter in a line edit %.1f us "
                        "(ratio %.2f), in a text edit %.1f us (ratio %.2f)",
                        length, insert, line, line / insert, text, text / insert);
        }
        std::printf("\n");
    }

private:
    double Figure(const std::string& function, const std::string& length) const
    {
        const auto found = m_microseconds.find(function + "/" + length);
        return found == m_microseconds.end() ? -1.0 : found->second;
    }
    std::map<std::string, double> m_microseconds;
};

}  // namespace

int main(int argc, char** argv)
{
    // The engine's trace line of every letter stays off the console.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    });
    return RunWidgetBenchmarks<RatioReporter>(argc, argv);
}
