#pragma once
// Reference counting and the per-frame release pool of the engine stand-in.
// Engine objects live on the GL thread: counts are plain ints on purpose.
#include <cstddef>
#include <vector>

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; deletes the object when none is left.
    void release();
    // Hands one reference to the release pool, dropped at the end of the frame.
    Ref* autorelease();
    int refCount() const { return m_refCount; }

private:
    int m_refCount = 1;
};

class ReleasePool {
public:
    static ReleasePool& instance();
    void add(Ref* object);
    // Releases everything added so far; objects added while draining wait for the next drain.
    void drain();
    std::size_t size() const { return m_objects.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> m_objects;
};

// Owning pointer that retains on copy and releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : m_p(p) { if (m_p) m_p->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~RefPtr() { if (m_p) m_p->release(); }
    RefPtr& operator=(RefPtr o) noexcept { T* t = m_p; m_p = o.m_p; o.m_p = t; return *this; }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { T* t = m_p; m_p = o.m_p; o.m_p = t; }

private:
    T* m_p = nullptr;
};

// create() helper of every engine class: new + init() + autorelease, null when init fails.
template <class T, class... Args>
T* createObject(Args&&... args) {
    T* p = new T();
    if (!p->init(static_cast<Args&&>(args)...)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

// create() helper for initialisers with other names: new T, init(p), autorelease; null when init fails.
template <class T, class Init>
T* createWith(Init&& init) {
    T* p = new T();
    if (!init(p)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

}  // namespace engine
