#include "KoreanInputMethodEditor.h"

#include <QtGlobal>
#include <algorithm>

namespace {

// S = kSyllableBase + (L x 21 + V) x 28 + T: the composition rule of the Unicode standard.
constexpr unsigned kSyllableBase = 0xAC00;
constexpr unsigned kSyllableCount = 11172;
constexpr unsigned kMedialCount = 21;
constexpr unsigned kFinalCount = 28;
constexpr unsigned kInitialCount = 19;
constexpr unsigned kPerInitial = kMedialCount * kFinalCount;  // 588
constexpr unsigned kInitialBase = 0x1100;
constexpr unsigned kMedialBase = 0x1161;
// T = final - kFinalBase, 1 to 27; T = 0 is no final.
constexpr unsigned kFinalBase = 0x11A7;

constexpr unsigned kPieupSios = 0x3144;  // ㅄ: two lone letters ㅂ ㅅ stay two

// Zero-terminated: (first, second, compound), all letters.
constexpr unsigned kCompounds[][3] = {
    {0x3131, 0x3131, 0x3132}, {0x3131, 0x3145, 0x3133}, {0x3134, 0x3148, 0x3135}, {0x3134, 0x314E, 0x3136},
    {0x3137, 0x3137, 0x3138}, {0x3139, 0x3131, 0x313A}, {0x3139, 0x3141, 0x313B}, {0x3139, 0x3142, 0x313C},
    {0x3139, 0x3145, 0x313D}, {0x3139, 0x314C, 0x313E}, {0x3139, 0x314D, 0x313F}, {0x3139, 0x314E, 0x3140},
    {0x3142, 0x3142, 0x3143}, {0x3142, 0x3145, 0x3144}, {0x3145, 0x3145, 0x3146}, {0x3148, 0x3148, 0x3149},
    {0x314F, 0x3163, 0x3150}, {0x3151, 0x3163, 0x3152}, {0x3153, 0x3163, 0x3154}, {0x3155, 0x3163, 0x3156},
    {0x3157, 0x314F, 0x3158}, {0x3157, 0x3150, 0x3159}, {0x3157, 0x3163, 0x315A}, {0x315C, 0x3153, 0x315D},
    {0x315C, 0x3154, 0x315E}, {0x315C, 0x3163, 0x315F}, {0x3161, 0x3163, 0x3162}, {0, 0, 0},
};

// Zero-terminated (letter, initial): the modern initial consonants in index order.
constexpr unsigned kInitials[][2] = {
    {0x3131, 0x1100}, {0x3132, 0x1101}, {0x3134, 0x1102}, {0x3137, 0x1103}, {0x3138, 0x1104},
    {0x3139, 0x1105}, {0x3141, 0x1106}, {0x3142, 0x1107}, {0x3143, 0x1108}, {0x3145, 0x1109},
    {0x3146, 0x110A}, {0x3147, 0x110B}, {0x3148, 0x110C}, {0x3149, 0x110D}, {0x314A, 0x110E},
    {0x314B, 0x110F}, {0x314C, 0x1110}, {0x314D, 0x1111}, {0x314E, 0x1112}, {0, 0},
};

// Zero-terminated (letter, medial): ㅏ to ㅣ in index order.
constexpr unsigned kMedials[][2] = {
    {0x314F, 0x1161}, {0x3150, 0x1162}, {0x3151, 0x1163}, {0x3152, 0x1164}, {0x3153, 0x1165},
    {0x3154, 0x1166}, {0x3155, 0x1167}, {0x3156, 0x1168}, {0x3157, 0x1169}, {0x3158, 0x116A},
    {0x3159, 0x116B}, {0x315A, 0x116C}, {0x315B, 0x116D}, {0x315C, 0x116E}, {0x315D, 0x116F},
    {0x315E, 0x1170}, {0x315F, 0x1171}, {0x3160, 0x1172}, {0x3161, 0x1173}, {0x3162, 0x1174},
    {0x3163, 0x1175}, {0, 0},
};

// Zero-terminated (letter, final); ㄸ ㅃ ㅉ never end a syllable.
constexpr unsigned kFinals[][2] = {
    {0x3131, 0x11A8}, {0x3132, 0x11A9}, {0x3133, 0x11AA}, {0x3134, 0x11AB}, {0x3135, 0x11AC},
    {0x3136, 0x11AD}, {0x3137, 0x11AE}, {0x3139, 0x11AF}, {0x313A, 0x11B0}, {0x313B, 0x11B1},
    {0x313C, 0x11B2}, {0x313D, 0x11B3}, {0x313E, 0x11B4}, {0x313F, 0x11B5}, {0x3140, 0x11B6},
    {0x3141, 0x11B7}, {0x3142, 0x11B8}, {0x3144, 0x11B9}, {0x3145, 0x11BA}, {0x3146, 0x11BB},
    {0x3147, 0x11BC}, {0x3148, 0x11BD}, {0x314A, 0x11BE}, {0x314B, 0x11BF}, {0x314C, 0x11C0},
    {0x314D, 0x11C1}, {0x314E, 0x11C2}, {0, 0},
};

// Zero-terminated.
constexpr unsigned kRefusedFinalCompounds[] = {0x3132, 0x3146, 0};

template <std::size_t N>
void FillJamoMap(std::map<unsigned, unsigned>& map, const unsigned (&pairs)[N][2], bool reversed)
{
    map.clear();
    for (const auto& pair : pairs) {
        if (pair[0] == 0)
            break;
        if (reversed)
            map[pair[1]] = pair[0];
        else
            map[pair[0]] = pair[1];
    }
}

QString Pair(unsigned first, unsigned second)
{
    const char16_t units[] = {static_cast<char16_t>(first), static_cast<char16_t>(second)};
    return QString(reinterpret_cast<const QChar*>(units), 2);
}

char16_t Compose(unsigned initial, unsigned medial, unsigned final)
{
    return static_cast<char16_t>(kSyllableBase + (initial * kMedialCount + medial) * kFinalCount + final);
}

}  // namespace

void KoreanInputMethodEditor::buildTables()
{
    // Emptied first: a keyboard built again must not find its lists grown.
    compoundByPair.clear();
    pairByCompound.clear();
    for (const auto& row : kCompounds) {
        if (row[0] == 0)
            break;
        compoundByPair[Pair(row[0], row[1])] = row[2];
        pairByCompound[row[2]] = Pair(row[0], row[1]);
    }
    FillJamoMap(initialByLetter, kInitials, false);
    FillJamoMap(medialByLetter, kMedials, false);
    FillJamoMap(finalByLetter, kFinals, false);
    FillJamoMap(letterByInitial, kInitials, true);
    FillJamoMap(letterByMedial, kMedials, true);
    FillJamoMap(letterByFinal, kFinals, true);
    refusedFinalCompounds.clear();
    for (const unsigned* at = kRefusedFinalCompounds; *at != 0; ++at)
        refusedFinalCompounds.push_back(*at);
}

bool KoreanInputMethodEditor::splitSyllable(unsigned code, unsigned& initial, unsigned& medial, unsigned& final)
{
    if (code < kSyllableBase || code - kSyllableBase >= kSyllableCount)
        return false;
    const unsigned index = code - kSyllableBase;
    initial = index / kPerInitial;
    medial = (index % kPerInitial) / kFinalCount;
    final = index % kFinalCount;
    return true;
}

unsigned KoreanInputMethodEditor::letterValue(unsigned key, const std::map<unsigned, unsigned>& map)
{
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
}

QString KoreanInputMethodEditor::pairOf(unsigned letter) const
{
    const auto found = pairByCompound.find(letter);
    return found == pairByCompound.end() ? QString() : found->second;
}

bool KoreanInputMethodEditor::addText(QString& text, int position)
{
    qDebug("KoreanInputMethodEditor::addText()");
    if (position < 1 || position >= text.size())
        return false;
    if (combineJamo(position - 1, position, text) || composeSyllable(position - 1, position, text))
        return true;
    char16_t syllable = text.at(position - 1).unicode();
    if (attachJamo(text.at(position).unicode(), syllable)) {
        text[position - 1] = QChar(syllable);
        text.remove(position, 1);
        return true;
    }
    return moveFinalConsonant(position, text);
}

bool KoreanInputMethodEditor::deleteText(QString& text, int position)
{
    qDebug("KoreanInputMethodEditor::deleteText()");
    if (position < 0 || position >= text.size())
        return false;
    char16_t character = text.at(position).unicode();
    char16_t initialLetter = 0;
    if (detachLastJamo(character, initialLetter)) {
        text[position] = QChar(character != 0 ? character : initialLetter);
        return true;
    }
    const QString pair = pairOf(character);
    if (pair.isEmpty())
        return false;
    text[position] = pair.at(0);
    return true;
}

bool KoreanInputMethodEditor::combineJamo(int first, int second, QString& text) const
{
    const auto found = compoundByPair.find(Pair(text.at(first).unicode(), text.at(second).unicode()));
    if (found == compoundByPair.end() || found->second == 0 || found->second == kPieupSios)
        return false;
    text[first] = QChar(static_cast<char16_t>(found->second));
    text.remove(second, 1);
    return true;
}

bool KoreanInputMethodEditor::composeSyllable(int first, int second, QString& text) const
{
    const unsigned initial = letterValue(text.at(first).unicode(), initialByLetter);
    const unsigned medial = letterValue(text.at(second).unicode(), medialByLetter);
    if (initial == 0 || medial == 0)
        return false;
    text[first] = QChar(Compose(initial - kInitialBase, medial - kMedialBase, 0));
    text.remove(second, 1);
    return true;
}

bool KoreanInputMethodEditor::attachJamo(char16_t letter, char16_t& syllable) const
{
    unsigned l = 0;
    unsigned v = 0;
    unsigned t = 0;
    if (!splitSyllable(syllable, l, v, t))
        return false;
    const unsigned last =
        t > 0 ? letterValue(kFinalBase + t, letterByFinal) : letterValue(kMedialBase + v, letterByMedial);
    if (last != 0) {
        const auto found = compoundByPair.find(Pair(last, letter));
        const unsigned compound = found == compoundByPair.end() ? 0 : found->second;
        const bool refused = std::find(refusedFinalCompounds.begin(), refusedFinalCompounds.end(), compound) !=
                             refusedFinalCompounds.end();
        if (compound != 0 && !refused) {
            if (t > 0) {
                const unsigned final = letterValue(compound, finalByLetter);
                if (final == 0)
                    return false;  // ㄸ ㅃ ㅉ have no final form
                syllable = Compose(l, v, final - kFinalBase);
                return true;
            }
            const unsigned medial = letterValue(compound, medialByLetter);
            if (medial == 0)
                return false;
            syllable = Compose(l, medial - kMedialBase, 0);
            return true;
        }
    }
    if (t > 0)
        return false;
    const unsigned final = letterValue(letter, finalByLetter);
    if (final == 0)
        return false;
    syllable = Compose(l, v, final - kFinalBase);
    return true;
}

bool KoreanInputMethodEditor::moveFinalConsonant(int position, QString& text) const
{
    if (position <= 0 || text.size() < 2 || position >= text.size())
        return false;
    const unsigned vowel = letterValue(text.at(position).unicode(), medialByLetter);
    if (vowel == 0)
        return false;
    unsigned l = 0;
    unsigned v = 0;
    unsigned t = 0;
    if (!splitSyllable(text.at(position - 1).unicode(), l, v, t) || t == 0)
        return false;
    const unsigned last = letterValue(kFinalBase + t, letterByFinal);
    const QString pair = pairOf(last);
    // Signed: a letter missing from a table gives a value out of range.
    long newInitial = 0;
    long newFinal = 0;
    if (pair.isEmpty()) {
        newInitial = static_cast<long>(letterValue(last, initialByLetter)) - kInitialBase;
    } else {
        newInitial = static_cast<long>(letterValue(pair.at(1).unicode(), initialByLetter)) - kInitialBase;
        newFinal = static_cast<long>(letterValue(pair.at(0).unicode(), finalByLetter)) - kFinalBase;
    }
    if (newInitial < 0 || newInitial >= static_cast<long>(kInitialCount) || newFinal < 0 ||
        newFinal >= static_cast<long>(kFinalCount))
        return false;
    text[position - 1] = QChar(Compose(l, v, static_cast<unsigned>(newFinal)));
    text[position] = QChar(Compose(static_cast<unsigned>(newInitial), vowel - kMedialBase, 0));
    return true;
}

bool KoreanInputMethodEditor::detachLastJamo(char16_t& syllable, char16_t& initialLetter) const
{
    unsigned l = 0;
    unsigned v = 0;
    unsigned t = 0;
    if (!splitSyllable(syllable, l, v, t))
        return false;
    const unsigned last =
        t > 0 ? letterValue(kFinalBase + t, letterByFinal) : letterValue(kMedialBase + v, letterByMedial);
    const QString pair = last != 0 ? pairOf(last) : QString();
    if (!pair.isEmpty()) {
        // A compound loses only its second half: 값 갑, 과 고.
        if (t > 0) {
            const unsigned final = letterValue(pair.at(0).unicode(), finalByLetter);
            if (final == 0)
                return false;
            syllable = Compose(l, v, final - kFinalBase);
        } else {
            const unsigned medial = letterValue(pair.at(0).unicode(), medialByLetter);
            if (medial == 0)
                return false;
            syllable = Compose(l, medial - kMedialBase, 0);
        }
        return true;
    }
    if (t > 0) {
        syllable = Compose(l, v, 0);
        return true;
    }
    syllable = 0;
    initialLetter = static_cast<char16_t>(letterValue(kInitialBase + l, letterByInitial));
    return true;
}
