#include "CDbCollationCodePage.h"

#include "DbWideText.h"
#include "EngWideFormat.h"

namespace {

int Sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

}  // namespace

uint16_t CDbCollationCodePage::CodePage() const
{
    return static_cast<uint16_t>(m_collation.GetCodePage());
}

int CDbCollationCodePage::Compare(const char* a, const char* b, int exact) const
{
    return m_collation.Compare(a, b, exact != 0);
}

int CDbCollationCodePage::CompareN(const char* a, const char* b, size_t n, int exact) const
{
    const int result = m_collation.CompareN(a, b, n, exact != 0);
    return m_collation.Mode() == kCollationCase ? result : Sign(result);
}

void CDbCollationCodePage::FoldText(const char* text, size_t n, char* out, size_t outSize, size_t* outLength,
                                    int foldAll, int foldHyphen) const
{
    m_collation.CopyPrefix(text, n, out, outSize, outLength, foldAll != 0, foldHyphen != 0);
}

char CDbCollationCodePage::FoldChar(char c, int foldAll, int foldHyphen) const
{
    return static_cast<char>(m_collation.ConvertByte(static_cast<uint8_t>(c), foldAll != 0, foldHyphen != 0));
}

void CDbCollationCodePage::DecodeText(const char* text, size_t n, char16_t* out, size_t outSize) const
{
    NarrowToWide(m_collation, text, n, out, outSize, kWideFormatUtf16Le);
}

size_t CDbCollationCodePage::DecodeString(const char* text, char16_t* out, size_t outSize, uint32_t flags) const
{
    return NarrowToWideExpanded(m_collation, text, out, outSize, flags != 0, kWideFormatUtf16Le);
}

int CDbCollationCodePage::EncodeString(const char16_t* text, char* out, size_t outSize) const
{
    return WideToNarrow(m_collation, text, out, outSize, kWideFormatUtf16Le) ? 1 : 0;
}

int CDbCollationCodePage::EncodeText(const char16_t* text, size_t n, char* out, size_t outSize) const
{
    return WideToNarrowN(m_collation, text, n, out, outSize, kWideFormatUtf16Le) ? 1 : 0;
}

int CDbCollationCodePage::ConvertBySecondTable(const char* text, char* out, size_t outSize) const
{
    return ExpandText(m_collation, text, out, outSize) ? 1 : 0;
}

void DbInstallDefaultCollation()
{
    static CDbCollationCodePage composite(kCollationCompositeKey);
    if (EngGetDefaultCollation() == nullptr) {
        EngSetDefaultCollation(&composite);
    }
}
