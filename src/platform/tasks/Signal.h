#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

/// Names one subscription of one signal; the empty value names none.
struct SignalConnection {
    uint64_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(SignalConnection a, SignalConnection b) { return a.id == b.id; }
};

namespace signal_detail {

// What a ScopedConnection needs of a signal, without knowing its arguments.
class SubscriberListBase {
public:
    virtual ~SubscriberListBase() = default;
    virtual void Unsubscribe(SignalConnection connection) = 0;
};

// The subscribers of one signal. Entries are individually allocated so that a handler keeps its
// address while others subscribe during a raise; removals during a raise only mark the entry and
// the list is compacted when the outermost raise returns.
template <class... Args>
class SubscriberList final : public SubscriberListBase {
public:
    using Handler = std::function<void(Args...)>;

    SignalConnection Add(Handler handler) {
        SignalConnection connection{nextId_++};
        entries_.push_back(std::make_unique<Entry>(Entry{connection.id, std::move(handler), true}));
        ++liveCount_;
        return connection;
    }

    void Unsubscribe(SignalConnection connection) override {
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& entry = *entries_[i];
            if (entry.id != connection.id || !entry.live) continue;
            entry.live = false;
            --liveCount_;
            if (raiseDepth_ == 0) {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                needsCompaction_ = true;
            }
            return;
        }
    }

    void Clear() {
        if (raiseDepth_ == 0) {
            entries_.clear();
        } else {
            for (auto& entry : entries_) entry->live = false;
            needsCompaction_ = true;
        }
        liveCount_ = 0;
    }

    void Raise(Args... args) {
        RaiseScope scope(*this);
        // Subscribers added by a handler sit past this count and wait for the next raise.
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            Entry* entry = entries_[i].get();
            if (entry->live) entry->handler(args...);
        }
    }

    int Count() const { return liveCount_; }

private:
    struct Entry {
        uint64_t id;
        Handler handler;
        bool live;
    };

    // Keeps the count of nested raises right even when a handler throws.
    class RaiseScope {
    public:
        explicit RaiseScope(SubscriberList& list) : list_(list) { ++list_.raiseDepth_; }
        ~RaiseScope() {
            if (--list_.raiseDepth_ == 0 && list_.needsCompaction_) list_.Compact();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

    private:
        SubscriberList& list_;
    };

    void Compact() {
        needsCompaction_ = false;
        size_t kept = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i]->live) entries_[kept++] = std::move(entries_[i]);
        }
        entries_.resize(kept);
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int liveCount_ = 0;
    int raiseDepth_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace signal_detail

template <class... Args>
class Signal;

/// Unsubscribes on destruction (or Reset). Safe to outlive its signal: it then does nothing.
class ScopedConnection {
public:
    ScopedConnection() = default;
    template <class... Args>
    ScopedConnection(Signal<Args...>& signal, SignalConnection connection)
        : list_(signal.subscribers_), connection_(connection) {}
    ~ScopedConnection() { Reset(); }
    ScopedConnection(ScopedConnection&& other) noexcept
        : list_(std::move(other.list_)), connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Reset();
            list_ = std::move(other.list_);
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    /// Unsubscribes now, if the signal still exists.
    void Reset() {
        if (auto list = list_.lock()) list->Unsubscribe(connection_);
        list_.reset();
        connection_ = {};
    }
    /// Forgets the subscription without ending it.
    SignalConnection Release() {
        list_.reset();
        return std::exchange(connection_, {});
    }
    SignalConnection Connection() const { return connection_; }

private:
    std::weak_ptr<signal_detail::SubscriberListBase> list_;
    SignalConnection connection_;
};

/// A multicast callback list. Raising calls the subscribers synchronously, in subscription order,
/// and does nothing when there are none. Handlers may subscribe, unsubscribe (themselves or
/// others), clear or raise again while a raise runs: a handler removed during a raise is not called
/// later in it, and one added during a raise is first called by the next raise.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;

    /// Adds a handler after the existing ones. An empty handler is not added (empty connection).
    SignalConnection Subscribe(Handler handler) {
        if (!handler) return {};
        if (!subscribers_) subscribers_ = std::make_shared<signal_detail::SubscriberList<Args...>>();
        return subscribers_->Add(std::move(handler));
    }
    /// As Subscribe, unsubscribing when the returned connection is destroyed.
    [[nodiscard]] ScopedConnection SubscribeScoped(Handler handler) {
        SignalConnection connection = Subscribe(std::move(handler));
        return connection ? ScopedConnection(*this, connection) : ScopedConnection();
    }
    /// Removes one subscription; unknown or already removed connections are ignored.
    void Unsubscribe(SignalConnection connection) {
        if (subscribers_ && connection) subscribers_->Unsubscribe(connection);
    }
    /// Removes every subscription.
    void Clear() {
        if (subscribers_) subscribers_->Clear();
    }
    int SubscriberCount() const { return subscribers_ ? subscribers_->Count() : 0; }

    /// Calls every subscriber in order with the arguments.
    void Raise(Args... args) const {
        // A handler may destroy the signal itself; the local reference keeps the list alive.
        if (auto list = subscribers_) list->Raise(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    friend class ScopedConnection;

    std::shared_ptr<signal_detail::SubscriberList<Args...>> subscribers_;
};

}  // namespace Engine
