// retranslateUi of "ProfileEditMapOptionsScreen" (33 rows: 16 text boxes, 16 combo boxes and
// the target's title) through the layouts library loaded by the registry, over its test tree.
// The baseline makes the same 33 setter calls on widget pointers held beforehand, with the same
// translation lookups, so the ratio is the cost of the proxy search, the name lookups and the
// class checks. Prints microseconds per call and the ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnTextBox.h"
#include "LayoutKestraTable.h"
#include "cvnILayoutFactory.h"
#include "cvnLayoutBenchLibrary.h"
#include "cvnLayoutTestTree.h"
#include "cvnWidgetBenchMain.h"

namespace {

using cvnLayoutKestra::LayoutRecord;
using cvnLayoutKestra::TextRow;
using cvnLayoutKestra::TextSetter;

constexpr const char* kLayout = "ProfileEditMapOptionsScreen";

struct Screen : LayoutBenchLibrary {
    Screen()
    {
        record = cvnLayoutKestra::FindLayoutRecord(kLayout);
        factory = registry.FindLayout((std::string(kLayout) + "240x320").c_str());
        if (!record || !factory)
            return;
        factory->Create(0, target);
        proxy = target->findChild<QWidget*>(QString::fromLatin1(kLayout) + QStringLiteral("240x320_proxy"));
        QString error;
        if (proxy)
            cvnLayoutTesting::BuildTestTree(*record, proxy, &error);
    }
    ~Screen()
    {
        // The proxy's code is the library's: the widgets go before it.
        delete target;
    }

    const LayoutRecord* record = nullptr;
    cvnILayoutFactory* factory = nullptr;
    QWidget* target = new QWidget;
    QWidget* proxy = nullptr;
};

void BM_Retranslate(benchmark::State& state)
{
    Screen screen;
    if (!screen.proxy) {
        state.SkipWithError("layout not built");
        return;
    }
    for (auto _ : state)
        screen.factory->Retranslate(0, screen.target);
    state.counters["rows"] = double(screen.record->rowCount);
}

void BM_DirectSetters(benchmark::State& state)
{
    Screen screen;
    if (!screen.proxy) {
        state.SkipWithError("layout not built");
        return;
    }
    const LayoutRecord& record = *screen.record;
    struct Call {
        const TextRow* row;
        QObject* object;
    };
    std::vector<Call> calls;
    for (std::size_t i = 0; i < record.rowCount; ++i) {
        const TextRow& row = record.rows[i];
        calls.push_back({&row, row.object ? cvnLayoutKestra::FindLayoutObject(screen.proxy, row.object) : screen.target});
    }
    for (auto _ : state) {
        for (const Call& call : calls) {
            const cvnLayoutKestra::Text& text = call.row->text;
            const QString value = text.source[0] == '\0'
                ? QString()
                : QCoreApplication::translate(record.context, text.source,
                      text.comment[0] == '\0' ? nullptr : text.comment);
            switch (call.row->setter) {
            case TextSetter::Content: static_cast<CvnTextBox*>(call.object)->setContent(value); break;
            case TextSetter::Accessibility: static_cast<QWidget*>(call.object)->setAccessibleName(value); break;
            case TextSetter::TargetWindowTitle: static_cast<QWidget*>(call.object)->setWindowTitle(value); break;
            default: break;
            }
        }
    }
}

BENCHMARK(BM_Retranslate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectSetters)->Unit(benchmark::kMicrosecond);

class RatioReporter : public TimingReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double table = Microseconds("BM_Retranslate");
        const double direct = Microseconds("BM_DirectSetters");
        if (table < 0 || direct < 0)
            return;
        std::printf("\n%s: retranslateUi %.1f us, direct setters %.1f us, ratio %.2f\n", kLayout,
                    table, direct, table / direct);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks<RatioReporter>(argc, argv);
}
