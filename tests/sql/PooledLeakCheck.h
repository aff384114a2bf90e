#pragma once

#include <string>

namespace sqltest {

/// What the block pools still have in use for cells and rows, as a sentence ("1 cell and
/// 0 rows from the pools were never deleted"), or "" when nothing is. Exact when no other
/// thread is running. Every SQL test program checks it at its end (PooledLeakCheck.cpp).
std::string leakedPooledObjects();

}  // namespace sqltest
