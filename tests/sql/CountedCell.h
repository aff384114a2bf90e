#pragma once

#include "sql/SqlCell.h"

/// A cell that counts how many of its kind are alive, to see who deletes cells.
class CountedCell : public SqlCell {
public:
    explicit CountedCell(int value = 0) : SqlCell(value) { ++s_alive; }
    ~CountedCell() override { --s_alive; }

    static int alive() { return s_alive; }

private:
    static inline int s_alive = 0;
};
