// In-place splitter of configuration values.
//
// The tokenizer works on the caller's writable text and never allocates: NextToken ends a
// token by writing NUL over the separator that follows it, RestoreToken puts the separator
// back. Between calls the text is unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

struct CTokenizer {
    char* textStart;           // the text being split
    char* current;             // next character to look at
    const char* separators;    // NUL-terminated set; null: tab, line feed, carriage return, space
    char savedChar;            // the separator NextToken overwrote
    char* overwritten;         // where NextToken wrote NUL; null when nothing is overwritten

    explicit CTokenizer(char* text, const char* separatorSet = nullptr)
        : textStart(text), current(text), separators(separatorSet), savedChar(0), overwritten(nullptr)
    {
    }

    // 1 when c separates tokens. NUL never does; an empty (non-null) set holds nothing.
    int IsSeparator(char c) const;

    // First separator in s, or null when s has none.
    char* FindSeparator(char* s) const;

    // Steps past separators; stops on the first other character or on the terminating NUL.
    CTokenizer& SkipBlanks();

    // The token at the current position, NUL-terminated in place; empty at a separator or at
    // the end. A separator still overwritten by the previous call is put back first, so a
    // forgotten RestoreToken cannot lose a character of the text.
    char* NextToken();

    // Puts the overwritten separator back; nothing when none is pending.
    void RestoreToken();

    // SkipBlanks, then copies the token into buffer (at most size - 1 characters, always
    // NUL-terminated when size > 0). The position moves to the end of the token, on its
    // separator, even when the buffer was too short. Returns the token's full length, so a
    // result >= size means the copy was cut.
    size_t ReadToken(char* buffer, size_t size);

    // SkipBlanks, then stores the next character (0 at the end of the text) and moves past it
    // unless at the end.
    void ReadChar(char& out);

    // Copies characters up to the stop character or the end of the text, storing at most
    // size of them and no NUL. The field is always consumed up to the stop character, which
    // is passed; an over-long field loses its tail. Returns the characters stored.
    size_t ReadUntil(char* buffer, size_t size, char stop);

    // Reads the next token as an unsigned decimal number and moves past it. 1 when the token
    // is a number that fits 32 bits; otherwise out is 0 and the result 0.
    int ReadUInt(uint32_t& out);

    // The next token read as a number from its start, as atoi and atof read it but whatever
    // the locale: an optional sign, then digits (for ReadDouble also a fraction and an
    // exponent) up to the first other character. 1 when the token starts with a number;
    // otherwise, and for an exhausted text, out is 0 and the result 0. ReadInt stops at the
    // ends of the int32 range; ReadDouble takes no infinities or NaNs (they read as 0).
    int ReadInt(int32_t& out);
    int ReadDouble(double& out);

    // Tokens left in the text, each counted once; the position stays where it was. Lets a
    // reader check a count written in a file against what the text really holds.
    uint32_t CountRemaining();
};
