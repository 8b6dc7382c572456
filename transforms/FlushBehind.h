#pragma once
// Makes a file's written bytes durable on a helper thread while its writer
// writes on, so that the flush at the end has little left to wait for.
// Request starts a flush unless one is under way: the writer never waits
// for the disk. The first failure is kept, and Finish throws it.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace mpremark {

class TFlushBehind {
public:
    // flush makes what was written so far durable, or throws; it is called
    // on the helper thread, one call at a time.
    explicit TFlushBehind(std::function<void()> flush);
    ~TFlushBehind();

    TFlushBehind(const TFlushBehind&) = delete;
    TFlushBehind& operator=(const TFlushBehind&) = delete;

    // Starts a flush, unless one is under way. The thread starts at the
    // first request, so a small file never has one; when the system gives
    // none, nothing is flushed behind.
    void Request();
    // Waits for the flush under way, ends the thread, and throws the first
    // failure of any flush.
    void Finish();
    // The same, throwing nothing: for a file given up.
    void Stop() noexcept;

private:
    void Run();

    std::function<void()> Flush_;
    std::mutex Lock_;
    std::condition_variable Changed_;
    bool Wanted_ = false;    // a flush is asked for and not yet begun
    bool Busy_ = false;      // a flush is asked for or under way
    bool Stopping_ = false;  // the thread is to end
    std::exception_ptr Error_;
    std::thread Thread_;
};

}  // namespace mpremark
