#include "shell/Defines.h"

// Declared in this order in this one file, so the picture names exist before the texts.
Id Defines::id;
StringId Defines::string;
