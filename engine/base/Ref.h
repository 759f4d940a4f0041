#pragma once
// Intrusive reference counting. Every engine object that the scene graph or a cache shares
// derives from Ref. Owners hold RefPtr<T>; code that only looks at an object (a screen keeping
// a pointer to one of its children) holds a plain T* and relies on the owner keeping it alive.
//
// A new object starts with a count of zero; the first RefPtr that takes it makes the count one.
// Factories return RefPtr<T>, so a freshly made object that nobody keeps is freed at the end of
// the statement that made it.

#include <cassert>
#include <cstddef>
#include <utility>

namespace q2d {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() const { ++refCount_; }
    void release() const {
        assert(refCount_ > 0);
        if (--refCount_ == 0) {
            delete this;
        }
    }
    unsigned referenceCount() const { return refCount_; }

  protected:
    Ref() = default;
    virtual ~Ref() = default;

  private:
    mutable unsigned refCount_ = 0;
};

template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_)
            p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <class U>
    RefPtr(RefPtr<U>&& o) noexcept : p_(static_cast<T*>(o.detach())) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    // The static analyser cannot see that another owner may still hold a count, so it takes
    // every release for the last one and reports leaks and uses after free through RefPtr that
    // cannot happen; ASan checks the real ones at run time.
    void reset() {
        if (T* p = std::exchange(p_, nullptr))
            p->release();
    }  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
    // Gives up ownership without releasing; the caller takes over the count.
    T* detach() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }  // NOLINT(clang-analyzer-cplusplus.NewDelete)
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

  private:
    T* p_ = nullptr;
};

// The create-and-initialise convention: allocate, construct, run init(args...). A failing init
// yields a null pointer and the half-made object is freed.
template <class T, class... Args>
RefPtr<T> makeInitialised(Args&&... args) {
    RefPtr<T> obj(new T());
    if (!obj->init(std::forward<Args>(args)...)) {
        return nullptr;
    }
    return obj;
}

}  // namespace q2d
