#pragma once

#include "engine/base/PicturePart.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// A picture decoded as the texture cache decodes it: RGBA8888 pixels and where they lie in
/// the file.
struct DecodedPicture {
    std::vector<unsigned char> rgba;
    int wide = 0;
    int high = 0;
    PartPlacement placement;
};

/// `part` of the picture file at `path` decoded through Image, the one guarded decode (a
/// damaged or cut-short file is refused there, in one line that names it).
[[nodiscard]] bool decodePicture(const std::string& path, const PicturePart& part,
                                 DecodedPicture& picture);

/// Pictures decoded ahead, in order, on a thread of their own, while the main thread waits
/// on something else (a window's renderer starting is a launch's longest wait): each through
/// Image, as the texture cache would decode it on first use, and handed over once when the
/// cache asks for the same file and part. A picture that does not decode is not handed
/// over: the cache decodes it itself and reports the failure as it always does.
class PicturePrefetch {
public:
    struct Request {
        /// A full path.
        std::string path;
        PicturePart part;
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
