#pragma once

#include <cassert>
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

/// Factory helper: runs `init` on a fresh T and returns it autoreleased, or null (and the
/// object freed) when the initialiser fails.
template <typename T, typename... Args>
T* createAutoreleased(bool (T::*init)(Args...), Args... args) {
    T* object = new T();
    if ((object->*init)(args...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
