#pragma once

/// The player's score record: the running score and the best score of this device. The best
/// score is stored under "best-score" and submitted to the leaderboard each time it rises.
class User {
public:
    /// The one record, built on first use; it reads the stored best score.
    static User* getInstance();

    /// The best score reached on this device.
    virtual int getBestScore();
    /// Stores the best score, keeps it and submits it to the leaderboard.
    virtual void setBestScore(int value);
    /// The score of the game in progress.
    virtual int getScore();
    /// Sets the running score; a score above the best becomes the new best.
    virtual void setScore(int value);
    virtual ~User();

    /// Adds one point to the running score.
    void increaseScore();
    /// Posts the running score with the game's link to the social network.
    void shareFacebook();
    /// Shares when logged in to the social network, otherwise starts a login.
    void activeFacebook();

    User(const User&) = delete;
    User& operator=(const User&) = delete;

protected:
    /// Reads the stored best score; the running score starts at 0.
    User();

private:
    int m_bestScore = 0;
    int m_score = 0;
};
