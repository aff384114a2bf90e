#pragma once

#include <string>

/// The one door to the game's persisted settings, over engine::UserDefault. Every save is
/// persisted before it returns; every read gives the caller's default when the key holds
/// nothing. `long` and `long long` values are kept as decimal text in the string slot.
/// Failure style: nothing throws; a stored text that is not a decimal number of the asked
/// type reads as the default and logs one line. Main thread only.
class DBHelper {
public:
    DBHelper() = delete;

    /// The stored text, or `defaultValue` when the key holds nothing.
    static std::string getString(const std::string& key, const std::string& defaultValue);
    /// The stored 32-bit integer, or `defaultValue`.
    static int getInt(const std::string& key, int defaultValue);
    /// The stored decimal text parsed as a long (leading blanks skipped, parsing stops at the
    /// first non-digit); `defaultValue` when missing, not a number or out of range.
    static long getLong(const std::string& key, long defaultValue);
    /// As getLong, for a 64-bit long long.
    static long long getLongLong(const std::string& key, long long defaultValue);
    /// The stored 32-bit float, or `defaultValue`.
    static float getFloat(const std::string& key, float defaultValue);
    /// The stored 64-bit float, or `defaultValue`.
    static double getDouble(const std::string& key, double defaultValue);
    /// The stored boolean, or `defaultValue`.
    static bool getBool(const std::string& key, bool defaultValue);

    /// Stores text under `key`.
    static void saveString(const std::string& key, const std::string& value);
    /// Stores a 32-bit integer under `key`.
    static void saveInt(const std::string& key, int value);
    /// Stores the decimal text of `value` under `key`.
    static void saveLong(const std::string& key, long value);
    /// Stores the decimal text of `value` under `key`.
    static void saveLongLong(const std::string& key, long long value);
    /// Stores a 32-bit float under `key`.
    static void saveFloat(const std::string& key, float value);
    /// Stores a 64-bit float under `key`.
    static void saveDouble(const std::string& key, double value);
    /// Stores a boolean under `key`.
    static void saveBool(const std::string& key, bool value);

    /// Stores `value` under `key` unless the store holds a larger integer there (another game
    /// may have stored one since this one read it); the value the key holds afterwards.
    static int raiseInt(const std::string& key, int value);

    /// True when the last save of `key` reached the store's file; false while it is kept in
    /// memory (another game holds the store, the disk is full) or the store is in memory.
    static bool isSaved(const std::string& key);

    /// Why saves are not reaching the file; empty while they are.
    static std::string getUnsavedReason();

    /// True when every byte of `text` is an ASCII digit 0-9 (so the empty text is true).
    static bool isNumber(const std::string& text);
};
