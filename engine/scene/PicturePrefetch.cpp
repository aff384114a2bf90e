#include "engine/scene/PicturePrefetch.h"

#include <utility>

namespace engine {
namespace {

bool samePart(const PicturePart& a, const PicturePart& b) {
    return a.isWhole() ? b.isWhole() : a.wideShare == b.wideShare && a.highShare == b.highShare;
}

}  // namespace

bool PicturePrefetch::decodeRequest(const Request& request, DecodedPicture& picture) {
    if (!decodePicture(request.path, request.part, picture)) {
        return false;
    }
    if (request.heldPerMeasured > 0.0f) {
        // Pixels left whole when this fails: the handle made from them shrinks them.
        (void)shrinkToHeld(picture,
                           pictureFitFor(picture, request.listed, request.heldPerMeasured));
    }
    return true;
}

PicturePrefetch::PicturePrefetch(std::vector<Request> requests, Decoder decoder)
    : m_decoder(decoder ? std::move(decoder) : Decoder(decodeRequest)) {
    m_entries.reserve(requests.size());
    for (Request& request : requests) {
        Entry entry;
        entry.request = std::move(request);
        m_entries.push_back(std::move(entry));
    }
    m_work = std::make_unique<BackgroundWork>([this] { decodeAll(); }, [this] { decodeNext(); });
}

PicturePrefetch::~PicturePrefetch() {
    stop();
    m_work.reset();
}

void PicturePrefetch::stop() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (Entry& entry : m_entries) {
            entry.state = State::Given;
            entry.picture = DecodedPicture{};
        }
    }
    m_oneDone.notify_all();
}

void PicturePrefetch::decodeAll() {
    for (Entry& entry : m_entries) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (entry.state != State::Waiting) {
                continue;  // asked for already (the cache decoded it itself), or stopped
            }
            entry.state = State::Decoding;
        }
        decode(entry);
    }
}

void PicturePrefetch::decodeNext() {
    for (Entry& entry : m_entries) {
        if (entry.state == State::Waiting) {
            entry.state = State::Decoding;
            decode(entry);
            return;
        }
    }
}

void PicturePrefetch::decode(Entry& entry) {
    // Outside the lock: the main thread may take what is done meanwhile. Only the decoding
    // side touches the entry's request and picture while it is being decoded.
    DecodedPicture picture;
    const bool decoded = m_decoder(entry.request, picture);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (entry.state == State::Decoding) {
            entry.picture = std::move(picture);
            entry.decoded = decoded;
            entry.state = State::Done;
        }
    }
    m_oneDone.notify_all();
}

PicturePrefetch::Handover PicturePrefetch::take(const std::string& path, const PicturePart& part,
                                                DecodedPicture& picture) {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (Entry& entry : m_entries) {
        if (entry.state == State::Given || entry.request.path != path ||
            !samePart(entry.request.part, part)) {
            continue;
        }
        if (entry.state == State::Waiting && !m_work->hasThread()) {
            // No thread will come to it: its turn is now.
            entry.state = State::Decoding;
            lock.unlock();
            decode(entry);
            lock.lock();
        }
        // The thread decodes what the main thread would otherwise decode now, at the same
        // priority: waiting for it costs no more than decoding here, and holds no picture
        // twice. It goes on to the end unless stopped, which only stop() does.
        m_oneDone.wait(
            lock, [&entry] { return entry.state == State::Done || entry.state == State::Given; });
        const bool decoded = entry.state == State::Done && entry.decoded;
        entry.state = State::Given;
        if (!decoded) {
            return Handover::NotDecoded;
        }
        entry.handedOver = true;
        picture = std::move(entry.picture);
        entry.picture = DecodedPicture{};
        return Handover::Given;
    }
    return Handover::NotAsked;
}

size_t PicturePrefetch::getTakenCount() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    size_t taken = 0;
    for (const Entry& entry : m_entries) {
        taken += entry.handedOver ? 1 : 0;
    }
    return taken;
}

}  // namespace engine
