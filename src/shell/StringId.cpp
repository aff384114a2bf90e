/*
 * Starts in Vietnamese, though neither language method assigns anything.
 */
#include "shell/StringId.h"

StringId::StringId() {
    vietnamese();
}

void StringId::english() {}

void StringId::vietnamese() {}
