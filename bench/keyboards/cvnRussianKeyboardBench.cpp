// The Russian keyboard as the container makes it: setupUi (which ends with retranslateUi) into a
// fresh widget, one more retranslateUi, then the widget destroyed, through the library the
// registry loaded. The baseline makes the same 149 keys in two pages of 16 box-layout rows by a
// plain loop, with the same faces, fonts and translation lookups, so the ratio is the cost of the
// tables, the proxy and its walk.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <string>

#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"
#include "cvnWidgetBenchMain.h"

namespace {

constexpr char kLayout[] = "Kestra2Keyboard_RUContainer";
constexpr int kPageKeys[2] = {78, 71};
constexpr int kRowsPerPage = 8;
// Translation lookups per retranslation of the keyboard.
constexpr int kLookups = 498;

struct Library {
    Library() { registry.LoadLibrary(Path()); }
    ~Library() { registry.UnloadLibrary(Path()); }
    static const char16_t* Path()
    {
        static const std::u16string path = QString::fromUtf8(KESTRA2_KEYBOARD_RU).toStdU16String();
        return path.c_str();
    }
    cvnCLayoutRegistry registry;
};

void BM_Plugin(benchmark::State& state)
{
    Library library;
    cvnILayoutFactory* factory = library.registry.FindLayout(kLayout);
    if (!factory) {
        state.SkipWithError("keyboard not loaded");
        return;
    }
    for (auto _ : state) {
        auto* target = new QWidget;
        factory->Create(0, target);
        factory->Retranslate(0, target);
        delete target;
    }
}

void BM_PlainLoop(benchmark::State& state)
{
    const QString faces[4] = {QStringLiteral(":/Buttons/b_KB_01.mif"), QStringLiteral(":/Buttons/b_KB_01_f.mif"),
                              QStringLiteral(":/Buttons/b_KB_01_h.mif"), QStringLiteral(":/Buttons/b_KB_01_f.mif")};
    const char* context = "ClassKClasseClasssClasstClassrClassaClass2ClassKClasseClassyClassbClassoClassaClassrClassdClass_"
                          "ClassRClassUClassCClassoClassnClasstClassaClassiClassnClasseClassrClass";
    const auto texts = [context](cvnKeyButton* key, int lookups) {
        // Two rounds of lookups, as setupUi's and the container's retranslations make them.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < lookups; ++i)
                key->setKeyStringLower(QCoreApplication::translate(context, "1"));
            key->setKeys(QString());
        }
    };
    for (auto _ : state) {
        auto* target = new QWidget;
        target->resize(240, 232);
        auto* proxy = new QWidget(target);
        auto* keyboard = new cvnMultiPageKeyboard(proxy);
        keyboard->setGeometry(5, 0, 230, 232);
        int lookupsLeft = kLookups;
        int keysLeft = kPageKeys[0] + kPageKeys[1];
        for (const int keys : kPageKeys) {
            auto* page = new QWidget(keyboard);
            auto* column = new QVBoxLayout(page);
            column->setSpacing(0);
            column->setContentsMargins(0, 0, 0, 0);
            QFont font(QString::fromLatin1("Arial"), 14);
            font.setBold(true);
            for (int r = 0; r < kRowsPerPage; ++r) {
                auto* row = new QHBoxLayout();
                row->setSpacing(0);
                const int inRow = keys / kRowsPerPage + (r < keys % kRowsPerPage ? 1 : 0);
                for (int k = 0; k < inRow; ++k) {
                    auto* key = new cvnKeyButton(page);
                    key->setObjectName(QString::number(keysLeft));
                    key->setFont(font);
                    key->setButtonType(cvnKeyButton::Regular);
                    key->setNormalBmp(QPixmap(faces[0]));
                    key->setFocusedBmp(QPixmap(faces[1]));
                    key->setPressedBmp(QPixmap(faces[2]));
                    key->setToggledBmp(QPixmap(faces[3]));
                    const int lookups = lookupsLeft / keysLeft;
                    texts(key, lookups);
                    lookupsLeft -= lookups;
                    --keysLeft;
                    row->addWidget(key);
                }
                column->addLayout(row, 1);
            }
            keyboard->addPage(page);
        }
        delete target;
    }
}

BENCHMARK(BM_Plugin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

class RatioReporter : public TimingReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double plugin = Microseconds("BM_Plugin");
        const double plain = Microseconds("BM_PlainLoop");
        if (plugin < 0 || plain < 0)
            return;
        std::printf("\nRussian keyboard: plug-in %.1f us, plain loop %.1f us, ratio %.2f\n", plugin, plain,
                    plugin / plain);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks<RatioReporter>(argc, argv);
}
