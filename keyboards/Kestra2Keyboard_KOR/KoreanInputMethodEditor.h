// Hangul composition without state: each call is handed the field's whole text and the index of
// one character, merges it with the character before it (a letter into a compound letter or a
// syllable, a syllable's final over to a following vowel) or takes a syllable's last jamo off
// again. Nothing is pending between calls, so whatever stands before the cursor can always be
// extended, also after the cursor was moved there.
//
// Letters are compatibility jamo (U+3131-U+3163), syllables U+AC00-U+D7A3; the conjoining jamo
// (U+1100...) serve only as keys of the tables and never go into the text.
#pragma once

#include <QString>
#include <map>
#include <vector>

class KoreanInputMethodEditor {
public:
    KoreanInputMethodEditor() = default;

    // Fills the tables; building again gives the same tables.
    void buildTables();

    // position: the index of the letter just typed into text. True when it merged with the
    // character before it: text is then one character shorter (two became one) or of the same
    // length (both rewritten). False, text untouched, otherwise.
    bool addText(QString& text, int position);
    // position: the index of the character before the cursor. True when that syllable or
    // compound letter lost its last jamo in place (the length never changes); false, text
    // untouched, when the caller should delete the character the ordinary way.
    bool deleteText(QString& text, int position);

    // The indexes of a precomposed syllable; false for any other code.
    static bool splitSyllable(unsigned code, unsigned& initial, unsigned& medial, unsigned& final);

protected:
    bool combineJamo(int first, int second, QString& text) const;
    bool composeSyllable(int first, int second, QString& text) const;
    bool attachJamo(char16_t letter, char16_t& syllable) const;
    bool moveFinalConsonant(int position, QString& text) const;
    bool detachLastJamo(char16_t& syllable, char16_t& initialLetter) const;
    // The two letters of a compound letter; empty for any other.
    QString pairOf(unsigned letter) const;
    // 0 when the key is absent.
    static unsigned letterValue(unsigned key, const std::map<unsigned, unsigned>& map);

    std::map<QString, unsigned> compoundByPair;
    std::map<unsigned, QString> pairByCompound;
    std::map<unsigned, unsigned> initialByLetter;
    std::map<unsigned, unsigned> medialByLetter;
    std::map<unsigned, unsigned> finalByLetter;
    std::map<unsigned, unsigned> letterByInitial;
    std::map<unsigned, unsigned> letterByMedial;
    std::map<unsigned, unsigned> letterByFinal;
    // Compounds a second tap must not build inside a final: ㄲ and ㅆ (각 ㄱ stays 각ㄱ).
    std::vector<unsigned> refusedFinalCompounds;
};
