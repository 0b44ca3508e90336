// Puts the record-type groups of several written databases into one database, in the order
// given: a map's database holds its POI table, its layer tables and its zip table one after
// the other, each written by its own writer. Files, sets and links of a group come along; a
// set that reaches outside its group is left out.
#pragma once

#include "CDbWriter.h"

#include <string>
#include <vector>

namespace cvnAddressTesting {

// Record types [first, first + count) of a writer's layout (file i belongs to record type i in
// the layer, POI and address writers).
struct DbPiece {
    cvnDbTesting::DbLayout layout;
    int first = 0;
    int count = 0;
};

// Throws std::invalid_argument for a piece outside its layout.
cvnDbTesting::DbLayout ComposeDatabase(const std::string& name, const std::vector<DbPiece>& pieces);

}  // namespace cvnAddressTesting
