#pragma once

#include "engine/base/BackgroundWork.h"
#include "engine/base/PicturePart.h"
#include "engine/scene/DecodedPicture.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// Pictures decoded ahead, in order, on a thread of their own, while the main thread waits
/// on something else (a window's renderer starting is a launch's longest wait): each through
/// Image, as the texture cache would decode it on first use, shrunk to the pixels it will
/// hold when the request says how many those are, and handed over once when the cache asks
/// for the same file and part (waiting for it when it is not done yet). A picture that does
/// not decode is not handed over: the cache decodes it itself and reports the failure as it
/// always does. Without threads (BackgroundWork's FrameSteps) a frame decodes the next
/// picture waiting, and one asked for before its turn is decoded when asked.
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
    /// How the thread decodes a request: decodeRequest(), or a stand-in of a test's.
    using Decoder = std::function<bool(const Request& request, DecodedPicture& picture)>;
    /// `request` decoded through Image and shrunk as it says.
    static bool decodeRequest(const Request& request, DecodedPicture& picture);

    /// Starts decoding `requests`.
    explicit PicturePrefetch(std::vector<Request> requests, Decoder decoder = decodeRequest);
    /// stop(), then waits for the thread to finish the picture it is decoding.
    ~PicturePrefetch();

    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    /// What take() gave.
    enum class Handover {
        Given,       ///< the picture, decoded
        NotDecoded,  ///< asked for, but it did not decode
        NotAsked,    ///< not asked for (or handed over already, or stopped)
    };
    /// The picture of `path` and `part`, if it was asked for and decodes: waits for it when
    /// it is not done yet, and hands it over once. Otherwise `picture` is untouched.
    Handover take(const std::string& path, const PicturePart& part, DecodedPicture& picture);
    /// Lets go of every picture not handed over, and has the thread decode no more: what it
    /// is decoding is let go once done. Does not wait for it; take() hands nothing over
    /// from then on.
    void stop();
    /// How many were asked for, and how many handed over.
    size_t getRequestedCount() const { return m_entries.size(); }
    size_t getTakenCount() const;

private:
    enum class State { Waiting, Decoding, Done, Given };
    struct Entry {
        Request request;
        DecodedPicture picture;
        State state = State::Waiting;
        bool decoded = false;
        bool handedOver = false;
    };

    void decodeAll();
    /// Decodes the first picture still waiting, if any (FrameSteps).
    void decodeNext();
    /// Decodes `entry`, which is Waiting, and keeps the result unless stopped meanwhile.
    void decode(Entry& entry);

    std::vector<Entry> m_entries;
    Decoder m_decoder;
    mutable std::mutex m_mutex;
    std::condition_variable m_oneDone;
    // Last, so that its thread starts once everything it reads is made.
    std::unique_ptr<BackgroundWork> m_work;
};

}  // namespace engine
