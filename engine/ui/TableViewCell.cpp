/*
 * Creates an empty cell, handing its init() result to autoreleasedIfInitialised().
 */
#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    return autoreleasedIfInitialised(cell, cell->init());
}

}  // namespace engine
