#pragma once

/// The last step of the launch: shows the home screen, then starts the services in order.
class GameController {
public:
    /// The one controller, built on first use.
    static GameController* getInstance();

    /// Runs the home scene, then advertising, analytics, the sound manager and the score record.
    void handleUserAccessGame();
    /// Initialises advertising with the build's ad unit id.
    void initThirdParty();
    /// Configures analytics and sends the launch event.
    void initAnalytics();

    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

private:
    GameController() = default;
};
