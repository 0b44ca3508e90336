// What the dashboard tests stand on: the screens' active host.
#pragma once

#include "cvnActiveHostTest.h"

namespace dashboardtest {

class DashboardHostTest : public cvnUICoreTesting::ActiveHostTest {};

}  // namespace dashboardtest
