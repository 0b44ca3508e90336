// The coordinate keyboard as the container makes it: setupUi (which ends with retranslateUi) into
// a fresh widget, then the widget destroyed, through the library the registry loaded, over the
// stand-in pictures of its 20 paths. The baseline makes the same 424 objects (22 pages, 107
// layouts, 66 spacers, 2 icons and a widget, 225 keys with their fonts) by a plain loop that loads
// every one of the 902 pictures anew and makes the same 869 translation look-ups, so the ratio is
// the cost of the program, the record and its walk less what the picture cache saves. Qt's own
// cache of loaded files is off, so that each load is a decode; the pictures decoded per build
// are counted by their distinct pixel buffers.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPixmapCache>
#include <QResource>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <set>
#include <string>

#include "CvnIcon.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"
#include "cvnWidgetBenchMain.h"

namespace {

constexpr char kLayout[] = "Kestra2CoordKeyboard_ENContainer";
constexpr int kPages = 22;
constexpr int kKeys = 225;
constexpr int kRows = 84;
constexpr int kSpacers = 66;
constexpr int kLookups = 869;

struct Library {
    Library()
    {
        QCoreApplication::addLibraryPath(QString::fromUtf8(CVN_PLUGIN_DIR));
        pictures = QResource::registerResource(QString::fromUtf8(COORD_PICTURES));
        QPixmapCache::clear();
        QPixmapCache::setCacheLimit(0);
        registry.LoadLibrary(Path());
    }
    ~Library()
    {
        registry.UnloadLibrary(Path());
        if (pictures)
            QResource::unregisterResource(QString::fromUtf8(COORD_PICTURES));
    }
    static const char16_t* Path()
    {
        static const std::u16string path = QString::fromUtf8(KESTRA2_COORD_KEYBOARD).toStdU16String();
        return path.c_str();
    }
    cvnCLayoutRegistry registry;
    bool pictures = false;
};

// The distinct pictures a built tree holds: one per decode.
int Decodes(QWidget* target)
{
    std::set<qint64> buffers;
    for (cvnKeyButton* key : target->findChildren<cvnKeyButton*>()) {
        for (const QPixmap& p : {key->normalBmp(), key->focusedBmp(), key->pressedBmp(), key->toggledBmp()}) {
            if (!p.isNull())
                buffers.insert(p.cacheKey());
        }
    }
    for (CvnIcon* icon : target->findChildren<CvnIcon*>()) {
        if (!icon->image().isNull())
            buffers.insert(icon->image().cacheKey());
    }
    return static_cast<int>(buffers.size());
}

int g_pluginDecodes = -1;
int g_plainDecodes = -1;

void BM_Plugin(benchmark::State& state)
{
    Library library;
    cvnILayoutFactory* factory = library.registry.FindLayout(kLayout);
    if (!factory || !library.pictures) {
        state.SkipWithError("keyboard or its pictures not loaded");
        return;
    }
    for (auto _ : state) {
        auto* target = new QWidget;
        factory->Create(0, target);
        state.PauseTiming();
        g_pluginDecodes = Decodes(target);
        state.ResumeTiming();
        delete target;
    }
}

void BM_PlainLoop(benchmark::State& state)
{
    Library library;
    if (!library.pictures) {
        state.SkipWithError("pictures not loaded");
        return;
    }
    const QString faces[4] = {QStringLiteral(":/Buttons/b_KB_02.mif"), QStringLiteral(":/Buttons/b_KB_02_f.mif"),
                              QStringLiteral(":/Buttons/b_KB_02_h.mif"), QStringLiteral(":/Buttons/b_KB_02_f.mif")};
    const QString background = QStringLiteral(":/Bkgd/bkgd_Satellite_L.mif");
    for (auto _ : state) {
        auto* target = new QWidget;
        target->resize(240, 188);
        auto* proxy = new QWidget(target);
        auto* keyboard = new cvnMultiPageKeyboard(proxy);
        keyboard->setGeometry(0, 0, 240, 188);
        QFont font;
        font.setPointSize(18);
        font.setBold(true);
        int keysLeft = kKeys;
        int rowsLeft = kRows;
        int spacersLeft = kSpacers;
        int lookupsLeft = kLookups;
        for (int p = 0; p < kPages; ++p) {
            auto* page = new QWidget(keyboard);
            auto* column = new QVBoxLayout(page);
            column->setSpacing(2);
            column->setContentsMargins(0, 0, 0, 0);
            const int pagesLeft = kPages - p;
            if (p == 2) {
                // The picture pages' icons, the widget over one, the grid.
                for (int i = 0; i < 2; ++i) {
                    auto* icon = new CvnIcon(page);
                    icon->setImage(QPixmap(background));
                    column->addWidget(icon);
                }
                new QWidget(page);
                column->addLayout(new QGridLayout());
            }
            const int spacers = spacersLeft / pagesLeft;
            for (int s = 0; s < spacers; ++s)
                column->addItem(new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Fixed));
            spacersLeft -= spacers;
            const int rows = rowsLeft / pagesLeft;
            const int keys = keysLeft / pagesLeft;
            for (int r = 0; r < rows; ++r) {
                auto* row = new QHBoxLayout();
                row->setSpacing(1);
                const int inRow = keys / rows + (r < keys % rows ? 1 : 0);
                for (int k = 0; k < inRow; ++k) {
                    auto* key = new cvnKeyButton(page);
                    key->setObjectName(QString::number(keysLeft));
                    key->setFont(font);
                    key->setButtonType(cvnKeyButton::Regular);
                    key->setNormalBmp(QPixmap(faces[0]));
                    key->setFocusedBmp(QPixmap(faces[1]));
                    key->setPressedBmp(QPixmap(faces[2]));
                    key->setToggledBmp(QPixmap(faces[3]));
                    key->setShiftState(true);
                    const int lookups = lookupsLeft / keysLeft;
                    for (int i = 0; i < lookups; ++i)
                        key->setKeyStringUpper(QCoreApplication::translate(kLayout, "NH"));
                    key->setKeys(QString());
                    lookupsLeft -= lookups;
                    --keysLeft;
                    row->addWidget(key, 0, Qt::Alignment());
                }
                column->addLayout(row, 0);
            }
            rowsLeft -= rows;
            keyboard->addPage(page);
        }
        state.PauseTiming();
        g_plainDecodes = Decodes(target);
        state.ResumeTiming();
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
        std::printf("\nCoordinate keyboard: plug-in %.1f us, plain loop %.1f us, ratio %.2f; pictures decoded per "
                    "build: plug-in %d, plain loop %d\n",
                    plugin, plain, plugin / plain, g_pluginDecodes, g_plainDecodes);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks<RatioReporter>(argc, argv);
}
