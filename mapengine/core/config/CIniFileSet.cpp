#include "CIniFileSet.h"

#include "CIniFile.h"

CIniFileSet::~CIniFileSet()
{
    SetFile(nullptr, false);
}

void CIniFileSet::SetFile(CIniFile* file, bool owns)
{
    if (m_owns && m_file != file) {
        delete m_file;
    }
    m_file = file;
    m_owns = file != nullptr && owns;
}
