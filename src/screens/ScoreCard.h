#pragma once

#include <functional>
#include <string>

/// The picture a phone shares of a finished game: the screen as it stands, the game-over
/// screen over the game, saved as a PNG where the player keeps pictures. The host says
/// where (setFolderFinder); without a finder, or when it finds nothing, the data folder.
/// Main thread only.
class ScoreCard {
public:
    /// How a save went: the picture's full path, or why there is none.
    struct Saved {
        std::string path;
        std::string problem;
        bool isSaved() const { return problem.empty(); }
    };

    /// `finder` names the folder for the pictures (a full path, or empty for the data
    /// folder); asked at each save, so the folder is looked for only when a card is saved.
    static void setFolderFinder(std::function<std::string()> finder);

    /// `handOver` gives a saved card to the player where a folder is not somewhere they
    /// look (a page offers it as a download) and returns the notice's line; empty: the
    /// notice says where the card was saved.
    static void setHandOver(std::function<std::string(const std::string& path)> handOver);

    /// Draws the running scene into a picture of the visible area and writes it as
    /// "brimble-score-SCORE.png" in the folder, or "brimble-score-SCORE-2.png" and on when
    /// a picture of that name is there already: never over another file, and whole or not
    /// at all.
    static Saved save(int score);

    /// The notice a player reads of `saved`: where the card is, what the host's hand-over
    /// said of it, or why there is no card.
    static std::string handOver(const Saved& saved);

    /// `path` as a player reads it: the home folder written as "~".
    static std::string shortened(const std::string& path);
};
