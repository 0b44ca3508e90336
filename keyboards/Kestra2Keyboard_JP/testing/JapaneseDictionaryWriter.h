// Writes kana-kanji dictionaries in the reader's layout: records sorted by key, one block per
// 2-unit key prefix, and a block larger than the wanted block size cut into parts by 4-unit
// prefix (index 2; the first part of each block starts at the block, offset -1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cvnJapaneseDictionaryTesting {

struct Record {
    std::u16string key;
    std::u16string value;
};

// The file's bytes. A key given twice keeps its first value. The header's largest block is the
// largest read the file needs (a block of up to blockBytes, or a part of a larger one).
std::string WriteDictionary(std::vector<Record> records, uint32_t blockBytes);

// Little-endian field access for tests that damage a file.
uint32_t FieldAt(const std::string& bytes, std::size_t offset);
void SetFieldAt(std::string& bytes, std::size_t offset, uint32_t value);

// The records of an SKK dictionary in UTF-16 (its EUC-JP already converted): readings of kana,
// with or without one trailing okurigana letter, and their candidates without annotations,
// joined by blanks. Comment lines, other readings and candidates the value cannot hold (blanks,
// ";", Lisp forms) are left out.
std::vector<Record> RecordsFromSkk(const std::u16string& text);

// Converts an EUC-JP file's bytes to UTF-16 with iconv; false when a byte does not convert.
bool EucJpToUtf16(const std::string& bytes, std::u16string& text);

}  // namespace cvnJapaneseDictionaryTesting
