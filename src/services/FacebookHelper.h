#pragma once

#include <string>
#include <vector>

class FacebookListener;

/// The game's door to the social network, over the plug-in framework's social agent:
/// login (remembered once it succeeded, under "facebook-logged"), listeners told about
/// login and share outcomes, link shares with a feed-dialog fallback, a screenshot to a
/// file, and a catalogue of ready-made requests that only log their answers. Answers come
/// on the main thread. The access token is never written to the log: any agent message
/// that is logged has it masked.
class FacebookHelper {
public:
    /// The one instance, built on first use.
    static FacebookHelper* getInstance();

    ~FacebookHelper();
    FacebookHelper(const FacebookHelper&) = delete;
    FacebookHelper& operator=(const FacebookHelper&) = delete;

    /// Starts a login; false (nothing started) when already logged in.
    bool login();

    /// Starts a login asking for the publishing permissions; listeners hear onLoginSuccess or,
    /// for a refused or cancelled login, onLoginFailed. The remembered flag is not touched.
    void loginWithPermissions();

    /// The agent's current login state.
    bool isLoggedIn();

    /// True once a login has succeeded on this device.
    bool isLoggedPersist() const { return m_loggedPersist; }

    /// Stores `value` while the remembered flag is false; once true it stays true.
    void setLoggedPersist(bool value);

    /// Ends the login (the remembered flag stays).
    void logout();

    /// The logged-in user's id, or empty when logged out.
    std::string getUserId();
    /// The user's full name as the agent gives it.
    std::string getUserFullName();
    /// The user's birthday as the agent gives it.
    std::string getUserBirthday();
    /// The access token, or empty when logged out. Never log it.
    std::string getToken();

    /// Appends `listener` (not owned; duplicates allowed).
    void addListener(FacebookListener* listener);

    /// Removes the first registration equal to `listener`; deletes it when `release`.
    void removeListener(FacebookListener* listener, bool release);

    void notifyLoginSuccessToListeners();
    void notifyShareSuccessToListeners();
    void notifyLoginFailedToListeners();
    void notifyShareFailedToListeners();

    /// Shares `link` in the share-link dialog, or the feed dialog when that cannot be shown.
    void shareSimpleLink(const std::string& link);

    /// Shares `link` with a name, caption and description; listeners hear onShareSuccess
    /// when the dialog reports a post, onShareFailed otherwise.
    void shareSimpleTextLink(const std::string& link, const std::string& name,
                             const std::string& caption, const std::string& description);

    /// Renders the running scene into `fileName` (JPEG) under the writable path; returns the
    /// full path, or empty when it cannot be saved. The file is written on the next frame.
    std::string screenshot(std::string& fileName);

    // Ready-made requests: each sends its own fixed parameters and logs the answer.
    void getPermissions();
    void requestAPI();
    void publishInstall();
    void logEvent();
    void logPurchase();
    void shareOpenGraph();
    void sharePhoto();
    void messageLink();
    void messageOpenGraph();
    void messagePhoto();
    void shareSimplePictureLink(std::string unused);
    void shareSimpleMediaLink(std::string unused);
    void shareSimpleInvitesRequest(std::string unusedFirst, std::string unusedSecond);
    void shareSimpleTie();
    void shareSimpleSLOF();
    void shareSimpleSRE();
    void shareSimpleTBG();

    /// `message` with the current access token masked, for log lines.
    std::string maskToken(const std::string& message);

private:
    FacebookHelper();

    void sendPhotoDialogLater(const char* operation, const char* dialog, const char* fileName,
                              const char* cannotOpenMessage);

    std::vector<FacebookListener*> m_listeners;
    bool m_loggedPersist = false;
};
