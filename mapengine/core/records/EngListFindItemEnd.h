// Items of ";"-separated lists.
#pragma once

// 0 for a null or empty text; else 1 with out at the ";" that ends the first item, or at the
// text's last character when it holds no ";".
int EngListFindItemEnd(const char* text, const char** out);
