#include "engine/scene/PicturePrefetch.h"

#include <utility>

namespace engine {
namespace {

bool samePart(const PicturePart& a, const PicturePart& b) {
    return a.isWhole() ? b.isWhole() : a.wideShare == b.wideShare && a.highShare == b.highShare;
}

}  // namespace

PicturePrefetch::PicturePrefetch(std::vector<Request> requests) {
    m_entries.reserve(requests.size());
    for (Request& request : requests) {
        Entry entry;
        entry.request = std::move(request);
        m_entries.push_back(std::move(entry));
    }
    m_worker = std::thread([this] { decodeAll(); });
}

PicturePrefetch::~PicturePrefetch() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_worker.join();
}

void PicturePrefetch::decodeAll() {
    for (Entry& entry : m_entries) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping) {
                return;
            }
        }
        // Outside the lock: the main thread may take what is done meanwhile. Nothing else
        // touches this entry until it is marked done.
        const Request& request = entry.request;
        DecodedPicture picture;
        const bool decoded = decodePicture(request.path, request.part, picture);
        if (decoded && request.heldPerMeasured > 0.0f) {
            // Pixels left whole when this fails: the handle made from them shrinks them.
            (void)shrinkToHeld(picture,
                               pictureFitFor(picture, request.listed, request.heldPerMeasured));
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            entry.picture = std::move(picture);
            entry.decoded = decoded;
            entry.done = true;
        }
        m_oneDone.notify_all();
    }
}

bool PicturePrefetch::take(const std::string& path, const PicturePart& part,
                           DecodedPicture& picture) {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (Entry& entry : m_entries) {
        if (entry.taken || entry.request.path != path || !samePart(entry.request.part, part)) {
            continue;
        }
        // The worker goes on to the end unless it is stopped, which only the destructor does.
        m_oneDone.wait(lock, [&entry] { return entry.done; });
        if (!entry.decoded) {
            return false;
        }
        entry.taken = true;
        picture = std::move(entry.picture);
        entry.picture = DecodedPicture{};
        return true;
    }
    return false;
}

size_t PicturePrefetch::getTakenCount() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    size_t taken = 0;
    for (const Entry& entry : m_entries) {
        taken += entry.taken ? 1 : 0;
    }
    return taken;
}

}  // namespace engine
