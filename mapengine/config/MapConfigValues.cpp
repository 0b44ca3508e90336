#include "MapConfigValues.h"

#include "CTokenizer.h"
#include "EngServices.h"

char* MapConfigTextBuffer(uint32_t& size)
{
    size = 0;
    CEngineServices* services = EngGetServices();
    IEngIniProvider* provider = services != nullptr ? services->IniProvider() : nullptr;
    char* text = provider != nullptr ? provider->GetTextBuffer(&size) : nullptr;
    if (text == nullptr || size == 0) {
        size = 0;
        return nullptr;
    }
    text[0] = '\0';
    return text;
}

int MapConfigReadInt(CTokenizer& tokens)
{
    int32_t value = 0;
    tokens.ReadInt(value);
    return value;
}

bool MapConfigHasToken(CTokenizer& tokens)
{
    return *tokens.SkipBlanks().current != '\0';
}
