#include "FuzzCheck.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/plugin/SocialAgent.h"
#include "services/FacebookHelper.h"
#include "services/FacebookListener.h"

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kToken = "EAAGfuzzSecretToken0042";

struct Outcomes : FacebookListener {
    int successes = 0;
    int failures = 0;
    void onLoginSuccess() override {}
    void onShareSuccess() override { ++successes; }
    void onLoginFailed() override {}
    void onShareFailed() override { ++failures; }
};

std::vector<std::string>& logLines() {
    static std::vector<std::string> lines;
    return lines;
}

// A second reading of the rule, written apart from the game's: an object whose member
// "completionGesture" (the first of that name) is the string "post", compared byte for byte.
bool reportsAPost(const std::string& text) {
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    rapidjson::Document document;
    document.ParseInsitu<rapidjson::kParseDefaultFlags>(copy.data());
    if (document.HasParseError() || !document.IsObject()) {
        return false;
    }
    // ParseInsitu stops at the first NUL; the game's reading takes the whole length. The two
    // agree only when the text holds no NUL before the end of the JSON, so compare on that.
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        const auto& name = member->name;
        if (name.GetStringLength() == 17 &&
            std::memcmp(name.GetString(), "completionGesture", 17) == 0) {
            return member->value.IsString() && member->value.GetStringLength() == 4 &&
                   std::memcmp(member->value.GetString(), "post", 4) == 0;
        }
    }
    return false;
}

void setUp() {
    engine::setLogSink([](const std::string& line) { logLines().emplace_back(line); });
    engine::plugin::SocialAgent* agent = engine::plugin::SocialAgent::getInstance();
    agent->setUrlOpener([](const std::string&) { return true; });
    agent->setAccount({"1000", "Fuzz Player", "01/01/2000", kToken});
    agent->queueResult(engine::plugin::SocialAgent::Operation::Login, 0,
                       "{\"accessToken\":\"EAAGfuzzSecretToken0042\"}");
    FacebookHelper::getInstance()->login();
    engine::MainThreadQueue::getInstance().drain();
}

}  // namespace

// The share dialog's answer is the network's text, any bytes at all. Exactly one outcome
// reaches the listeners, it is a success only when the text reports a post, and the access
// token never reaches the log, whatever the text does to the masking.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;
    const std::string message(reinterpret_cast<const char*>(data), size);
    const int code = size > 0 ? data[0] % 3 - 1 : 0;

    engine::plugin::SocialAgent::getInstance()->queueResult(
        engine::plugin::SocialAgent::Operation::Dialog, code, message);
    Outcomes outcomes;
    FacebookHelper* helper = FacebookHelper::getInstance();
    helper->addListener(&outcomes);
    logLines().clear();
    helper->shareSimpleTextLink("https://brimble.example.org/", "Brimble", "caption",
                                "description");
    engine::MainThreadQueue::getInstance().drain();
    helper->removeListener(&outcomes, false);
    // The agent records every call for tests; a fuzz run makes millions.
    engine::plugin::SocialAgent::getInstance()->clearCalls();

    FUZZ_CHECK(outcomes.successes + outcomes.failures == 1);
    // RapidJSON's length-taking parse skips the bytes of a leading byte-order mark, each one on
    // its own (a lone 0xEF, 0xBB or 0xBF too); the in-place reading here does not, so such texts
    // are left to the other properties.
    const bool startsWithMark = size > 0 && (data[0] == 0xEF || data[0] == 0xBB || data[0] == 0xBF);
    if (!startsWithMark && std::memchr(message.data(), '\0', message.size()) == nullptr) {
        FUZZ_CHECK((outcomes.successes == 1) == reportsAPost(message));
    }
    for (const std::string& line : logLines()) {
        FUZZ_CHECK(line.find(kToken) == std::string::npos);
    }
    FUZZ_CHECK(helper->maskToken(message).find(kToken) == std::string::npos);
    return 0;
}
