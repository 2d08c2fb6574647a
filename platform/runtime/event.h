#pragma once
// Typed events. An argument declared as a reference (a cancel flag) reaches every handler
// as that reference, so a handler can set it for the one who raised the event.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace runtime {

// Keeps a handler connected while it lives; moving it moves the connection.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, {})) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            disconnect_ = std::exchange(other.disconnect_, {});
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (disconnect_) std::exchange(disconnect_, {})();
    }
    bool connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // The handler stays connected until the returned connection is dropped or disconnected.
    [[nodiscard]] Connection connect(Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
        slots_->push_back(slot);
        std::weak_ptr<Slots> weakSlots = slots_;
        return Connection([weakSlots, slot] {
            slot->active = false;
            if (auto slots = weakSlots.lock()) std::erase(*slots, slot);
        });
    }

    // Handlers run in the order they connected. One disconnected during the event is not called;
    // one connected during it is called from the next raise on.
    void raise(Args... args) const {
        const Slots snapshot = *slots_;
        for (const auto& slot : snapshot) {
            if (slot->active) slot->handler(args...);
        }
    }

    std::size_t handlerCount() const { return slots_->size(); }

private:
    struct Slot {
        Handler handler;
        bool active;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace runtime
