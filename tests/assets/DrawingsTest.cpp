// What the game relies on inside its pictures, read from the built pixels through the
// engine's own image loading: skies are opaque and the game-over veil lets the game show
// through; the nest's front rim hides the egg's sunken part while nothing of the nest covers
// the egg above the rim; the egg stands on its bottom edge; buttons and sprites have clear
// corners; and the four medal eggs differ in grey as well as in colour.

#include "engine/io/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Profile {
    const char* name;
    float designWidth;
    float designHeight;
    /// The width of the largest screen the profile serves, in pixels: its files are drawn
    /// for it.
    float screenWidth;
    /// How far the egg's bottom sits below the nest's top, in points (the game's seat).
    float seat;
};

const Profile kProfiles[] = {
    {"iphonesd", 320, 480, 320, 20}, {"iphone4", 320, 480, 640, 20},
    {"iphone5", 320, 568, 640, 20},  {"iphone6", 375, 667, 750, 25},
    {"ipadsd", 768, 1024, 768, 40},  {"iphone6plus", 414, 736, 1242, 25},
    {"ipadhd", 768, 1024, 1536, 40}, {"tabpro84", 768, 1024, 1600, 40},
};

// The pixels a point of the profile's files: they are drawn for its largest screen.
double drawnScale(const Profile& profile) {
    return profile.screenWidth / profile.designWidth;
}

// A built picture's alpha, 0 to 1, and its colours; a picture without alpha reads opaque.
class Picture {
public:
    Picture(const std::string& profile, const std::string& name)
        : m_name(profile + "/" + name + ".png"), m_image(new engine::Image()) {
        const char* build = std::getenv("BRIMBLE_BUILD_DIR");
        const std::string path = std::string(build != nullptr ? build : ".") + "/assets/" + m_name;
        m_loaded = m_image->initWithImageFile(path);
    }
    ~Picture() { m_image->release(); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool isLoaded() const { return m_loaded; }
    const std::string& name() const { return m_name; }
    int width() const { return m_image->getWidth(); }
    int height() const { return m_image->getHeight(); }

    /// Channel `c` (0 red, 1 green, 2 blue, 3 alpha) at (x, y), 0 to 1; 0 off the picture.
    double channel(int x, int y, int c) const {
        if (x < 0 || y < 0 || x >= width() || y >= height()) {
            return 0.0;
        }
        return m_image->getData()[(static_cast<size_t>(y) * width() + x) * 4 + c] / 255.0;
    }
    double alpha(int x, int y) const { return channel(x, y, 3); }

    /// The least and the most alpha inside the rectangle (clipped to the picture).
    std::pair<double, double> alphaRange(int left, int top, int w, int h) const {
        const int x0 = std::max(0, left);
        const int x1 = std::min(width(), left + w);
        unsigned char least = 255;
        unsigned char most = 0;
        for (int y = std::max(0, top); y < std::min(height(), top + h); ++y) {
            const unsigned char* row = m_image->getData() + static_cast<size_t>(y) * width() * 4;
            for (int x = x0; x < x1; ++x) {
                least = std::min(least, row[x * 4 + 3]);
                most = std::max(most, row[x * 4 + 3]);
            }
        }
        return {least / 255.0, most / 255.0};
    }
    double mostAlpha(int left, int top, int w, int h) const {
        return alphaRange(left, top, w, h).second;
    }

private:
    std::string m_name;
    engine::Image* m_image;
    bool m_loaded = false;
};

// Loads a profile's picture, failing the test (and returning null) when it cannot.
std::unique_ptr<Picture> load(const Profile& profile, const std::string& name) {
    auto picture = std::make_unique<Picture>(profile.name, name);
    EXPECT_TRUE(picture->isLoaded()) << picture->name() << " does not load";
    if (!picture->isLoaded() || picture->width() == 0 || picture->height() == 0) {
        return nullptr;
    }
    return picture;
}

TEST(Drawings, SkiesAreOpaque) {
    for (const Profile& profile : kProfiles) {
        for (const char* sky : {"bg_1", "bg_2", "bg_3"}) {
            const auto picture = load(profile, sky);
            if (picture != nullptr) {
                EXPECT_EQ(picture->alphaRange(0, 0, picture->width(), picture->height()).first, 1.0)
                    << picture->name() << " has transparent pixels";
            }
        }
    }
}

TEST(Drawings, TheGameOverVeilDimsTheGameButLetsItShow) {
    for (const Profile& profile : kProfiles) {
        const auto veil = load(profile, "over_bg");
        if (veil == nullptr) {
            continue;
        }
        const auto [least, most] = veil->alphaRange(0, 0, veil->width(), veil->height());
        EXPECT_TRUE(least >= 0.15 && most <= 0.9)
            << veil->name() << " should dim the game but let it show (alpha " << least << ".."
            << most << ")";
    }
}

// The egg seated as the game seats it: centred on the nest, its bottom `seat` points below
// the nest's top edge.
struct Seating {
    std::unique_ptr<Picture> nest;
    std::unique_ptr<Picture> egg;
    int depth = 0;  // pixels of the egg inside the nest, from the nest's top
    int left = 0;   // the egg's left edge on the nest
    int top = 0;    // the egg's top edge on the nest (above it: negative)
};

Seating seat(const Profile& profile) {
    Seating seating;
    seating.nest = load(profile, "nest");
    seating.egg = load(profile, "egg");
    if (seating.nest != nullptr && seating.egg != nullptr) {
        seating.depth = static_cast<int>(std::lround(profile.seat * drawnScale(profile)));
        seating.left = (seating.nest->width() - seating.egg->width()) / 2;
        seating.top = seating.depth - seating.egg->height();
    }
    return seating;
}

TEST(Drawings, TheNestRimHidesTheEggsSunkenPart) {
    for (const Profile& profile : kProfiles) {
        const Seating seating = seat(profile);
        if (seating.nest == nullptr || seating.egg == nullptr) {
            continue;
        }
        // From a third of the way down to the egg's bottom, the rim must hide all of the egg:
        // what shows of the egg there is its own alpha times what the nest leaves clear.
        double seen = 0.0;
        for (int y = seating.depth / 3; y < std::min(seating.depth, seating.nest->height()); ++y) {
            for (int x = 0; x < seating.nest->width(); ++x) {
                const double egg = seating.egg->alpha(x - seating.left, y - seating.top);
                seen = std::max(seen, egg * (1.0 - seating.nest->alpha(x, y)));
            }
        }
        EXPECT_LE(seen, 0.05) << profile.name << ": the nest rim lets the egg's sunken part show";
    }
}

TEST(Drawings, NothingOfTheNestCoversTheEggAboveTheRim) {
    for (const Profile& profile : kProfiles) {
        const Seating seating = seat(profile);
        if (seating.nest == nullptr || seating.egg == nullptr) {
            continue;
        }
        // The nest's top two rows, across the middle half of the egg's width.
        const int span = seating.egg->width() / 2;
        const double covered =
            seating.nest->mostAlpha((seating.nest->width() - span) / 2, 0, span, 2);
        EXPECT_LE(covered, 0.5) << profile.name << ": the nest's top row covers the egg";
    }
}

TEST(Drawings, TheEggStandsOnItsBottomEdge) {
    for (const Profile& profile : kProfiles) {
        const auto egg = load(profile, "egg");
        if (egg == nullptr) {
            continue;
        }
        // Anchored at its bottom centre: the shell must reach the bottom edge there.
        const double bottom = egg->mostAlpha(egg->width() / 2 - 2, egg->height() - 1, 4, 1);
        EXPECT_GE(bottom, 0.5) << egg->name() << " does not stand on its bottom edge";
    }
}

TEST(Drawings, SpritesHaveTheirDrawingInTheMiddleAndClearCorners) {
    const char* const sprites[] = {
        "cloud_1",     "cloud_2", "cloud_3",     "nest",       "egg",        "logo",    "play",
        "music",       "sound",   "rate",        "over_box",   "over_text",  "replay",  "home",
        "leaderboard", "share",   "egg_default", "egg_bronze", "egg_silver", "egg_gold"};
    for (const Profile& profile : kProfiles) {
        for (const char* name : sprites) {
            const auto picture = load(profile, name);
            if (picture == nullptr) {
                continue;
            }
            const int w = picture->width();
            const int h = picture->height();
            // Drawn at one pixel a point (the smallest screens), an edge that comes within a
            // point of the corner shades the corner pixel: the corners are held to the same
            // drawings at two pixels a point and more, on the other profiles.
            const double corners =
                drawnScale(profile) < 2.0
                    ? 0.0
                    : std::max({picture->alpha(0, 0), picture->alpha(w - 1, 0),
                                picture->alpha(0, h - 1), picture->alpha(w - 1, h - 1)});
            const double centre = picture->mostAlpha(w / 3, h / 3, w / 3, h / 3);
            EXPECT_TRUE(corners <= 0.1 && centre >= 0.5)
                << picture->name() << " should have its drawing in the middle and clear corners ("
                << centre << ", " << corners << ")";
        }
    }
}

// A medal in grey, laid over mid grey: Rec. 709 luma of the composited colour.
std::vector<double> inGrey(const Picture& medal) {
    const double backdrop = 128.0 / 255.0;
    std::vector<double> grey;
    grey.reserve(static_cast<size_t>(medal.width()) * medal.height());
    for (int y = 0; y < medal.height(); ++y) {
        for (int x = 0; x < medal.width(); ++x) {
            const double a = medal.alpha(x, y);
            auto over = [&](int c) { return medal.channel(x, y, c) * a + backdrop * (1.0 - a); };
            grey.push_back(0.212656 * over(0) + 0.715158 * over(1) + 0.072186 * over(2));
        }
    }
    return grey;
}

// Root mean square of the difference, 0 to 1.
double rmsDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    }
    return std::sqrt(sum / static_cast<double>(a.size()));
}

// Told apart without colour, as a colour-blind player or a grey screenshot must.
TEST(Drawings, MedalEggsDifferInGrey) {
    const char* const medals[] = {"egg_default", "egg_bronze", "egg_silver", "egg_gold"};
    for (const Profile& profile : kProfiles) {
        std::vector<std::unique_ptr<Picture>> pictures;
        for (const char* medal : medals) {
            pictures.push_back(load(profile, medal));
        }
        for (size_t i = 0; i < pictures.size(); ++i) {
            for (size_t j = i + 1; j < pictures.size(); ++j) {
                const Picture* a = pictures[i].get();
                const Picture* b = pictures[j].get();
                if (a == nullptr || b == nullptr) {
                    continue;
                }
                if (a->width() != b->width() || a->height() != b->height()) {
                    ADD_FAILURE() << a->name() << " and " << b->name() << " differ in size";
                    continue;
                }
                const double difference = rmsDifference(inGrey(*a), inGrey(*b));
                EXPECT_GE(difference, 0.06) << profile.name << ": " << medals[i] << " and "
                                            << medals[j] << " look alike in grey";
            }
        }
    }
}

}  // namespace
