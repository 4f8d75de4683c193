#pragma once
// A list of handlers added in code (button presses, value changes, pointer events).
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns a token for Remove.
    int Add(Handler h) {
        handlers_.emplace_back(next_, std::move(h));
        return next_++;
    }
    void Remove(int token) {
        std::erase_if(handlers_, [token](auto& p) { return p.first == token; });
    }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }

    // Runs the handlers present when called, in the order added. Works on a copy, so a
    // handler may add or remove handlers, or destroy the owner (a scene load).
    void Invoke(Args... args) {
        auto run = handlers_;
        for (auto& [token, h] : run)
            if (h) h(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int next_ = 1;
};

}  // namespace eng
