#pragma once

#include <jni.h>

#include <string>

namespace engine {
namespace plugin {

/// UTF-16 of the UTF-8 text `utf8`, as a Java string gets it. Never fails: each byte that
/// does not start a valid UTF-8 sequence (stray continuation, overlong form, surrogate,
/// past U+10FFFF, cut short) becomes U+FFFD (Utf8Repair::EachByte); a zero byte stays a
/// U+0000 character.
std::u16string utf8ToUtf16Lenient(const std::string& utf8);

/// A new local Java string holding `utf8` (through utf8ToUtf16Lenient, so a zero byte or
/// invalid UTF-8 never reaches the VM's modified-UTF-8 reader). Null if the VM is out of
/// memory (the exception is cleared).
jstring newJavaString(JNIEnv* env, const std::string& utf8);

/// The text of the Java string `text` as UTF-8 (unpaired surrogates become U+FFFD);
/// empty for null.
std::string javaStringToUtf8(JNIEnv* env, jstring text);

}  // namespace plugin
}  // namespace engine
