#pragma once

#include <string>

namespace com::vesk::plugin {

/// Screen views and events for Google Analytics, forwarded to the static methods of the
/// host's Java class com/vesk/android/plugin/GoogleAnalyticsHelper. Without a Java VM or
/// without that class every report is a silent no-op. Main thread.
class GoogleAnalyticsHelper {
public:
    /// The one instance, built on first use.
    static GoogleAnalyticsHelper* getInstance();

    /// Application name ("My App" until set).
    virtual std::string getAppName() const;
    virtual void setAppName(std::string name);
    /// Application version ("1.0" until set).
    virtual std::string getAppVersion() const;
    virtual void setAppVersion(std::string version);
    /// Tracking id (empty until set).
    virtual std::string getTrackingId() const;
    virtual void setTrackingId(std::string trackingId);

    /// Called once after the three values are set; the Java side needs nothing from it.
    void init();

    /// Reports the screen `screen` as viewed.
    void sendScreenView(const std::string& screen);

    /// Reports an event; `value` goes to Java as a long.
    void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                   long long value);

    /// Forwards `text` to the Java side's session start.
    void startSession(const std::string& text);

    /// Does nothing: the Java side ends its sessions itself.
    void endSession(const std::string& text);

    /// Forwards a user timing (the five values in order; longs widened to Java longs).
    void sendUserTimings(long first, const std::string& second, long third,
                         const std::string& fourth, const std::string& fifth);

    /// Forwards a signed-in user (three texts and a number, in order).
    void signInWithUser(const std::string& first, const std::string& second,
                        const std::string& third, long long fourth);

    GoogleAnalyticsHelper(const GoogleAnalyticsHelper&) = delete;
    GoogleAnalyticsHelper& operator=(const GoogleAnalyticsHelper&) = delete;

private:
    GoogleAnalyticsHelper();
    ~GoogleAnalyticsHelper();

    std::string m_appName;
    std::string m_appVersion;
    std::string m_trackingId;
};

}  // namespace com::vesk::plugin
