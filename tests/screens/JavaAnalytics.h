#pragma once

#include "engine/plugin/JavaBridge.h"

#include <jni.h>

#include <sstream>
#include <string>
#include <vector>

/// A Java VM in the test process, with the host's analytics class replaced by a recorder
/// (tests/screens/java), handed to the plug-in framework as the host's VM would be. The
/// game's analytics calls then really cross JNI, and the test reads back what arrived.
class JavaAnalytics {
public:
    /// Starts the VM once per process. False when it cannot start.
    static bool start() {
        static JavaVM* vm = createVm();
        if (vm != nullptr) {
            engine::plugin::JavaBridge::setJavaVM(vm);
        }
        return vm != nullptr;
    }

    /// The reports since the last call: "screen NAME" or "event CATEGORY|ACTION|LABEL|VALUE".
    static std::vector<std::string> take() {
        std::vector<std::string> reports;
        JNIEnv* env = engine::plugin::JavaBridge::getEnv();
        if (env == nullptr) {
            return reports;
        }
        jclass recorder = env->FindClass("com/vesk/android/plugin/GoogleAnalyticsHelper");
        if (recorder == nullptr) {
            env->ExceptionClear();
            return reports;
        }
        jmethodID takeReports =
            env->GetStaticMethodID(recorder, "takeReports", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(recorder, takeReports));
        if (text != nullptr) {
            const char* chars = env->GetStringUTFChars(text, nullptr);
            std::istringstream lines(chars);
            for (std::string line; std::getline(lines, line);) {
                reports.push_back(line);
            }
            env->ReleaseStringUTFChars(text, chars);
            env->DeleteLocalRef(text);
        }
        env->DeleteLocalRef(recorder);
        return reports;
    }

    /// Only the "event ..." reports of take().
    static std::vector<std::string> takeEvents() {
        std::vector<std::string> events;
        for (const std::string& report : take()) {
            if (report.rfind("event ", 0) == 0) {
                events.push_back(report);
            }
        }
        return events;
    }

private:
    static JavaVM* createVm() {
        std::string classPath = std::string("-Djava.class.path=") + BRIMBLE_TEST_JAVA_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xrs");
        JavaVMInitArgs args;
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            return nullptr;
        }
        return vm;
    }
};
