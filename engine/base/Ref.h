#pragma once
// Intrusive reference counting. Every engine object that the scene graph or a cache shares
// derives from Ref. Owners hold RefPtr<T>; code that only looks at an object (a screen keeping
// a pointer to one of its children) holds a plain T* and relies on the owner keeping it alive.
//
// A new object starts with a count of zero: it belongs to no one until the first RefPtr takes
// it, which makes the count one. Factories hand out RefPtr<T>, so a freshly made object that
// nobody keeps is freed at the end of the statement that made it. A fresh object is taken with
// adopt(new T(...)); a RefPtr is made from a pointer to an object that already has an owner
// only by saying so, RefPtr<T>(pointer).
//
// RefPtr never turns into a raw pointer by itself (get() says so), converts by itself only up
// the class tree, and goes down it only through refCast<T>(), which checks.

#include <cassert>
#include <cstddef>
#include <type_traits>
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

// A U* becomes a T* by itself: U is T or derives from it.
template <class U, class T>
concept Upcast = std::is_convertible_v<U*, T*>;

template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Takes a share of `p` (retains it). Explicit, so that no raw pointer becomes an owner
    // without the code saying so.
    explicit RefPtr(T* p) : p_(p) {
        if (p_)
            p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    // Up the class tree only: a RefPtr<Sprite> is a RefPtr<Node>, never the other way round.
    template <Upcast<T> U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    template <Upcast<T> U>
    RefPtr(RefPtr<U>&& o) noexcept : p_(o.detach()) {}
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

    template <class U>
    bool operator==(const RefPtr<U>& o) const {
        return p_ == o.get();
    }
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }

  private:
    T* p_ = nullptr;
};

// Takes a freshly allocated object, which nobody owns yet: return adopt(new Sprite());
template <class T>
RefPtr<T> adopt(T* fresh) {
    assert(!fresh || fresh->referenceCount() == 0);
    return RefPtr<T>(fresh);
}

// The one way down the class tree: `p` as a T when it is one, otherwise null.
template <class T, class U>
RefPtr<T> refCast(const RefPtr<U>& p) {
    return RefPtr<T>(dynamic_cast<T*>(p.get()));
}

// The create-and-initialise convention: allocate, construct, run init(args...). A failing init
// yields a null pointer and the half-made object is freed.
template <class T, class... Args>
RefPtr<T> makeInitialised(Args&&... args) {
    RefPtr<T> obj = adopt(new T());
    if (!obj->init(std::forward<Args>(args)...)) {
        return nullptr;
    }
    return obj;
}

}  // namespace q2d
