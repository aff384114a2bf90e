/*
 * Converts between the engine's UTF-8 strings and Java strings, going through UTF-16 code units in
 * both directions.
 */
#include "engine/plugin/JavaString.h"

#include "engine/base/Utf8.h"

#include <string_view>
#include <vector>

namespace engine {
namespace plugin {

std::u16string utf8ToUtf16Lenient(const std::string& utf8) {
    return engine::utf8ToUtf16Lenient(utf8, Utf8Repair::EachByte);
}

jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    if (env == nullptr) {
        return nullptr;
    }
    const std::u16string text = utf8ToUtf16Lenient(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is UTF-16");
    // The length is passed explicitly, so a U+0000 in the middle does not end the Java string.
    jstring result = env->NewString(reinterpret_cast<const jchar*>(text.data()),
                                    static_cast<jsize>(text.size()));
    if (result == nullptr) {
        env->ExceptionClear();
    }
    return result;
}

std::string javaStringToUtf8(JNIEnv* env, jstring text) {
    if (env == nullptr || text == nullptr) {
        return std::string();
    }
    const jsize length = env->GetStringLength(text);
    // The units are copied into a vector of our own, so nothing has to be released to the VM
    // afterwards; an empty string skips the copy.
    std::vector<jchar> units(static_cast<size_t>(length));
    if (length > 0) {
        env->GetStringRegion(text, 0, length, units.data());
    }
    return engine::utf16ToUtf8Lenient(
        std::u16string_view(reinterpret_cast<const char16_t*>(units.data()), units.size()));
}

}  // namespace plugin
}  // namespace engine
