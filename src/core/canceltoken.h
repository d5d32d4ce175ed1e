// One cancel for all long work: the tool-path job, its generators and writers, the geometry's
// offsets, the 3D view's computation and the stock mesher all read the same token type, so a
// cancel asked for at the outside reaches the innermost loop.
//
// Contract:
// - CCancelSource belongs to whoever may stop the work (a job, a worker, a dialog's Abort); it
//   must outlive every token taken from it. Cancel may be called from any thread, any number of
//   times.
// - CCancelToken is what the work reads: a cheap copy that views one source, or none (a default
//   token is never cancelled). Work reads it at every loop and, once it is set, stops and leaves
//   what it made so far, which the caller throws away.
// - A source made within a token is cancelled too when that token is: for a part of the work that
//   may be stopped on its own while the whole can still be cancelled (one cut stopped at the most
//   moves it may make, inside a job the user can cancel). The outer token's source must outlive
//   the inner source.
// - A relaxed read is enough for the work's loops (IsCancelled): the request publishes no other
//   data, and the work's results are handed over by the owner's own synchronisation (joining the
//   thread, a lock).
// - A thread that waits for others (std::condition_variable_any::wait with GetStopToken) is woken
//   by the cancel itself, also one of the token a source was made within: a source keeps a
//   std::stop_source beside its flag, stopped by Cancel, and a source made within a token stops
//   its own when the outer one stops (a std::stop_callback, run on the thread that cancels, or at
//   once when the outer one was cancelled before). A default token's stop token never stops.
// - Reset and Cancel of one source, and Reset and a wait on it, are ordered by its owner (one
//   lock, or one thread); Cancel from many threads at once, and a cancel of the outer source while
//   an inner one is made, reset or destroyed, are safe.
// - CCancelOnStop bridges a std::jthread's stop token to a source: a thread owned by a jthread
//   (stopped by asking it, request_stop, and joined) hands its work a CCancelToken as all other
//   work reads one. A stop asked for before the bridge is made cancels the source at once, so no
//   request falls between the two.
#pragma once

#include <atomic>
#include <optional>
#include <stop_token>

class CCancelSource;

// Copied into every loop that may be cancelled: one pointer, no reference count.
class CCancelToken
{
  public:
    // A token that is never cancelled.
    constexpr CCancelToken() noexcept = default;

    [[nodiscard]] bool IsCancelled() const noexcept;
    // The stop a waiting thread is woken by when the token is cancelled; one that never stops for
    // a default token. Costs a reference count: for waits, not for loops.
    [[nodiscard]] std::stop_token GetStopToken() const noexcept;

  private:
    friend class CCancelSource;
    explicit constexpr CCancelToken(const CCancelSource* source) noexcept : m_source(source) {}

    const CCancelSource* m_source = nullptr;
};

class CCancelSource
{
  public:
    // May throw std::bad_alloc (the stop state).
    CCancelSource() = default;
    // A source whose work also stops when `within` is cancelled.
    explicit CCancelSource(CCancelToken within);
    CCancelSource(const CCancelSource&) = delete;
    CCancelSource& operator=(const CCancelSource&) = delete;
    // The forwarding from the outer token goes first (waiting for a forward running on another
    // thread), then the stop state.
    ~CCancelSource() = default;

    // Asks the work to stop and wakes whoever waits on the token.
    void Cancel() noexcept
    {
        m_cancelled.store(true, std::memory_order_relaxed);
        m_stop.request_stop();
    }
    // Clears this source's own request before the next piece of work starts: a fresh stop state,
    // stopped at once when the token the source was made within is cancelled. May throw
    // std::bad_alloc, leaving the source as it was.
    void Reset();
    // Whether this source or the token it was made within asks the work to stop.
    [[nodiscard]] bool IsCancelled() const noexcept
    {
        return m_cancelled.load(std::memory_order_relaxed) || m_within.IsCancelled();
    }
    [[nodiscard]] CCancelToken GetToken() const noexcept { return CCancelToken(this); }
    [[nodiscard]] std::stop_token GetStopToken() const noexcept { return m_stop.get_token(); }

  private:
    // Stops the inner source's stop state when the outer one stops.
    struct CForward
    {
        std::stop_source* stop;
        void operator()() const noexcept { stop->request_stop(); }
    };
    void forwardFromWithin() { m_forward.emplace(m_within.GetStopToken(), CForward{&m_stop}); }

    std::atomic<bool> m_cancelled{false};
    CCancelToken m_within;
    std::stop_source m_stop;
    // Declared last: destroyed first, before the stop state it stops.
    std::optional<std::stop_callback<CForward>> m_forward;
};

inline bool CCancelToken::IsCancelled() const noexcept
{
    return m_source != nullptr && m_source->IsCancelled();
}

inline std::stop_token CCancelToken::GetStopToken() const noexcept
{
    return m_source != nullptr ? m_source->GetStopToken() : std::stop_token();
}

inline CCancelSource::CCancelSource(CCancelToken within) : m_within(within)
{
    forwardFromWithin();
}

inline void CCancelSource::Reset()
{
    std::stop_source fresh;
    // No forward runs on the old state from here on (a running one is waited for).
    m_forward.reset();
    m_cancelled.store(false, std::memory_order_relaxed);
    m_stop = std::move(fresh);
    forwardFromWithin();
}

// Cancels a source when the stop token's stop is requested, for as long as it lives; the source
// must outlive it. The cancel runs on the thread that asks for the stop (or at construction when
// the stop was asked for before).
class CCancelOnStop
{
  public:
    CCancelOnStop(const std::stop_token& stop, CCancelSource& source)
        : m_callback(stop, CCancel{&source})
    {}

  private:
    struct CCancel
    {
        CCancelSource* source;
        void operator()() const noexcept { source->Cancel(); }
    };
    std::stop_callback<CCancel> m_callback;
};
