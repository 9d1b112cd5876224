#pragma once
// Retained array: holds one reference to every object in it.
#include <cstddef>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Array : public Ref {
public:
    static Array* create();
    static Array* createWithCapacity(std::size_t capacity);
    // Null-terminated list of objects.
    static Array* create(Ref* first, ...);
    ~Array() override;
    bool init() { return true; }
    bool initWithCapacity(std::size_t capacity);

    std::size_t count() const { return m_objects.size(); }
    // Null for an index out of range.
    Ref* objectAtIndex(std::size_t index) const;
    template <class T>
    T* at(std::size_t index) const { return static_cast<T*>(objectAtIndex(index)); }
    Ref* lastObject() const;
    bool containsObject(const Ref* object) const;
    // count() when absent.
    std::size_t indexOfObject(const Ref* object) const;

    void addObject(Ref* object);
    void insertObject(Ref* object, std::size_t index);
    // Removes the first occurrence; the object may be freed.
    void removeObject(Ref* object);
    void removeObjectAtIndex(std::size_t index);
    void removeLastObject();
    void removeAllObjects();

    std::vector<Ref*>::const_iterator begin() const { return m_objects.begin(); }
    std::vector<Ref*>::const_iterator end() const { return m_objects.end(); }
    const std::vector<Ref*>& objects() const { return m_objects; }

private:
    std::vector<Ref*> m_objects;
};

}  // namespace engine
