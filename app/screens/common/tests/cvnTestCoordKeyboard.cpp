// A stand-in for the coordinate keyboard library, for the coordinate editor's tests: one
// multi-page keyboard with the real keyboard's page names (and without the three zone pages it
// lacks), registered as "Kestra2CoordKeyboard_ENContainer". Pages hold a few keys each; the
// numeric page is a grid of four rows of five 46 x 40 keys (48 px apart across, 45 down):
//   1 2 3 4 5 / 6 7 8 9 0 / + - . Back Enter / Esc
// and the hemisphere page holds N S E W and Enter.
#include <QWidget>

#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnKeyButton.h"
#include "cvnLayoutEntryPoints.h"
#include "cvnMultiPageKeyboard.h"

namespace {

constexpr char kLayoutName[] = "Kestra2CoordKeyboard_ENContainer";
constexpr int kKeyWidth = 46;
constexpr int kKeyHeight = 40;

QRect Cell(int row, int column)
{
    return QRect(column * 48, row * 45, kKeyWidth, kKeyHeight);
}

void AddText(QWidget* page, const QString& text, QRect geometry)
{
    auto* key = new cvnKeyButton(page);
    key->setObjectName(QStringLiteral("key_") + text);
    key->setButtonType(cvnKeyButton::Regular);
    key->setKeyStringLower(text);
    key->setKeyStringUpper(text);
    key->setGeometry(geometry);
}

void AddControl(QWidget* page, const char* name, Qt::Key code, QRect geometry)
{
    auto* key = new cvnKeyButton(page);
    key->setObjectName(QStringLiteral("key_") + QLatin1String(name));
    key->setButtonType(cvnKeyButton::Control);
    key->setKeyCode(code);
    key->setText(QLatin1String(name));
    key->setGeometry(geometry);
}

QWidget* Page(cvnMultiPageKeyboard* keyboard, const char* name, const QStringList& texts)
{
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    for (int i = 0; i < texts.size(); ++i)
        AddText(page, texts[i], Cell(i / 5, i % 5));
    AddControl(page, "Enter", Qt::Key_Enter, Cell(3, 4));
    keyboard->addPage(page);
    return page;
}

class CoordKeyboardFactory final : public cvnILayoutFactory {
public:
    void Create(int, QWidget* target) override
    {
        auto* keyboard = new cvnMultiPageKeyboard(target);
        keyboard->setObjectName(QStringLiteral("coordKeyboard"));
        keyboard->setMinimumSize(240, 180);
        keyboard->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

        auto* numeric = new QWidget;
        numeric->setObjectName(QStringLiteral("Numeric"));
        const QStringList digits = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "+", "-", "."};
        for (int i = 0; i < digits.size(); ++i)
            AddText(numeric, digits[i], Cell(i / 5, i % 5));
        AddControl(numeric, "Back", Qt::Key_Backspace, Cell(2, 3));
        AddControl(numeric, "Enter", Qt::Key_Enter, Cell(2, 4));
        AddControl(numeric, "Esc", Qt::Key_Escape, Cell(3, 0));
        keyboard->addPage(numeric);

        Page(keyboard, "Hemisphere", {"N", "S", "E", "W"});
        Page(keyboard, "Alpha", {"A", "B", "C"});
        Page(keyboard, "Signs", {"+", "-"});
        Page(keyboard, "ChinaZones", {"13", "14"});
        Page(keyboard, "FrenchZones", {"I", "II"});
        Page(keyboard, "GermanZones", {"G2", "G3"});
        Page(keyboard, "IndianZones", {"0", "IA"});
        Page(keyboard, "IndonesiaZones", {"46", "47"});
        Page(keyboard, "IrishZones1", {"IA", "IB"});
        Page(keyboard, "IrishZones2", {"IC", "ID"});
        for (int i = 1; i <= 7; ++i)
            Page(keyboard, QStringLiteral("OSGBZones%1").arg(i).toLatin1().constData(),
                 {QStringLiteral("S") + QChar(u'A' + i - 1), QStringLiteral("T") + QChar(u'A' + i - 1)});
        Page(keyboard, "SAfricaZones", {"Lo15", "Lo17"});
        Page(keyboard, "SwedishZones", {"2.5V", "5V"});
        // The pages the coordinate entry screen starts on.
        Page(keyboard, "Satellite", {"1", "2"});
        Page(keyboard, "Rocker", {"1", "2"});
        keyboard->setPage(0);
    }

    void Retranslate(int, QWidget*) override {}
};

CoordKeyboardFactory g_factory;

}  // namespace

extern "C" int RegisterLayout(cvnCLayoutRegistry* registry)
{
    registry->RegisterLayout(kLayoutName, &g_factory);
    return 1;
}

extern "C" int UnregisterLayout(cvnCLayoutRegistry* registry)
{
    registry->UnregisterLayout(kLayoutName, &g_factory);
    return 1;
}
