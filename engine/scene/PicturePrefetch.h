#pragma once

#include "engine/base/PicturePart.h"
#include "engine/scene/DecodedPicture.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// Pictures decoded ahead, in order, on a thread of their own, while the main thread waits
/// on something else (a window's renderer starting is a launch's longest wait): each through
/// Image, as the texture cache would decode it on first use, shrunk to the pixels it will
/// hold when the request says how many those are, and handed over once when the cache asks
/// for the same file and part. A picture that does not decode is not handed over: the cache
/// decodes it itself and reports the failure as it always does.
class PicturePrefetch {
public:
    struct Request {
        /// A full path.
        std::string path;
        PicturePart part;
        /// What its folder's list says it measures, and the most pixels to hold per
        /// measured pixel (pictureFitFor()); 0 keeps every pixel decoded.
        ListedSize listed;
        float heldPerMeasured = 0.0f;
    };

    /// Starts decoding `requests`.
    explicit PicturePrefetch(std::vector<Request> requests);
    /// Stops once the picture being decoded is done, and joins the thread.
    ~PicturePrefetch();

    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    /// The picture of `path` and `part`, if it was asked for and decoded: waits for it when
    /// it is not done yet, and hands it over once. False otherwise, `picture` untouched.
    bool take(const std::string& path, const PicturePart& part, DecodedPicture& picture);
    /// How many were asked for, and how many handed over.
    size_t getRequestedCount() const { return m_entries.size(); }
    size_t getTakenCount() const;

private:
    struct Entry {
        Request request;
        DecodedPicture picture;
        bool done = false;
        bool decoded = false;
        bool taken = false;
    };

    void decodeAll();

    std::vector<Entry> m_entries;
    mutable std::mutex m_mutex;
    std::condition_variable m_oneDone;
    bool m_stopping = false;
    // Last, so that it starts once everything it reads is made.
    std::thread m_worker;
};

}  // namespace engine
