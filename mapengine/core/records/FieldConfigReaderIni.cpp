// The field settings as the engine reads them: from its configuration store. Kept in a unit of
// its own so that users of the table alone do not pull the store in.
#include "CIniFile.h"
#include "FieldConfigReader.h"

template int EngReadFieldConfig<CIniFile>(CBitTable& table, CIniFile& ini, uint32_t firstLayer);
