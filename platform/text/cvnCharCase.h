// The platform's character case function: Unicode simple case mapping of one UTF-16 unit.
// Used wherever texts are compared without regard to case.
#pragma once

char16_t cvnCharToUpper(char16_t unit);
char16_t cvnCharToLower(char16_t unit);
