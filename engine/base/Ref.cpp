/*
 * Counts references on heap objects and puts off releases until the pool is drained. autorelease()
 * records a pointer and leaves the count alone; clear() later calls release() once for each entry,
 * which deletes the object if that was its last reference.
 */
#include "engine/base/Ref.h"

#include "engine/base/Assert.h"

#include <algorithm>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ENGINE_ASSERT(m_referenceCount > 0,
                  "Ref::retain: the object is released already; retain it before its last "
                  "release()");
    // At zero the destructor is already running: raising the count could not stop it, and the
    // matching release() would delete the object twice.
    if (m_referenceCount == 0) {
        return;
    }
    ++m_referenceCount;
}

void Ref::release() {
    ENGINE_ASSERT(m_referenceCount > 0,
                  "Ref::release: called more often than retain(); pair each release() with a "
                  "retain() or the create() that made the object");
    if (m_referenceCount == 0) {
        return;
    }
    if (--m_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    // Duplicates are kept: an object added twice loses two references at the drain.
    m_objects.push_back(object);
}

void AutoreleasePool::clear() {
    ENGINE_ASSERT(!m_clearing,
                  "AutoreleasePool::clear: called from a destructor of a pooled object; only the "
                  "frame loop drains the pool");
    if (m_clearing) {
        return;
    }
    m_clearing = true;
    // A destructor may autorelease more objects: those wait for the next drain.
    std::vector<Ref*> objects;
    // Looping over m_objects itself would break when a destructor appended to it and the vector
    // reallocated.
    objects.swap(m_objects);
    for (Ref* object : objects) {
        object->release();
    }
    m_clearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine
