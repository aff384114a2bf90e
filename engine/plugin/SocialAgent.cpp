/*
 * Answers social-network requests on a machine that has no such network. Login, dialog, Graph and
 * app requests each append a Call to m_calls, settle on a result and pass it to deliver(), which
 * posts the call-back to the main thread. The result comes from the queue that queueResult()
 * filled for that kind of request; with none queued it is a failure, except that a link share may
 * open a web page instead. App events and purchases are only recorded and logged. A successful
 * login copies m_account into m_current, which the account getters read while m_loggedIn is set.
 */
#include "engine/plugin/SocialAgent.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"

namespace engine {
namespace plugin {
namespace {

constexpr const char* kDefaultWebShareAddress = "https://www.facebook.com/sharer/sharer.php?u=";
constexpr const char* kNoNetwork = "There is no social network on this machine.";

// Encodes byte by byte, so a UTF-8 letter of two bytes becomes two escapes. A space (0x20) gives
// "%20", from 0x20 >> 4 = 2 and 0x20 & 0x0F = 0.
std::string percentEncode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a byte such as 0xC3 could be negative as a plain char and would then index
    // kHex before its start.
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                                c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string jsonQuote(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            static const char* kHex = "0123456789abcdef";
            out += "\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    out.push_back('"');
    return out;
}

// didComplete is fixed at false, since the web share page reports nothing back; only `opened`
// varies. The message is quoted here, so callers pass it raw.
std::string resultJson(bool opened, const std::string& message) {
    return std::string("{\"didComplete\":false,\"opened\":") + (opened ? "true" : "false") +
           ",\"message\":" + jsonQuote(message) + "}";
}

bool openInSystemBrowser(const std::string& url) {
    // Without a window nobody could use the page: say so rather than claim it was shown.
    View* view = Director::getInstance()->getView();
    Application* application = Application::getInstance();
    if (view == nullptr || view->isHeadless() || application == nullptr) {
        engine::log("SocialAgent: headless, not opening %s", url.c_str());
        return false;
    }
    return application->openURL(url);
}

}  // namespace

// Built on the first call and then one object for the rest of the run, so the login result that
// startLogin() queues can hold `this`.
SocialAgent* SocialAgent::getInstance() {
    static SocialAgent agent;
    return &agent;
}

SocialAgent::SocialAgent() {
    reset();
}

// The constructor calls this too, so the first state is defined in one place; a new field with a
// first state belongs here as well.
void SocialAgent::reset() {
    m_networkPresent = false;
    m_loggedIn = false;
    m_account = Account{};
    m_current = Account{};
    m_scripts.clear();
    m_presentable = {"shareLink", "feedDialog"};
    m_calls.clear();
    m_webShareAddress = kDefaultWebShareAddress;
    // An empty opener makes openUrl() use the system browser.
    m_urlOpener = nullptr;
}

// Leaves `out` untouched when nothing is queued. Login, Graph and app requests rely on that: they
// fill `out` with the failure answer first and ignore the return value.
bool SocialAgent::takeScripted(Operation operation, Scripted& out) {
    auto found = m_scripts.find(operation);
    // A queue that has been used up stays in the map, so being found does not mean that it holds a
    // result.
    if (found == m_scripts.end() || found->second.empty()) {
        return false;
    }
    // Moved out before pop_front(), which destroys the element.
    out = std::move(found->second.front());
    found->second.pop_front();
    return true;
}

void SocialAgent::queueResult(Operation operation, int code, std::string message) {
    m_scripts[operation].push_back({code, std::move(message)});
}

// An empty call-back is dropped here, so callers need not test for one.
void SocialAgent::deliver(SocialCallback callback, int code, std::string message) {
    if (!callback) {
        return;
    }
    // The call-back takes a std::string&, so the lambda must be mutable for its captured copy of
    // the message to be passed.
    engine::runOnMainThread(
        [callback = std::move(callback), code, message]() mutable { callback(code, message); });
}

// Both login() forms end here and differ only in the recorded operation name and permissions.
void SocialAgent::startLogin(const char* operation, const std::string& permissions,
                             SocialCallback callback) {
    Call call;
    call.operation = operation;
    call.text = permissions;
    m_calls.push_back(call);

    // The failure answer stands unless takeScripted() replaces it.
    Scripted result{kFailed, kNoNetwork};
    takeScripted(Operation::Login, result);
    // Success is delivered through a wrapper that is not empty even if the caller's call-back is,
    // so deliver() does not drop it and the login still takes hold.
    if (result.code == kSuccess) {
        // The state changes when the answer is delivered, as a real login completes later.
        deliver(
            [this, callback](int code, std::string& message) {
                // Set before the call-back runs, so that it can already read the new account.
                // m_account is copied at this moment, so a setAccount() made after login() but
                // before delivery counts.
                m_loggedIn = true;
                m_current = m_account;
                if (callback) {
                    callback(code, message);
                }
            },
            result.code, result.message);
        return;
    }
    deliver(std::move(callback), result.code, result.message);
}

void SocialAgent::login(SocialCallback callback) {
    startLogin("login", std::string(), std::move(callback));
}

void SocialAgent::login(const std::string& permissions, SocialCallback callback) {
    startLogin("loginWithPermissions", permissions, std::move(callback));
}

void SocialAgent::logout() {
    // The fields are operation, params, text, value, hasValue and method. The method is -1 where
    // there is none, because 0 already means Get.
    m_calls.push_back(Call{"logout", {}, {}, 0.0, false, -1});
    m_loggedIn = false;
    m_current = Account{};
}

std::string SocialAgent::getUserId() const {
    return m_loggedIn ? m_current.userId : std::string();
}

std::string SocialAgent::getUserFullName() const {
    return m_loggedIn ? m_current.fullName : std::string();
}

std::string SocialAgent::getUserBirthday() const {
    return m_loggedIn ? m_current.birthday : std::string();
}

std::string SocialAgent::getAccessToken() const {
    return m_loggedIn ? m_current.accessToken : std::string();
}

// Changes only what canPresentDialog() answers; dialog() does not consult this set.
void SocialAgent::setDialogPresentable(const std::string& name, bool presentable) {
    if (presentable) {
        m_presentable.insert(name);
    } else {
        m_presentable.erase(name);
    }
}

// Asking is itself recorded as a call, which is why this is not const. Without a "dialog" entry
// the answer is false.
bool SocialAgent::canPresentDialog(const SocialParams& params) {
    m_calls.push_back(Call{"canPresentDialog", params, {}, 0.0, false, -1});
    auto dialog = params.find("dialog");
    return dialog != params.end() && m_presentable.count(dialog->second) != 0;
}

// The link becomes a query value, so its own separators must be escaped: "a&b" is appended as
// "a%26b", where a bare & would end the value.
std::string SocialAgent::webShareUrlFor(const std::string& link) const {
    return m_webShareAddress + percentEncode(link);
}

void SocialAgent::setUrlOpener(std::function<bool(const std::string& url)> opener) {
    m_urlOpener = std::move(opener);
}

bool SocialAgent::openUrl(const std::string& url) {
    return m_urlOpener ? m_urlOpener(url) : openInSystemBrowser(url);
}

// Tries three answers in order: a scripted result, which opens nothing; the web share page, for
// the two link dialogs with a link that is not empty; and last a failure naming the dialog.
void SocialAgent::dialog(const SocialParams& params, SocialCallback callback) {
    m_calls.push_back(Call{"dialog", params, {}, 0.0, false, -1});
    // `code` has no value yet, so it may be read only after takeScripted() returns true.
    Scripted result;
    if (takeScripted(Operation::Dialog, result)) {
        deliver(std::move(callback), result.code, std::move(result.message));
        return;
    }
    auto dialogName = params.find("dialog");
    const std::string name = dialogName == params.end() ? std::string() : dialogName->second;
    auto link = params.find("link");
    if ((name == "shareLink" || name == "feedDialog") && link != params.end() &&
        !link->second.empty()) {
        // The web share page lets the player post, but it tells us nothing back: the
        // answer says what was done, never that something was posted.
        const std::string url = webShareUrlFor(link->second);
        if (openUrl(url)) {
            // kSuccess here means that the page was opened; the JSON still carries didComplete
            // false.
            deliver(std::move(callback), kSuccess,
                    resultJson(true,
                               "Opened the web share page in the browser; whether it "
                               "was posted is not known."));
        } else {
            deliver(
                std::move(callback), kFailed,
                resultJson(false, "No browser could be opened (headless); nothing was shared."));
        }
        return;
    }
    deliver(std::move(callback), kFailed,
            resultJson(false, "The dialog \"" + name + "\" is not available on this machine."));
}

void SocialAgent::graphRequest(const std::string& path, HttpMethod method,
                               const SocialParams& params, SocialCallback callback) {
    // The path is recorded as the call's text and the method as its number, so a Post is stored as
    // 1.
    m_calls.push_back(Call{"graphRequest", params, path, 0.0, false, static_cast<int>(method)});
    Scripted result{kFailed, kNoNetwork};
    takeScripted(Operation::GraphRequest, result);
    deliver(std::move(callback), result.code, std::move(result.message));
}

void SocialAgent::appRequest(const SocialParams& params, SocialCallback callback) {
    m_calls.push_back(Call{"appRequest", params, {}, 0.0, false, -1});
    Scripted result{kFailed, kNoNetwork};
    takeScripted(Operation::AppRequest, result);
    deliver(std::move(callback), result.code, std::move(result.message));
}

void SocialAgent::activateApp() {
    m_calls.push_back(Call{"activateApp", {}, {}, 0.0, false, -1});
    engine::log("SocialAgent: app activation noted (not sent: no social network here)");
}

void SocialAgent::logEvent(const std::string& name, double value) {
    // The `true` sets hasValue, which tells an event logged with 0.0 from one logged without a
    // value.
    m_calls.push_back(Call{"logEvent", {}, name, value, true, -1});
    engine::log("SocialAgent: app event %s noted (not sent)", name.c_str());
}

void SocialAgent::logEvent(const std::string& name, const SocialParams& params) {
    m_calls.push_back(Call{"logEvent", params, name, 0.0, false, -1});
    engine::log("SocialAgent: app event %s noted (not sent)", name.c_str());
}

void SocialAgent::logEvent(const std::string& name, double value, const SocialParams& params) {
    m_calls.push_back(Call{"logEvent", params, name, value, true, -1});
    engine::log("SocialAgent: app event %s noted (not sent)", name.c_str());
}

void SocialAgent::logPurchase(double amount, const std::string& currency,
                              const SocialParams& params) {
    // The currency goes in the call's text and the amount in its value.
    m_calls.push_back(Call{"logPurchase", params, currency, amount, true, -1});
    engine::log("SocialAgent: purchase of %.2f %s noted (not sent)", amount, currency.c_str());
}

}  // namespace plugin
}  // namespace engine
