#pragma once

/// Told about login and share outcomes by FacebookHelper, on the thread the social agent
/// answers on (the main thread).
class FacebookListener {
public:
    virtual void onLoginSuccess() = 0;
    virtual void onShareSuccess() = 0;
    virtual void onLoginFailed() = 0;
    virtual void onShareFailed() = 0;
    virtual ~FacebookListener() = default;
};
