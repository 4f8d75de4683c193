#pragma once
// Weak handles: an index into one process-wide slot table plus a generation. A handle
// whose object was destroyed reads as empty, never dangles; index 0 is the null handle.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class Handled;

struct HandleId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

class HandleTable {
public:
    static HandleTable& Get();
    HandleId Add(Handled* p);
    void Remove(HandleId id);
    Handled* Lookup(HandleId id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.ptr : nullptr;
    }
    size_t LiveCount() const { return slots_.size() - 1 - free_.size(); }

private:
    HandleTable() { slots_.push_back({nullptr, 0}); }
    struct Slot {
        Handled* ptr;
        uint32_t generation;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

// Base of everything a handle can point at (scene objects and components).
class Handled {
public:
    Handled() : id_(HandleTable::Get().Add(this)) {}
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled() { HandleTable::Get().Remove(id_); }
    HandleId handleId() const { return id_; }

private:
    HandleId id_;
};

template <class T>
class Ref {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Handled*>(p)->handleId() : HandleId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return static_cast<T*>(HandleTable::Get().Lookup(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { id_ = {}; }
    HandleId id() const { return id_; }

private:
    HandleId id_;
};

}  // namespace eng
