/*
 * Counts references and lets a pool postpone releases. An object starts with one reference;
 * autorelease hands one to the pool, and drain drops it later, deleting the object if no other is
 * left.
 */
#include "engine/Ref.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(m_refCount > 0);
    ++m_refCount;
}

void Ref::release() {
    if (m_refCount <= 0) {
        std::fprintf(stderr, "E engine: release of a dead object\n");
        std::abort();
    }
    if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::instance().add(this);
    return this;
}

ReleasePool& ReleasePool::instance() {
    static ReleasePool pool;
    return pool;
}

// Duplicates are kept: an object added twice is released twice, so every add needs a reference to
// spend.
void ReleasePool::add(Ref* object) { m_objects.push_back(object); }

void ReleasePool::drain() {
    std::vector<Ref*> objects;
    // Swapping first keeps the loop valid when a destructor autoreleases something, since add then
    // appends to the other vector.
    objects.swap(m_objects);
    for (Ref* o : objects) o->release();
    // The buffer serves the next frame, unless releases already handed new objects over.
    objects.clear();
    if (m_objects.empty()) m_objects.swap(objects);
}

bool ReleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine
