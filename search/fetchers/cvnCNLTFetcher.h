// The name-list fetcher beside the place database fetcher (its class lies with the name-list
// search's other users in the destination folder).
#pragma once

#include "cvnCNameListFetcher.h"
