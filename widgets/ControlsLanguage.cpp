#include "ControlsLanguage.h"

namespace CorvanaControls {

ControlsLanguage* ControlsLanguage::_self = nullptr;

ControlsLanguage* ControlsLanguage::Instance()
{
    if (!_self)
        _self = new ControlsLanguage;
    return _self;
}

void ControlsLanguage::Destroy()
{
    delete _self;
    _self = nullptr;
}

QFont FontForCurrentLanguage(const QFont& font)
{
    QFont copy(font);
    switch (ControlsLanguage::Instance()->GetCurrentLanguage()) {
    case QLocale::Chinese:
    case QLocale::Japanese:
    case QLocale::Korean:
        copy.setBold(false);
        break;
    default:
        break;
    }
    return copy;
}

}  // namespace CorvanaControls
