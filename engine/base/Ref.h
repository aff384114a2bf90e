#pragma once

#include <cstddef>
#include <vector>

namespace engine {

/// Reference-counted base of every engine object. A new object starts with one reference,
/// owned by whoever created it; autorelease() hands that reference to the pool, which
/// drops it at the end of the frame. Main thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; the object deletes itself when none is left.
    void release();
    /// Queues one release for the next pool drain and returns this.
    Ref* autorelease();

    unsigned int getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned int m_referenceCount = 1;
};

/// The objects whose release waits for the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    /// Releases every queued object once (the frame loop calls this once per frame).
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
    bool m_clearing = false;
};

/// The end of a factory: `object` autoreleased when it `initialised`, otherwise deleted
/// and null returned, so a half-made object never reaches the caller.
///     auto* layer = new Layer();
///     return autoreleasedIfInitialised(layer, layer->init());
template <typename T>
T* autoreleasedIfInitialised(T* object, bool initialised) {
    if (!initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
