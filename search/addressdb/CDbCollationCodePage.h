// The map engine's code-page object over a key collation: what the string comparator and the
// engine's other text clients forward to. Wide text here is always UTF-16 in machine order.
#pragma once

#include "CDbCollation.h"
#include "IDbCollation.h"

class CDbCollationCodePage final : public IDbCollation {
public:
    explicit CDbCollationCodePage(uint16_t index) : m_collation(index) {}
    explicit CDbCollationCodePage(const CDbCollation& collation) : m_collation(collation) {}
    const CDbCollation& Collation() const { return m_collation; }

    uint16_t CodePage() const override;
    int Compare(const char* a, const char* b, int exact) const override;
    int CompareN(const char* a, const char* b, size_t n, int exact) const override;
    void FoldText(const char* text, size_t n, char* out, size_t outSize, size_t* outLength, int foldAll,
                  int foldHyphen) const override;
    char FoldChar(char c, int foldAll, int foldHyphen) const override;
    void DecodeText(const char* text, size_t n, char16_t* out, size_t outSize) const override;
    // flags non-zero: through the sort order's expansion table, when it has one.
    size_t DecodeString(const char* text, char16_t* out, size_t outSize, uint32_t flags) const override;
    int EncodeString(const char16_t* text, char* out, size_t outSize) const override;
    int EncodeText(const char16_t* text, size_t n, char* out, size_t outSize) const override;
    // The expansion table's search form.
    int ConvertBySecondTable(const char* text, char* out, size_t outSize) const override;

private:
    CDbCollation m_collation;
};

// Installs the "COMPOSITE_KEY" code-page object as the engine's default unless one is set.
void DbInstallDefaultCollation();
