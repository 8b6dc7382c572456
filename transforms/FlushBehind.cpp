#include "FlushBehind.h"

#include <utility>

namespace mpremark {

TFlushBehind::TFlushBehind(std::function<void()> flush) : Flush_(std::move(flush)) {}

TFlushBehind::~TFlushBehind() { Stop(); }

void TFlushBehind::Request()
{
    {
        std::lock_guard<std::mutex> lock(Lock_);
        if (Busy_ || Error_ || Stopping_)
            return;
        Wanted_ = Busy_ = true;
        if (!Thread_.joinable())
            Thread_ = std::thread(&TFlushBehind::Run, this);
    }
    Changed_.notify_one();
}

void TFlushBehind::Finish()
{
    Stop();
    if (Error_)
        std::rethrow_exception(Error_);
}

void TFlushBehind::Stop() noexcept
{
    {
        std::lock_guard<std::mutex> lock(Lock_);
        Stopping_ = true;
    }
    Changed_.notify_one();
    if (Thread_.joinable())
        Thread_.join();
}

void TFlushBehind::Run()
{
    std::unique_lock<std::mutex> lock(Lock_);
    for (;;) {
        Changed_.wait(lock, [this] { return Wanted_ || Stopping_; });
        if (Stopping_)
            return;  // the final flush is the writer's own
        Wanted_ = false;
        lock.unlock();
        std::exception_ptr error;
        try {
            Flush_();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error && !Error_)
            Error_ = error;
        Busy_ = false;
    }
}

}  // namespace mpremark
