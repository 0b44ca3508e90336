// The pop-ups' layouts of the fixture libraries, added to or removed from the registry.
#pragma once

class cvnCLayoutRegistry;

void RegisterPopupFixtureLayouts(cvnCLayoutRegistry* registry, bool add);
