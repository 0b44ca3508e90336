// The Hangul composition engine on its own: the merges and splits a person meets while typing
// (one table), every modern syllable typed key by key against ICU's composition, and its letter
// tables against ICU's character names.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <map>
#include <string>
#include <vector>

#include "KoreanInputMethodEditor.h"

namespace {

// The engine's tables, for the checks against ICU.
class Engine : public KoreanInputMethodEditor {
public:
    Engine() { buildTables(); }
    using KoreanInputMethodEditor::finalByLetter;
    using KoreanInputMethodEditor::initialByLetter;
    using KoreanInputMethodEditor::letterByFinal;
    using KoreanInputMethodEditor::letterByInitial;
    using KoreanInputMethodEditor::letterByMedial;
    using KoreanInputMethodEditor::medialByLetter;
    using KoreanInputMethodEditor::compoundByPair;
    using KoreanInputMethodEditor::pairByCompound;
    using KoreanInputMethodEditor::refusedFinalCompounds;
};

// The engine's trace lines, kept instead of printed.
QStringList g_trace;

class KoreanInputMethodEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_trace.clear();
        m_before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            g_trace << text;
        });
    }
    void TearDown() override { qInstallMessageHandler(m_before); }

private:
    QtMessageHandler m_before = nullptr;
};

QString Q(const char16_t* text)
{
    return QString::fromUtf16(text);
}

std::string Name(UChar32 code)
{
    char name[128] = {};
    UErrorCode status = U_ZERO_ERROR;
    u_charName(code, U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    return U_SUCCESS(status) ? std::string(name) : std::string();
}

// "HANGUL CHOSEONG KIYEOK" without its prefix; empty when the name does not have it.
std::string After(const std::string& name, const std::string& prefix)
{
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : std::string();
}

// The compatibility letters by the last word of their names ("KIYEOK", "WA", "RIEUL-KIYEOK").
std::map<std::string, char16_t> LettersByName()
{
    std::map<std::string, char16_t> letters;
    for (char16_t code = 0x3131; code <= 0x3163; ++code)
        letters[After(Name(code), "HANGUL LETTER ")] = code;
    return letters;
}

TEST_F(KoreanInputMethodEditorTest, MergesAndSplitsAsAPersonTypes)
{
    enum Op { Type, Back };
    // text holds the typed letter at position (Type) or the character before the cursor there
    // (Back); after: the text once the engine is done.
    const struct {
        const char16_t* text;
        int position;
        Op op;
        const char16_t* after;
        bool changed;
    } cases[] = {
        {u"ㄱㅏ", 1, Type, u"가", true},
        {u"ㄲㅏ", 1, Type, u"까", true},
        {u"가ㄱ", 1, Type, u"각", true},
        {u"각ㅏ", 1, Type, u"가가", true},
        {u"갈ㄱ", 1, Type, u"갉", true},
        {u"갉ㅏ", 1, Type, u"갈가", true},
        {u"값ㅏ", 1, Type, u"갑사", true},
        {u"갔ㅏ", 1, Type, u"갓사", true},
        {u"갂ㅏ", 1, Type, u"각가", true},
        {u"고ㅏ", 1, Type, u"과", true},
        {u"구ㅓ", 1, Type, u"궈", true},
        {u"가ㅣ", 1, Type, u"개", true},
        {u"과ㅣ", 1, Type, u"과ㅣ", false},
        // ㄲ and ㅆ are refused as two-tap finals; the key's own ㄲ makes one.
        {u"각ㄱ", 1, Type, u"각ㄱ", false},
        {u"갓ㅅ", 1, Type, u"갓ㅅ", false},
        {u"가ㄲ", 1, Type, u"갂", true},
        // ㄸ ㅃ ㅉ never end a syllable.
        {u"닫ㄷ", 1, Type, u"닫ㄷ", false},
        {u"가ㄸ", 1, Type, u"가ㄸ", false},
        {u"ㄱㄱ", 1, Type, u"ㄲ", true},
        {u"ㅂㅅ", 1, Type, u"ㅂㅅ", false},
        {u"ㄱㅅ", 1, Type, u"ㄳ", true},
        {u"ㄳㅏ", 1, Type, u"ㄳㅏ", false},
        {u"ㅗㅏ", 1, Type, u"ㅘ", true},
        // Only the character before the letter counts, wherever the letter stands.
        {u"가ㄱ나", 1, Type, u"각나", true},
        {u"ㄱ", 0, Type, u"ㄱ", false},
        {u" ㅏ", 1, Type, u" ㅏ", false},
        {u"7ㄱ", 1, Type, u"7ㄱ", false},
        {u"aㅏ", 1, Type, u"aㅏ", false},
        {u"가", 1, Type, u"가", false},
        {u"가", -1, Type, u"가", false},
        {u"갂", 0, Back, u"각", true},
        {u"각", 0, Back, u"가", true},
        {u"가", 0, Back, u"ㄱ", true},
        {u"과", 0, Back, u"고", true},
        {u"괘", 0, Back, u"고", true},
        {u"개", 0, Back, u"가", true},
        {u"값", 0, Back, u"갑", true},
        {u"닭", 0, Back, u"달", true},
        {u"ㄲ", 0, Back, u"ㄱ", true},
        {u"ㅘ", 0, Back, u"ㅗ", true},
        {u"ㄳ", 0, Back, u"ㄱ", true},
        {u"가나", 0, Back, u"ㄱ나", true},
        {u"ㄱ", 0, Back, u"ㄱ", false},
        {u" ", 0, Back, u" ", false},
        {u"a", 0, Back, u"a", false},
        {u"가", -1, Back, u"가", false},
        {u"가", 1, Back, u"가", false},
        {u"", 0, Back, u"", false},
    };
    Engine engine;
    for (const auto& c : cases) {
        const QString start = Q(c.text);
        SCOPED_TRACE(start.toStdString() + (c.op == Type ? " type at " : " back at ") + std::to_string(c.position));
        QString text = start;
        g_trace.clear();
        const bool changed =
            c.op == Type ? engine.addText(text, c.position) : engine.deleteText(text, c.position);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(text.toStdString(), Q(c.after).toStdString());
        // Every call says so in the trace, changed or not.
        EXPECT_EQ(g_trace, QStringList(QString::fromLatin1(c.op == Type ? "KoreanInputMethodEditor::addText()"
                                                                        : "KoreanInputMethodEditor::deleteText()")));
    }
}

TEST_F(KoreanInputMethodEditorTest, EverySyllableTypedKeyByKeyIsIcusComposition)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    ASSERT_TRUE(U_SUCCESS(status));
    const std::map<std::string, char16_t> letters = LettersByName();
    // A letter and the keys of the two-set keyboard that type it: clusters as their two halves
    // ("RIEUL-KIYEOK"), compound vowels as the two vowels before them; the doubled consonants
    // and ㅐ ㅒ ㅔ ㅖ have keys (with Shift) of their own.
    const std::map<std::string, std::vector<std::string>> vowelKeys = {{"WA", {"O", "A"}}, {"WAE", {"O", "AE"}},
        {"OE", {"O", "I"}}, {"WEO", {"U", "EO"}}, {"WE", {"U", "E"}}, {"WI", {"U", "I"}}, {"YI", {"EU", "I"}}};
    const auto keysOf = [&](UChar32 jamo, const std::string& prefix) {
        const std::string name = After(Name(jamo), prefix);
        std::vector<std::string> parts;
        if (const auto found = vowelKeys.find(name); found != vowelKeys.end()) {
            parts = found->second;
        } else if (const auto dash = name.find('-'); dash != std::string::npos) {
            parts = {name.substr(0, dash), name.substr(dash + 1)};
        } else {
            parts = {name};
        }
        QString keys;
        for (const std::string& part : parts)
            keys += QChar(letters.at(part));
        return keys;
    };
    Engine engine;
    int checked = 0;
    for (UChar32 l = 0; l < 19; ++l) {
        for (UChar32 v = 0; v < 21; ++v) {
            for (UChar32 t = 0; t < 28; ++t) {
                icu::UnicodeString jamo;
                jamo.append(0x1100 + l).append(0x1161 + v);
                QString keys = keysOf(0x1100 + l, "HANGUL CHOSEONG ") + keysOf(0x1161 + v, "HANGUL JUNGSEONG ");
                if (t > 0) {
                    jamo.append(0x11A7 + t);
                    keys += keysOf(0x11A7 + t, "HANGUL JONGSEONG ");
                }
                const icu::UnicodeString composed = nfc->normalize(jamo, status);
                ASSERT_TRUE(U_SUCCESS(status));
                ASSERT_EQ(composed.length(), 1);
                QString text;
                for (const QChar key : keys) {
                    text += key;
                    engine.addText(text, static_cast<int>(text.size()) - 1);
                }
                ASSERT_EQ(text.size(), 1) << keys.toStdString() << " gave " << text.toStdString();
                ASSERT_EQ(text.at(0).unicode(), composed.charAt(0)) << keys.toStdString();

                // And taken apart again as ICU takes it apart.
                const icu::UnicodeString decomposed = nfd->normalize(composed, status);
                unsigned initial = 99;
                unsigned medial = 99;
                unsigned final = 99;
                ASSERT_TRUE(KoreanInputMethodEditor::splitSyllable(text.at(0).unicode(), initial, medial, final));
                ASSERT_EQ(decomposed.length(), t > 0 ? 3 : 2);
                EXPECT_EQ(0x1100 + initial, static_cast<unsigned>(decomposed.charAt(0)));
                EXPECT_EQ(0x1161 + medial, static_cast<unsigned>(decomposed.charAt(1)));
                EXPECT_EQ(final, t > 0 ? static_cast<unsigned>(decomposed.charAt(2)) - 0x11A7 : 0u);
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 11172);
    // Next to the syllables: no syllable.
    unsigned l = 0;
    unsigned v = 0;
    unsigned t = 0;
    EXPECT_FALSE(KoreanInputMethodEditor::splitSyllable(0xABFF, l, v, t));
    EXPECT_FALSE(KoreanInputMethodEditor::splitSyllable(0xD7A4, l, v, t));
}

TEST_F(KoreanInputMethodEditorTest, LetterTablesNameTheSameJamoAsIcu)
{
    Engine engine;
    const struct {
        const char* what;
        const std::map<unsigned, unsigned>& forward;
        const std::map<unsigned, unsigned>& reverse;
        const char* prefix;
        unsigned first;
        std::size_t count;
    } tables[] = {
        {"initials", engine.initialByLetter, engine.letterByInitial, "HANGUL CHOSEONG ", 0x1100, 19},
        {"medials", engine.medialByLetter, engine.letterByMedial, "HANGUL JUNGSEONG ", 0x1161, 21},
        {"finals", engine.finalByLetter, engine.letterByFinal, "HANGUL JONGSEONG ", 0x11A8, 27},
    };
    for (const auto& table : tables) {
        SCOPED_TRACE(table.what);
        // Every modern jamo of the kind, once.
        ASSERT_EQ(table.forward.size(), table.count);
        ASSERT_EQ(table.reverse.size(), table.count);
        for (unsigned jamo = table.first; jamo < table.first + table.count; ++jamo) {
            const auto found = table.reverse.find(jamo);
            ASSERT_NE(found, table.reverse.end()) << std::hex << jamo;
            const unsigned letter = found->second;
            const std::string name = After(Name(jamo), table.prefix);
            ASSERT_FALSE(name.empty()) << std::hex << jamo;
            EXPECT_EQ(Name(letter), "HANGUL LETTER " + name) << std::hex << jamo;
            EXPECT_EQ(table.forward.at(letter), jamo) << name;
        }
    }
    // The pairs agree both ways, and every compound is a letter of its own.
    ASSERT_EQ(engine.compoundByPair.size(), 27u);
    for (const auto& [pair, compound] : engine.compoundByPair) {
        EXPECT_EQ(engine.pairByCompound.at(compound), pair);
        EXPECT_FALSE(After(Name(compound), "HANGUL LETTER ").empty());
    }

    // Building again gives the same tables, the refused list too.
    Engine again;
    again.buildTables();
    again.buildTables();
    EXPECT_EQ(again.compoundByPair, engine.compoundByPair);
    EXPECT_EQ(again.initialByLetter, engine.initialByLetter);
    EXPECT_EQ(again.letterByFinal, engine.letterByFinal);
    EXPECT_EQ(again.refusedFinalCompounds, (std::vector<unsigned>{0x3132, 0x3146}));
}

}  // namespace
