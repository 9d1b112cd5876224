/*
 * Keeps an ordered list of objects and pairs every entry with one reference, taken when the object
 * goes in and given back when it comes out. An object added twice has two entries and two
 * references. Removal takes the entry out of the list before releasing it, because the release may
 * run a destructor that looks at the array.
 */
#include "engine/Array.h"

#include <algorithm>
#include <cstdarg>

namespace engine {

Array* Array::create() { return createObject<Array>(); }

Array* Array::createWithCapacity(std::size_t capacity) {
    return createWith<Array>([capacity](Array* a) { return a->initWithCapacity(capacity); });
}

Array* Array::create(Ref* first, ...) {
    Array* a = create();
    va_list args;
    va_start(args, first);
    // Stops at the first null, so a null first gives an empty array and the arguments after it are
    // not read.
    for (Ref* o = first; o; o = va_arg(args, Ref*)) a->addObject(o);
    va_end(args);
    return a;
}

Array::~Array() { removeAllObjects(); }

bool Array::initWithCapacity(std::size_t capacity) {
    m_objects.reserve(capacity);
    return true;
}

Ref* Array::objectAtIndex(std::size_t index) const { return index < m_objects.size() ? m_objects[index] : nullptr; }

Ref* Array::lastObject() const { return m_objects.empty() ? nullptr : m_objects.back(); }

bool Array::containsObject(const Ref* object) const { return indexOfObject(object) < m_objects.size(); }

std::size_t Array::indexOfObject(const Ref* object) const {
    return static_cast<std::size_t>(std::find(m_objects.begin(), m_objects.end(), object) - m_objects.begin());
}

void Array::addObject(Ref* object) {
    if (!object) return;
    object->retain();
    m_objects.push_back(object);
}

void Array::insertObject(Ref* object, std::size_t index) {
    if (!object) return;
    object->retain();
    // An index past the end appends: with 3 objects, index 7 becomes 3.
    m_objects.insert(m_objects.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_objects.size())), object);
}

void Array::removeObject(Ref* object) {
    const std::size_t i = indexOfObject(object);
    // An absent object has the index size(), and so has null, which is never stored; both leave
    // the array as it is.
    if (i < m_objects.size()) removeObjectAtIndex(i);
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= m_objects.size()) return;
    Ref* o = m_objects[index];
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
    o->release();
}

void Array::removeLastObject() {
    if (!m_objects.empty()) removeObjectAtIndex(m_objects.size() - 1);
}

void Array::removeAllObjects() {
    // Released after the array is empty, so destructors that look at it see a consistent state.
    std::vector<Ref*> objects;
    objects.swap(m_objects);
    for (Ref* o : objects) o->release();
}

}  // namespace engine
