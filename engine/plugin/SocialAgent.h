#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace plugin {

/// Ordered key-value parameters of a social-network request.
using SocialParams = std::map<std::string, std::string>;

/// Result of an asynchronous social-network request: code 0 for success, and a message
/// (often JSON) whose form is the network's.
using SocialCallback = std::function<void(int code, std::string& message)>;

/// The social-network agent: login state, dialogs, Graph API and app requests, app-event
/// logging. On the desktop there is no social network, and the agent says so: a login or
/// a request fails with an honest message unless a test scripted its result; a link share
/// opens the network's web share page in the browser (only logged when headless) and
/// reports that the outcome is unknown. Every call is recorded for tests. Results reach
/// the call-back on the main thread, through the main-thread queue. Main thread only.
class SocialAgent {
public:
    /// Codes of the desktop answers.
    enum ResultCode : int { kSuccess = 0, kFailed = 1, kCanceled = 2 };

    /// Graph API request methods.
    enum class HttpMethod : int { Get = 0, Post = 1, Delete = 2 };

    /// The requests a test can script.
    enum class Operation { Login, Dialog, GraphRequest, AppRequest };

    /// Who is logged in after a successful login.
    struct Account {
        std::string userId;
        std::string fullName;
        std::string birthday;
        std::string accessToken;
    };

    /// One call as the agent received it.
    struct Call {
        std::string operation;  ///< "login", "dialog", "logEvent", ...
        SocialParams params;
        std::string text;    ///< permissions, Graph path, event name or currency
        double value = 0.0;  ///< event value or purchase amount
        bool hasValue = false;
        int method = -1;  ///< Graph request method
    };

    static SocialAgent* getInstance();

    /// True when a social network answers here. The desktop has none (a test may pretend
    /// one does), so the game keeps what it would share itself.
    bool hasNetwork() const { return m_networkPresent; }
    void setNetworkPresent(bool present) { m_networkPresent = present; }

    /// True while a login holds.
    bool isLoggedIn() const { return m_loggedIn; }

    /// Starts a login; `callback` gets the result.
    void login(SocialCallback callback);

    /// Starts a login asking for `permissions` (comma-separated); `callback` gets the result.
    void login(const std::string& permissions, SocialCallback callback);

    /// Ends the login at once.
    void logout();

    /// Texts of the logged-in account; empty when logged out.
    std::string getUserId() const;
    std::string getUserFullName() const;
    std::string getUserBirthday() const;
    /// The access token. Never write it to a log.
    std::string getAccessToken() const;

    /// True if the dialog named by params["dialog"] can be shown here.
    bool canPresentDialog(const SocialParams& params);

    /// Shows the dialog named by params["dialog"]; `callback` gets the result.
    void dialog(const SocialParams& params, SocialCallback callback);

    /// Graph API request on `path`; `callback` gets the result.
    void graphRequest(const std::string& path, HttpMethod method, const SocialParams& params,
                      SocialCallback callback);

    /// App request (invites, gifts, turns); `callback` gets the result.
    void appRequest(const SocialParams& params, SocialCallback callback);

    /// Reports that the app was opened (App Events).
    void activateApp();

    /// Logs the app event `name` with a value, with parameters, or with both.
    void logEvent(const std::string& name, double value);
    void logEvent(const std::string& name, const SocialParams& params);
    void logEvent(const std::string& name, double value, const SocialParams& params);

    /// Logs a purchase of `amount` in `currency` with parameters.
    void logPurchase(double amount, const std::string& currency, const SocialParams& params);

    /// Address of the web share page; the shared link is appended, percent-encoded.
    void setWebShareAddress(const std::string& address) { m_webShareAddress = address; }

    /// Builds the web share address for `link`.
    std::string webShareUrlFor(const std::string& link) const;

    /// Opens an address in the browser; returns false when none could be opened. The
    /// default uses the system browser, or only logs when there is no display.
    void setUrlOpener(std::function<bool(const std::string& url)> opener);

    /// Scripts the result of the next request of kind `operation` (queued, in order).
    void queueResult(Operation operation, int code, std::string message);

    /// The account a scripted successful login signs in.
    void setAccount(Account account) { m_account = std::move(account); }

    /// Makes the dialog `name` presentable or not ("shareLink" and "feedDialog" are).
    void setDialogPresentable(const std::string& name, bool presentable);

    /// Every call so far, oldest first.
    const std::vector<Call>& getCalls() const { return m_calls; }

    /// Forgets the recorded calls.
    void clearCalls() { m_calls.clear(); }

    /// Back to the first state: no network, logged out, no scripts, no calls, default
    /// dialogs, the system's browser.
    void reset();

private:
    SocialAgent();

    struct Scripted {
        int code;
        std::string message;
    };

    bool takeScripted(Operation operation, Scripted& out);
    void deliver(SocialCallback callback, int code, std::string message);
    void startLogin(const char* operation, const std::string& permissions, SocialCallback callback);
    bool openUrl(const std::string& url);

    bool m_networkPresent = false;
    bool m_loggedIn = false;
    Account m_account;
    Account m_current;
    std::map<Operation, std::deque<Scripted>> m_scripts;
    std::set<std::string> m_presentable;
    std::vector<Call> m_calls;
    std::string m_webShareAddress;
    std::function<bool(const std::string&)> m_urlOpener;
};

}  // namespace plugin
}  // namespace engine
