/*
 * Turns the game's analytics reports into calls on static methods of one Java class through JNI. A
 * report that reaches Java goes through callStatic, which looks the method up, converts the texts
 * to Java strings, runs the lambda the report supplied and releases the references. The lambda
 * fixes the argument order, so it has to agree with the signature constant passed beside it. The
 * app name, version and tracking id stay in the C++ object and are not sent along with a report.
 */
#include "services/GoogleAnalyticsHelper.h"

#include "engine/plugin/JavaBridge.h"
#include "engine/plugin/JavaString.h"

#include <initializer_list>
#include <vector>

namespace com::vesk::plugin {
namespace {

constexpr const char* kJavaClass = "com/vesk/android/plugin/GoogleAnalyticsHelper";
// In these signatures J is a 64-bit Java long and the final V a void return. The arguments travel
// through a variadic call, so the C++ compiler cannot notice when they disagree with the
// signature.
constexpr const char* kStringVoid = "(Ljava/lang/String;)V";
constexpr const char* kThreeStringsLongVoid =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V";
constexpr const char* kTimingsSignature =
    "(JLjava/lang/String;JLjava/lang/String;Ljava/lang/String;)V";

using engine::plugin::JavaBridge;
using engine::plugin::JavaMethodInfo;

// The Java strings of one call, deleted in argument order after the call.
class JavaStrings {
public:
    // The text pointers are read only here. A conversion that gives null is stored too, which
    // keeps later indexes in step with the argument list.
    JavaStrings(JNIEnv* env, std::initializer_list<const std::string*> texts) : m_env(env) {
        for (const std::string* text : texts) {
            m_strings.push_back(engine::plugin::newJavaString(env, *text));
        }
    }
    // JNI otherwise keeps local references until control returns to Java or the thread detaches,
    // so repeated reports from one long native call would fill the reference table. A copy of this
    // object would delete the same references twice; pass it by reference.
    ~JavaStrings() {
        for (jstring s : m_strings) {
            if (s != nullptr) {
                m_env->DeleteLocalRef(s);
            }
        }
    }
    // True for an empty list as well, since no string is missing.
    bool complete() const {
        for (jstring s : m_strings) {
            if (s == nullptr) {
                return false;
            }
        }
        return true;
    }
    jstring operator[](size_t i) const { return m_strings[i]; }

private:
    JNIEnv* m_env;
    std::vector<jstring> m_strings;
};

// Runs `call` against the static method, then drops the class reference. A Java exception
// from the method is cleared: left pending, it would break the next JNI call the game
// makes on this thread.
template <typename Call>
void callStatic(const char* method, const char* signature,
                std::initializer_list<const std::string*> texts, Call call) {
    JavaMethodInfo info;
    if (!JavaBridge::findStaticMethod(info, kJavaClass, method, signature)) {
        return;
    }
    JavaStrings strings(info.env, texts);
    // One missing string drops the whole report, so the Java method is not handed a null text.
    if (strings.complete()) {
        call(info, strings);
        JavaBridge::clearException(info.env, method);
    }
    // The class reference goes first, then the strings (when `strings` ends), in order.
    info.env->DeleteLocalRef(info.classId);
}

}  // namespace

GoogleAnalyticsHelper* GoogleAnalyticsHelper::getInstance() {
    // A function-local static: C++ builds it once, even if two threads make the first call
    // together.
    static GoogleAnalyticsHelper sInstance;
    return &sInstance;
}

GoogleAnalyticsHelper::GoogleAnalyticsHelper()
    : m_appName("My App"), m_appVersion("1.0"), m_trackingId("") {}

GoogleAnalyticsHelper::~GoogleAnalyticsHelper() = default;

std::string GoogleAnalyticsHelper::getAppName() const {
    return m_appName;
}
void GoogleAnalyticsHelper::setAppName(std::string name) {
    m_appName = std::move(name);
}
std::string GoogleAnalyticsHelper::getAppVersion() const {
    return m_appVersion;
}
void GoogleAnalyticsHelper::setAppVersion(std::string version) {
    m_appVersion = std::move(version);
}
std::string GoogleAnalyticsHelper::getTrackingId() const {
    return m_trackingId;
}
void GoogleAnalyticsHelper::setTrackingId(std::string trackingId) {
    m_trackingId = std::move(trackingId);
}

void GoogleAnalyticsHelper::init() {}

void GoogleAnalyticsHelper::sendScreenView(const std::string& screen) {
    callStatic("sSendScreenView", kStringVoid, {&screen},
               [](const JavaMethodInfo& info, const JavaStrings& s) {
                   info.env->CallStaticVoidMethod(info.classId, info.methodId, s[0]);
               });
}

void GoogleAnalyticsHelper::sendEvent(const std::string& category, const std::string& action,
                                      const std::string& label, long long value) {
    // The position in the braces becomes the index in the lambda: category is s[0], action s[1],
    // label s[2].
    callStatic("sSendEvent", kThreeStringsLongVoid, {&category, &action, &label},
               [value](const JavaMethodInfo& info, const JavaStrings& s) {
                   info.env->CallStaticVoidMethod(info.classId, info.methodId, s[0], s[1], s[2],
                                                  static_cast<jlong>(value));
               });
}

void GoogleAnalyticsHelper::startSession(const std::string& text) {
    callStatic("sStartSession", kStringVoid, {&text},
               [](const JavaMethodInfo& info, const JavaStrings& s) {
                   info.env->CallStaticVoidMethod(info.classId, info.methodId, s[0]);
               });
}

void GoogleAnalyticsHelper::endSession(const std::string& /*text*/) {}

void GoogleAnalyticsHelper::sendUserTimings(long first, const std::string& second, long third,
                                            const std::string& fourth, const std::string& fifth) {
    // Only the texts go through the list, so their indexes skip the numbers: second is s[0],
    // fourth s[1], fifth s[2]. The lambda puts the numbers back between them to match the order J,
    // String, J, String, String. The casts matter because a C++ long may be 32 bits, while JNI
    // reads 64 for each J.
    callStatic("sSendUserTimings", kTimingsSignature, {&second, &fourth, &fifth},
               [first, third](const JavaMethodInfo& info, const JavaStrings& s) {
                   info.env->CallStaticVoidMethod(info.classId, info.methodId,
                                                  static_cast<jlong>(first), s[0],
                                                  static_cast<jlong>(third), s[1], s[2]);
               });
}

void GoogleAnalyticsHelper::signInWithUser(const std::string& first, const std::string& second,
                                           const std::string& third, long long fourth) {
    callStatic("sSignInWithUser", kThreeStringsLongVoid, {&first, &second, &third},
               [fourth](const JavaMethodInfo& info, const JavaStrings& s) {
                   info.env->CallStaticVoidMethod(info.classId, info.methodId, s[0], s[1], s[2],
                                                  static_cast<jlong>(fourth));
               });
}

}  // namespace com::vesk::plugin
