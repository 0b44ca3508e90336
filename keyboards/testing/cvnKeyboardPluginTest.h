// A keyboard plug-in tested in its device form: the fixture that points the host at the keyboard's
// device root and stand-in pictures, and the checks the box-row keyboards run on their own tables
// (the proxy's entries, every key as built).
#pragma once

#include <QCoreApplication>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QResource>
#include <QSpacerItem>
#include <QString>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KeyboardRows.h"
#include "cvnHost.h"
#include "cvnKBContainer.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"
#include "cvnScreenTest.h"

namespace cvnKeyboardTesting {

// Where a keyboard's device form lies in the build tree.
struct DeviceForm {
    const char* root;
    const char* pictures;
    // Holds the MIF reader the faces need.
    const char* pluginDir;
    // The library's file name in "\App\Keyboards\240x320\".
    const char* library;
};

inline std::string HostLibrary(const DeviceForm& form)
{
    return std::string(form.root) + "/App/Keyboards/240x320/" + form.library;
}

// "Class" before each character of the layout name and once after it.
inline std::string TranslationContextOf(const std::string& layout)
{
    std::string context;
    for (const char c : layout)
        context += std::string("Class") + c;
    return context + "Class";
}

inline QString Text(const char16_t* codePoints)
{
    return QStringView(codePoints).toString();
}

class PluginTest : public cvnWidgetTesting::ScreenTest {
protected:
    // place: where the keyboard stands on the device's screen, below a text field.
    PluginTest(const DeviceForm& form, const QRect& place) : m_form(form), m_place(place) {}

    void SetUp() override
    {
        ScreenTest::SetUp();
        cvnHost::SetDeviceRoot(m_form.root);
        QCoreApplication::addLibraryPath(QString::fromUtf8(m_form.pluginDir));
        ASSERT_TRUE(QResource::registerResource(QString::fromUtf8(m_form.pictures)));
    }

    void TearDown() override
    {
        QResource::unregisterResource(QString::fromUtf8(m_form.pictures));
        ScreenTest::TearDown();
    }

    std::unique_ptr<cvnKBContainer> MakeContainer(bool shown = true)
    {
        auto container = std::make_unique<cvnKBContainer>(&Screen());
        container->setGeometry(m_place);
        if (shown)
            container->show();
        return container;
    }

    static cvnKeyButton* Key(QWidget& in, const char* name)
    {
        return in.findChild<cvnKeyButton*>(QString::fromLatin1(name));
    }

    static QString Page(cvnKBContainer& container) { return container.keyboard()->currentWidget()->objectName(); }

private:
    DeviceForm m_form;
    QRect m_place;
};

// One object of a proxy's entries in creation order: class, name (a spacer has none) and a
// spacer's width.
struct Entry {
    std::string type;
    std::string name;
    int spacerWidth;
};

struct EntryRow {
    const char* name;
    std::vector<const char*> items;  // "|" stands for a 10-wide spacer, "||" for a 110-wide one
};

// A page's entries: the page, its layout, then per row the layout and its items.
inline std::vector<Entry> PageEntries(const char* name, const char* layout, const std::vector<EntryRow>& rows)
{
    std::vector<Entry> out = {{"QWidget", name, 0}, {"QVBoxLayout", layout, 0}};
    for (const EntryRow& row : rows) {
        out.push_back({"QHBoxLayout", row.name, 0});
        for (const std::string item : row.items) {
            if (item == "|" || item == "||")
                out.push_back({"QSpacerItem", "", item == "|" ? 10 : 110});
            else
                out.push_back({"cvnKeyButton", item, 0});
        }
    }
    return out;
}

// Compares a proxy's entries with the expected ones, one by one; given the keyboard, also that each
// key's page is on it.
inline void ExpectEntries(const cvnKeyboards::ProxyEntry* entries, const std::vector<Entry>& expected,
                          const QObject* keyboard = nullptr)
{
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const cvnKeyboards::ProxyEntry& entry = entries[i];
        if (expected[i].type == "QSpacerItem") {
            ASSERT_NE(entry.spacer, nullptr);
            EXPECT_EQ(entry.object, nullptr);
            EXPECT_EQ(entry.spacer->sizeHint(), QSize(expected[i].spacerWidth, 20));
            EXPECT_EQ(entry.spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
            EXPECT_EQ(entry.spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
            continue;
        }
        ASSERT_NE(entry.object, nullptr);
        EXPECT_EQ(entry.object->metaObject()->className(), expected[i].type);
        EXPECT_EQ(entry.object->objectName().toStdString(), expected[i].name);
        if (keyboard && expected[i].type == "cvnKeyButton") {
            EXPECT_EQ(entry.object->parent()->parent(), keyboard);
        }
    }
}

// A key as built and translated without a translation, shown nowhere yet.
enum Kind { R = cvnKeyButton::Regular, C = cvnKeyButton::Control, P = cvnKeyButton::Paging };
enum class F { A14, A16, P14, B14, none };
constexpr int kExt = 1;
constexpr int kCheckable = 2;
constexpr Qt::Key kNone = Qt::Key_unknown;

struct KeyCase {
    const char* name;
    Kind kind;
    F font;
    const char* faces;
    const char* text;
    const char* upper;
    const char* lower;
    Qt::Key code;
    Qt::Key secondCode;
    int flags;
    int minimumWidth;
    const char* keys;
};

// Checks every key of a loaded, never shown two-page keyboard against its table (the first page's
// keys first, each page's in the table's order): kind, codes, flags, size, font, faces and texts.
template <std::size_t N>
void ExpectKeys(cvnKBContainer& container, const KeyCase (&keys)[N], std::size_t firstPageKeys)
{
    const QFont pageFont = container.keyboard()->widget(0)->font();
    const auto facePath = [](const std::string& set, const char* form) {
        static const std::map<std::string, std::string> bases = {{"key", "01"}, {"page", "02"},
            {"shift", "Shift"}, {"space", "Space"}, {"left", "MoveLeft"}, {"right", "MoveRight"},
            {"presets", "Presets"}, {"ok", "OK"}};
        return QString::fromStdString(":/Buttons/b_KB_" + bases.at(set) + form + ".mif");
    };
    const auto same = [](const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); };
    std::size_t index = 0;
    for (const KeyCase& c : keys) {
        SCOPED_TRACE(c.name);
        cvnKeyButton* key = container.findChild<cvnKeyButton*>(QString::fromLatin1(c.name));
        ASSERT_NE(key, nullptr);
        // The pages hold the keys in the table's order.
        const bool first = index < firstPageKeys;
        const QList<cvnKeyButton*> pageKeys =
            container.keyboard()->widget(first ? 0 : 1)->findChildren<cvnKeyButton*>(Qt::FindDirectChildrenOnly);
        EXPECT_EQ(pageKeys.value(static_cast<qsizetype>(first ? index : index - firstPageKeys)), key);
        ++index;

        EXPECT_EQ(key->buttonType(), static_cast<cvnKeyButton::ButtonType>(c.kind));
        EXPECT_EQ(key->keyCode(), c.code);
        EXPECT_EQ(key->secondKeyCode(), c.secondCode);
        EXPECT_EQ(key->hasExtChar(), (c.flags & kExt) != 0);
        EXPECT_EQ(key->isCheckable(), (c.flags & kCheckable) != 0);
        EXPECT_EQ(key->minimumSize(), c.minimumWidth ? QSize(c.minimumWidth, 0) : QSize(0, 0));
        EXPECT_EQ(key->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        const QFont font = key->font();
        switch (c.font) {
        case F::A14:
        case F::A16:
            EXPECT_EQ(font.family(), QStringLiteral("Arial"));
            EXPECT_EQ(font.pointSize(), c.font == F::A16 ? 16 : 14);
            EXPECT_EQ(font.weight(), QFont::Bold);
            break;
        case F::P14:
        case F::B14:
            EXPECT_EQ(font.family(), pageFont.family());
            EXPECT_EQ(font.pointSize(), 14);
            EXPECT_EQ(font.weight(), c.font == F::B14 ? QFont::Bold : QFont::Normal);
            break;
        case F::none:
            EXPECT_EQ(font, pageFont);
            EXPECT_FALSE(key->testAttribute(Qt::WA_SetFont));
            break;
        }
        const std::string set = c.faces;
        EXPECT_TRUE(same(key->normalBmp(), QPixmap(facePath(set, ""))));
        EXPECT_TRUE(same(key->focusedBmp(), QPixmap(facePath(set, "_f"))));
        EXPECT_TRUE(same(key->pressedBmp(), QPixmap(facePath(set, "_h"))));
        if (set == "presets" || set == "ok")
            EXPECT_TRUE(key->toggledBmp().isNull());
        else
            EXPECT_TRUE(same(key->toggledBmp(), QPixmap(facePath(set, "_f"))));
        // The preset face is not among the pictures: a null face, as on a device without it.
        EXPECT_EQ(key->normalBmp().isNull(), set == "presets");

        EXPECT_EQ(key->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(key->keyStringUpper(), QString::fromUtf8(c.upper));
        EXPECT_EQ(key->keyStringLower(), QString::fromUtf8(c.lower));
        // Bases follow the key strings on every key.
        EXPECT_EQ(key->property("transBaseUpper").toString(), QString::fromUtf8(c.upper));
        EXPECT_EQ(key->property("transBaseLower").toString(), QString::fromUtf8(c.lower));
        EXPECT_EQ(key->keys(), QString::fromLatin1(c.keys));
    }
}

// A key's texts after a translation is loaded.
struct KeyTexts {
    const char* text;
    const char* upper;
    const char* lower;
    const char* baseUpper;
    const char* baseLower;
    const char* keys;
};

inline void ExpectKeyTexts(cvnKeyButton* key, const KeyTexts& want)
{
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->text(), QString::fromUtf8(want.text));
    EXPECT_EQ(key->keyStringUpper(), QString::fromUtf8(want.upper));
    EXPECT_EQ(key->keyStringLower(), QString::fromUtf8(want.lower));
    EXPECT_EQ(key->property("transBaseUpper").toString(), QString::fromUtf8(want.baseUpper));
    EXPECT_EQ(key->property("transBaseLower").toString(), QString::fromUtf8(want.baseLower));
    EXPECT_EQ(key->keys(), QString::fromUtf8(want.keys));
}

}  // namespace cvnKeyboardTesting
