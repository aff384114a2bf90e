#include "settings/DBHelper.h"

#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// strtol/strtoll give the same reading as std::stol/stoll (leading blanks, optional sign,
// digits up to the first non-digit) but report a text without digits or out of range
// through endptr/errno instead of an exception. Such a text can only come from another
// writer or a damaged store; it must not take the game down, so it reads as the default.
template <typename T, typename Parse>
T parseDecimal(const std::string& key, const std::string& text, T defaultValue, Parse parse) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const T value = parse(begin, &end, 10);
    if (end == begin) {
        engine::logWarning("DBHelper: \"%s\" holds \"%s\", not a number; using the default",
                           key.c_str(), text.c_str());
        return defaultValue;
    }
    if (errno == ERANGE) {
        engine::logWarning("DBHelper: \"%s\" holds \"%s\", out of range; using the default",
                           key.c_str(), text.c_str());
        return defaultValue;
    }
    return value;
}

}  // namespace

std::string DBHelper::getString(const std::string& key, const std::string& defaultValue) {
    return store()->getStringForKey(key.c_str(), defaultValue);
}

int DBHelper::getInt(const std::string& key, int defaultValue) {
    return store()->getIntegerForKey(key.c_str(), defaultValue);
}

long DBHelper::getLong(const std::string& key, long defaultValue) {
    const std::string text = getString(key, std::to_string(defaultValue));
    return parseDecimal<long>(key, text, defaultValue, std::strtol);
}

long long DBHelper::getLongLong(const std::string& key, long long defaultValue) {
    const std::string text = getString(key, std::to_string(defaultValue));
    return parseDecimal<long long>(key, text, defaultValue, std::strtoll);
}

float DBHelper::getFloat(const std::string& key, float defaultValue) {
    return store()->getFloatForKey(key.c_str(), defaultValue);
}

double DBHelper::getDouble(const std::string& key, double defaultValue) {
    return store()->getDoubleForKey(key.c_str(), defaultValue);
}

bool DBHelper::getBool(const std::string& key, bool defaultValue) {
    return store()->getBoolForKey(key.c_str(), defaultValue);
}

void DBHelper::saveString(const std::string& key, const std::string& value) {
    store()->setStringForKey(key.c_str(), value);
}

void DBHelper::saveInt(const std::string& key, int value) {
    store()->setIntegerForKey(key.c_str(), value);
}

void DBHelper::saveLong(const std::string& key, long value) {
    saveString(key, std::to_string(value));
}

void DBHelper::saveLongLong(const std::string& key, long long value) {
    saveString(key, std::to_string(value));
}

void DBHelper::saveFloat(const std::string& key, float value) {
    store()->setFloatForKey(key.c_str(), value);
}

void DBHelper::saveDouble(const std::string& key, double value) {
    store()->setDoubleForKey(key.c_str(), value);
}

void DBHelper::saveBool(const std::string& key, bool value) {
    store()->setBoolForKey(key.c_str(), value);
}

int DBHelper::raiseInt(const std::string& key, int value) {
    return store()->raiseIntegerForKey(key.c_str(), value);
}

bool DBHelper::isSaved(const std::string& key) {
    return store()->isSaved(key.c_str());
}

std::string DBHelper::getUnsavedReason() {
    return store()->getUnsavedReason();
}

bool DBHelper::isNumber(const std::string& text) {
    for (const char c : text) {
        // Compare as unsigned bytes: a UTF-8 byte (128 and up) is never a digit.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < '0' || byte > '9') {
            return false;
        }
    }
    return true;
}
