#include "FlushBehind.h"

#include <system_error>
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
        if (!Thread_.joinable()) {
            try {
                Thread_ = std::thread(&TFlushBehind::Run, this);
            } catch (const std::system_error&) {
                // No thread to be had: the final flush does it all.
                Stopping_ = true;
                return;
            }
        }
        Wanted_ = Busy_ = true;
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
