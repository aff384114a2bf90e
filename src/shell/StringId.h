#pragma once

/// The table of translated texts; the game shows no translated text yet, so it is empty.
class StringId {
public:
    /// Selects the default language.
    StringId();

    /// Selects English texts (there are none yet).
    void english();
    /// Selects Vietnamese texts (there are none yet).
    void vietnamese();
};
