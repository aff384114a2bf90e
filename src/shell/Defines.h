#pragma once

#include "shell/Id.h"
#include "shell/StringId.h"

/// The game's name tables, built before any game code runs.
class Defines {
public:
    static Id id;
    static StringId string;
};
