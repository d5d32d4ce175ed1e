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
// - A relaxed read is enough: the request publishes no other data, and the work's results are
//   handed over by the owner's own synchronisation (joining the thread, a lock).
// - CCancelOnStop bridges a std::jthread's stop token to a source: a thread owned by a jthread
//   (stopped by asking it, request_stop, and joined) hands its work a CCancelToken as all other
//   work reads one. A stop asked for before the bridge is made cancels the source at once, so no
//   request falls between the two.
#pragma once

#include <atomic>
#include <stop_token>

class CCancelSource;

class CCancelToken
{
  public:
    // A token that is never cancelled.
    constexpr CCancelToken() noexcept = default;

    [[nodiscard]] bool IsCancelled() const noexcept;

  private:
    friend class CCancelSource;
    explicit constexpr CCancelToken(const CCancelSource* source) noexcept : m_source(source) {}

    const CCancelSource* m_source = nullptr;
};

class CCancelSource
{
  public:
    CCancelSource() = default;
    // A source whose work also stops when `within` is cancelled.
    explicit CCancelSource(CCancelToken within) noexcept : m_within(within) {}
    CCancelSource(const CCancelSource&) = delete;
    CCancelSource& operator=(const CCancelSource&) = delete;

    // Asks the work to stop.
    void Cancel() noexcept { m_cancelled.store(true, std::memory_order_relaxed); }
    // Clears this source's own request before the next piece of work starts.
    void Reset() noexcept { m_cancelled.store(false, std::memory_order_relaxed); }
    // Whether this source or the token it was made within asks the work to stop.
    [[nodiscard]] bool IsCancelled() const noexcept
    {
        return m_cancelled.load(std::memory_order_relaxed) || m_within.IsCancelled();
    }
    [[nodiscard]] CCancelToken GetToken() const noexcept { return CCancelToken(this); }

  private:
    std::atomic<bool> m_cancelled{false};
    CCancelToken m_within;
};

inline bool CCancelToken::IsCancelled() const noexcept
{
    return m_source != nullptr && m_source->IsCancelled();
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
