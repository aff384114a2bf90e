#include "services/FacebookHelper.h"

#include "GameConfig.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/plugin/SocialAgent.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "services/FacebookListener.h"
#include "settings/DBHelper.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <string>

using engine::plugin::SocialAgent;
using engine::plugin::SocialCallback;
using engine::plugin::SocialParams;

namespace {

// The name the remembered flag is saved under. With another name, a device that has already logged
// in would read the default, false, again.
constexpr const char* kLoggedKey = "facebook-logged";
constexpr const char* kPermissions =
    "create_event,create_note,manage_pages,publish_actions,user_about_me";
constexpr float kPhotoDialogDelay = 2.0f;

// Sample content of the ready-made requests. Nothing in the game sends them; addresses
// derive from the game's web page setting (a name kept for examples when it has none), ids
// are placeholders of the right form.
namespace sample {
const std::string kSite =
    *config::kWebPageUrl != '\0' ? config::kWebPageUrl : "https://brimble.example.org/";
const std::string kLink = kSite;
const std::string kImage = kSite + "images/brimble-share.png";
const std::string kMedia = kSite + "media/brimble.mp4";
constexpr const char* kTitle = "Brimble";
constexpr const char* kName = "Brimble";
constexpr const char* kCaption = "Brimble Game";
constexpr const char* kDescription = "Jump, Jump and Jumps!!!";
constexpr const char* kMessage = "Come and jump with me in Brimble!";
constexpr const char* kUserId = "100000000000001";
constexpr const char* kTwoUserIds = "100000000000001, 100000000000002";
constexpr const char* kFriendFilter =
    "[{\"name\":\"Brimble friends\",\"user_ids\":[\"100000000000001\",\"100000000000002\"]}]";
constexpr const char* kObjectId = "200000000000001";
constexpr const char* kOpenGraphAction = "brimble:share";
constexpr const char* kOpenGraphProperty = "egg";
constexpr const char* kSearchText = "brimble eggs";
constexpr const char* kPurchaseDescription = "A basket of golden eggs";
}  // namespace sample

SocialAgent* agent() {
    return SocialAgent::getInstance();
}

// Masks the text of JSON string members that carry a token ("accessToken": "...").
void maskTokenMembers(std::string& text) {
    // The quotes are part of each key, so "token" does not match inside "accessToken". The match
    // is case-sensitive.
    static const char* kKeys[] = {"\"accessToken\"", "\"access_token\"", "\"token\""};
    for (const char* key : kKeys) {
        const std::string quotedKey = key;
        size_t at = 0;
        while ((at = text.find(quotedKey, at)) != std::string::npos) {
            // In {"token": "abcdef"} the key is found at 1 and i starts at 8, on the colon. The
            // opening quote is at 10, so start is 11 and end stops at 17. The six characters
            // become three asterisks, and the search resumes at 14, on the closing quote, which
            // stays in place.
            size_t i = at + quotedKey.size();
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            if (i >= text.size() || text[i] != ':') {
                // Without a colon this is not a member name but, for example, a string value with
                // the same text. Resuming at i, already past the key, keeps the loop from finding
                // the same place again.
                at = i;
                continue;
            }
            ++i;
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            if (i >= text.size() || text[i] != '"') {
                // A value that is not a string, such as null or a number, is left as it is. The
                // search goes on from its first character, so a matching member inside a nested
                // object is still found.
                at = i;
                continue;
            }
            const size_t start = i + 1;
            size_t end = start;
            while (end < text.size() && text[end] != '"') {
                // A backslash takes the next character with it. Otherwise an escaped quote would
                // end the value early and leave the rest of it readable.
                end += text[end] == '\\' ? 2 : 1;
            }
            // A text that breaks off right after a backslash lets end run one past the length, and
            // this brings it back. A value with no closing quote is masked up to the end of the
            // text.
            end = std::min(end, text.size());
            text.replace(start, end - start, "***");
            at = start + 3;
        }
    }
}

}  // namespace

FacebookHelper* FacebookHelper::getInstance() {
    static FacebookHelper instance;
    return &instance;
}

FacebookHelper::FacebookHelper() : m_loggedPersist(DBHelper::getBool(kLoggedKey, false)) {}

FacebookHelper::~FacebookHelper() = default;

// Masks a copy in two passes: first the agent's current token wherever it occurs, then string
// members known by name. The token is asked of the agent directly, not through getToken(), so the
// login state plays no part in it.
std::string FacebookHelper::maskToken(const std::string& message) {
    std::string masked = message;
    const std::string token = agent()->getAccessToken();
    // An empty token must skip the loop: find would match it at every position, and each
    // replacement would insert three more characters, so the loop would never end.
    if (!token.empty()) {
        size_t at = 0;
        while ((at = masked.find(token, at)) != std::string::npos) {
            masked.replace(at, token.size(), "***");
            at += 3;
        }
    }
    // Covers what the first pass cannot recognise, such as a token in the message while the agent
    // returns none or a different one.
    maskTokenMembers(masked);
    return masked;
}

bool FacebookHelper::login() {
    if (agent()->isLoggedIn()) {
        engine::log("FacebookHelper::login::already login in");
        return false;
    }
    // The result comes through this call-back, so the true returned below says only that a login
    // was started. Code 0 is the one value taken as success.
    agent()->login([this](int code, std::string& message) {
        const std::string text =
            engine::format("type is %d, msg is %s", code, maskToken(message).c_str());
        engine::log("FacebookHelper::login::%s", text.c_str());
        if (code != 0) {
            notifyLoginFailedToListeners();
            return;
        }
        // Listeners are told before the flag is stored, so on the first successful login
        // isLoggedPersist() is still false inside onLoginSuccess.
        notifyLoginSuccessToListeners();
        setLoggedPersist(true);
    });
    return true;
}

void FacebookHelper::loginWithPermissions() {
    // There is no check for an existing login here, unlike in login(): the request goes to the
    // agent even when a user is already logged in.
    agent()->login(kPermissions, [this](int code, std::string& message) {
        engine::log("FacebookHelper::loginWithPermissions::%s", maskToken(message).c_str());
        // A refused or cancelled login is a failure, told as login() tells one. The
        // remembered flag is left as it is either way.
        if (code != 0) {
            notifyLoginFailedToListeners();
            return;
        }
        notifyLoginSuccessToListeners();
    });
}

bool FacebookHelper::isLoggedIn() {
    return agent()->isLoggedIn();
}

void FacebookHelper::setLoggedPersist(bool value) {
    // Once the flag is true, each call ends here without a write, so passing false cannot clear
    // it. While it is false, even a call with false writes to DBHelper.
    if (m_loggedPersist) {
        return;
    }
    m_loggedPersist = value;
    DBHelper::saveBool(kLoggedKey, value);
}

void FacebookHelper::logout() {
    agent()->logout();
    engine::log("FacebookHelper::logout::User logout succeed");
}

std::string FacebookHelper::getUserId() {
    if (!agent()->isLoggedIn()) {
        engine::log("FacebookHelper::getUserId::User haven't been logged in");
        return std::string();
    }
    std::string id = agent()->getUserId();
    engine::log("FacebookHelper::getUserID::%s", id.c_str());
    return id;
}

std::string FacebookHelper::getUserFullName() {
    return agent()->getUserFullName();
}

std::string FacebookHelper::getUserBirthday() {
    return agent()->getUserBirthday();
}

// Returns the token itself, unmasked. A caller that builds a log line from it has to pass the text
// through maskToken first.
std::string FacebookHelper::getToken() {
    if (!agent()->isLoggedIn()) {
        engine::log("FacebookHelper::getAccessToken::User haven't been logged in");
        return std::string();
    }
    return agent()->getAccessToken();
}

// A listener added twice is called twice for each event and needs two removals to fall silent. The
// pointer must stay valid until it is removed, because it is called without any other check on its
// lifetime.
void FacebookHelper::addListener(FacebookListener* listener) {
    m_listeners.push_back(listener);
}

void FacebookHelper::removeListener(FacebookListener* listener, bool release) {
    auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found == m_listeners.end()) {
        // An unregistered listener is not deleted, even when release is true, so ownership passes
        // to this method only for a pointer found in the list.
        return;
    }
    // The entry goes before the delete, so the listener's destructor already runs with this
    // registration gone. With release set, the listener must have been created with new.
    m_listeners.erase(found);
    if (release) {
        delete listener;
    }
}

namespace {

// Calls `notify` on each listener in order. A listener may remove (and release) itself or
// another one from inside its notification: the walk goes over a snapshot and skips any
// listener no longer registered, so nothing freed is called.
template <typename Notify>
void notifyEach(const std::vector<FacebookListener*>& listeners, Notify notify) {
    // The parameter refers to the live member list, so the find below sees changes made during the
    // walk. If the first of three listeners removes the second, the second is skipped and the
    // third is still called. A listener added meanwhile is not in the snapshot and first hears the
    // next event.
    const std::vector<FacebookListener*> snapshot = listeners;
    for (FacebookListener* listener : snapshot) {
        if (listener != nullptr &&
            std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) {
            notify(listener);
        }
    }
}

}  // namespace

void FacebookHelper::notifyLoginSuccessToListeners() {
    notifyEach(m_listeners, [](FacebookListener* l) { l->onLoginSuccess(); });
}

void FacebookHelper::notifyShareSuccessToListeners() {
    notifyEach(m_listeners, [](FacebookListener* l) { l->onShareSuccess(); });
}

void FacebookHelper::notifyLoginFailedToListeners() {
    notifyEach(m_listeners, [](FacebookListener* l) { l->onLoginFailed(); });
}

void FacebookHelper::notifyShareFailedToListeners() {
    notifyEach(m_listeners, [](FacebookListener* l) { l->onShareFailed(); });
}

namespace {

// Opens the share-link dialog, or the feed dialog with the same parameters when the
// share-link one cannot be shown.
void presentWithFeedFallback(SocialParams params, const SocialCallback& callback) {
    // The parameters are a copy, so replacing the dialog entry does not reach the caller's map.
    // The feed dialog is opened without asking canPresentDialog again.
    if (!agent()->canPresentDialog(params)) {
        params["dialog"] = "feedDialog";
    }
    agent()->dialog(params, callback);
}

// A call-back that logs the answer as "FacebookHelper::<operation>::<message>".
SocialCallback logAnswer(FacebookHelper* helper, const char* operation) {
    // Only the pointer to the operation name is captured, so it must outlive the answer. The
    // callers pass string literals, which do.
    return [helper, operation](int /*code*/, std::string& message) {
        engine::log("FacebookHelper::%s::%s", operation, helper->maskToken(message).c_str());
    };
}

bool isPostGesture(const std::string& message) {
    rapidjson::Document document;
    document.Parse(message.c_str(), message.size());
    // An empty message fails to parse and counts as no post. The object test has to come before
    // FindMember, which rapidjson allows only on objects.
    if (document.HasParseError() || !document.IsObject()) {
        return false;
    }
    // {"completionGesture":"post"} gives true. Another gesture, a missing member or a value that
    // is not a string gives false, and the IsString test must precede GetString.
    auto member = document.FindMember("completionGesture");
    return member != document.MemberEnd() && member->value.IsString() &&
           std::string(member->value.GetString(), member->value.GetStringLength()) == "post";
}

}  // namespace

void FacebookHelper::shareSimpleLink(const std::string& link) {
    presentWithFeedFallback({{"dialog", "shareLink"}, {"link", link}},
                            logAnswer(this, "shareSimpleLink"));
}

void FacebookHelper::shareSimpleTextLink(const std::string& link, const std::string& name,
                                         const std::string& caption,
                                         const std::string& description) {
    SocialParams params{{"dialog", "shareLink"},
                        {"name", name},
                        {"caption", caption},
                        {"description", description},
                        {"link", link}};
    // The same call-back serves the share-link dialog and its feed fallback, so listeners get one
    // kind of outcome whichever was opened.
    presentWithFeedFallback(params, [this](int /*code*/, std::string& message) {
        engine::log("FacebookHelper::shareSimpleTextLink::%s", maskToken(message).c_str());
        // Only the message decides: a dialog may end with code 0 and no post.
        if (isPostGesture(message)) {
            notifyShareSuccessToListeners();
        } else {
            notifyShareFailedToListeners();
        }
    });
}

std::string FacebookHelper::screenshot(std::string& fileName) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    const engine::Size visible = director->getVisibleSize();
    engine::RenderTexture* capture = engine::RenderTexture::create(
        static_cast<int>(visible.width), static_cast<int>(visible.height),
        engine::Texture2D::PixelFormat::RGBA8888);
    if (capture == nullptr || scene == nullptr) {
        // No view or nothing running: there is no picture to take.
        engine::logWarning("FacebookHelper::screenshot::nothing to capture");
        return std::string();
    }
    capture->begin();
    scene->visit();
    capture->end();

    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    if (writable.empty()) {
        return std::string();
    }
    // The capture is written after the next frame; it is kept alive until then.
    capture->retain();
    const bool accepted = capture->saveToFile(
        fileName, true,
        [](engine::RenderTexture* texture, const std::string&) { texture->release(); });
    if (!accepted) {
        capture->release();
        return std::string();
    }
    std::string path = writable + fileName;
    engine::log("FacebookHelper::screenshot::save image to %s", path.c_str());
    return path;
}

void FacebookHelper::getPermissions() {
    agent()->graphRequest("/me/permissions", SocialAgent::HttpMethod::Get, {},
                          [this](int /*code*/, std::string& message) {
                              engine::log("FacebookHelper::getPermissions: %s",
                                          maskToken(message).c_str());
                          });
}

void FacebookHelper::requestAPI() {
    agent()->graphRequest("/me/photos", SocialAgent::HttpMethod::Post, {{"url", sample::kImage}},
                          [this](int code, std::string& message) {
                              // A failed request leaves no log line here, while getPermissions
                              // logs its answer whatever the code.
                              if (code == 0) {
                                  engine::log("FacebookHelper::requestAPI::%s",
                                              maskToken(message).c_str());
                              }
                          });
}

void FacebookHelper::publishInstall() {
    agent()->activateApp();
}

void FacebookHelper::logEvent() {
    const std::string name = "fb_mobile_tutorial_completion";
    const double value = 888.888;
    const SocialParams params{{"fb_success", "1"}};
    // The same event name is sent three times, once through each form of the agent's call: value
    // alone, parameters alone, then both.
    agent()->logEvent(name, value);
    agent()->logEvent(name, params);
    agent()->logEvent(name, value, params);
    engine::log("FacebookHelper::logEvent is invoked");
}

void FacebookHelper::logPurchase() {
    // The currency appears here and again as an argument of the call below, so a change has to be
    // made in both places.
    const SocialParams params{{"fb_currency", "CNY"},
                              {"fb_registration_method", "Facebook"},
                              {"fb_content_type", "game"},
                              {"fb_content_id", "201410102342"},
                              {"fb_search_string", sample::kSearchText},
                              {"fb_success", "1"},
                              {"fb_max_rating_value", "10"},
                              {"fb_payment_info_available", "1"},
                              {"fb_num_items", "99"},
                              {"fb_level", "10"},
                              {"fb_description", sample::kPurchaseDescription}};
    agent()->logPurchase(1.23, "CNY", params);
    engine::log("FacebookHelper::Purchase logged");
}

namespace {

// Shared by the share and message variants, which differ only in the dialog name.
SocialParams openGraphParams(const char* dialog) {
    return {{"dialog", dialog},
            {"action_type", sample::kOpenGraphAction},
            {"preview_property_name", sample::kOpenGraphProperty},
            {"title", sample::kTitle},
            {"image", sample::kImage},
            {"url", sample::kLink},
            {"description", sample::kDescription}};
}

// Opens the dialog when it can be shown; otherwise logs `cannotOpen` and does nothing else.
void presentOrLog(const SocialParams& params, const SocialCallback& callback,
                  const char* cannotOpen) {
    if (!agent()->canPresentDialog(params)) {
        engine::logWarning("%s", cannotOpen);
        return;
    }
    agent()->dialog(params, callback);
}

}  // namespace

void FacebookHelper::shareOpenGraph() {
    presentOrLog(openGraphParams("shareOpenGraph"), logAnswer(this, "shareOpenGraph"),
                 "FacebookHelper::shareOpenGraph::Can't open dialog for share_open_graph");
}

void FacebookHelper::messageOpenGraph() {
    presentOrLog(openGraphParams("messageOpenGraph"), logAnswer(this, "messageOpenGraph"),
                 "FacebookHelper::messageOpenGraph::Can't open dialog for message_open_graph");
}

void FacebookHelper::messageLink() {
    presentOrLog({{"dialog", "messageLink"},
                  {"description", sample::kDescription},
                  {"title", sample::kTitle},
                  {"link", sample::kLink},
                  {"imageUrl", sample::kImage}},
                 logAnswer(this, "messageLink"),
                 "FacebookHelper::messageLink::Can't open dialog for message_link");
}

void FacebookHelper::sendPhotoDialogLater(const char* operation, const char* dialog,
                                          const char* fileName, const char* cannotOpenMessage) {
    std::string name = fileName;
    const std::string path = screenshot(name);
    // The dialog reads the picture, which the engine writes after the next frame: it
    // waits on the scheduler for two seconds first.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (scheduler == nullptr) {
        return;
    }
    const std::string op = operation;
    const std::string dialogName = dialog;
    const std::string cannotOpen = cannotOpenMessage;
    scheduler->scheduleOnce(
        [this, op, dialogName, cannotOpen, path](float) {
            const SocialParams params{{"dialog", dialogName}, {"photo", path}};
            if (!agent()->canPresentDialog(params)) {
                engine::logWarning("%s", cannotOpen.c_str());
                return;
            }
            agent()->dialog(params, [this, op](int /*code*/, std::string& message) {
                engine::log("FacebookHelper::%s::%s", op.c_str(), maskToken(message).c_str());
            });
        },
        this, kPhotoDialogDelay, "FacebookHelper::" + op);
}

void FacebookHelper::sharePhoto() {
    // The two photo requests use different file names, so a message picture does not overwrite a
    // share picture still waiting for its dialog. The operation name also keeps their scheduler
    // keys apart.
    sendPhotoDialogLater("sharePhoto", "sharePhoto", "facebookshare.jpg",
                         "FacebookHelper::sharePhoto::Can't open dialog for share_photo");
}

void FacebookHelper::messagePhoto() {
    sendPhotoDialogLater("messagePhoto", "messagePhoto", "facebookmessage.jpg",
                         "FacebookHelper::messagePhoto::Can't open dialog for message_photo");
}

// The argument is ignored: the link, picture and recipient all come from the sample values.
void FacebookHelper::shareSimplePictureLink(std::string /*unused*/) {
    presentWithFeedFallback({{"dialog", "shareLink"},
                             {"name", sample::kName},
                             {"caption", sample::kCaption},
                             {"description", sample::kDescription},
                             {"to", sample::kUserId},
                             {"picture", sample::kImage},
                             {"link", sample::kLink}},
                            logAnswer(this, "shareSimplePictureLink"));
}

void FacebookHelper::shareSimpleMediaLink(std::string /*unused*/) {
    // Goes straight to the agent, with neither the canPresentDialog test nor the feed fallback
    // used by the picture link.
    agent()->dialog({{"dialog", "shareLink"},
                     {"name", sample::kName},
                     {"caption", sample::kCaption},
                     {"description", sample::kDescription},
                     {"media_source", sample::kMedia},
                     {"link", sample::kLink}},
                    logAnswer(this, "shareSimpleMediaLink"));
}

void FacebookHelper::shareSimpleInvitesRequest(std::string /*unusedFirst*/,
                                               std::string /*unusedSecond*/) {
    // Names neither recipients nor a filter. The requests below add one or the other.
    agent()->appRequest({{"message", sample::kMessage}, {"title", sample::kTitle}},
                        logAnswer(this, "shareSimpleInvitesRequest"));
}

void FacebookHelper::shareSimpleTie() {
    // Both recipients travel in a single comma-separated "to" string.
    agent()->appRequest(
        {{"message", sample::kMessage}, {"title", sample::kTitle}, {"to", sample::kTwoUserIds}},
        logAnswer(this, "shareSimpleTie"));
}

void FacebookHelper::shareSimpleSLOF() {
    // Passes a named friend list as a filter in place of fixed recipients.
    agent()->appRequest({{"message", sample::kMessage},
                         {"title", sample::kTitle},
                         {"filters", sample::kFriendFilter}},
                        logAnswer(this, "shareSimpleSLOF"));
}

void FacebookHelper::shareSimpleSRE() {
    // The "send" action goes together with the id of the object being sent, and this request
    // carries no title.
    agent()->appRequest({{"message", sample::kMessage},
                         {"to", sample::kUserId},
                         {"action_type", "send"},
                         {"object_id", sample::kObjectId}},
                        logAnswer(this, "shareSimpleSRE"));
}

void FacebookHelper::shareSimpleTBG() {
    // A "turn" request names one recipient and, unlike the "send" one, carries no object id.
    agent()->appRequest({{"message", sample::kMessage},
                         {"title", sample::kTitle},
                         {"to", sample::kUserId},
                         {"action_type", "turn"}},
                        logAnswer(this, "shareSimpleTBG"));
}
