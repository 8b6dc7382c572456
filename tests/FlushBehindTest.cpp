// The flush of an output on a helper thread: requests while one runs are
// dropped, the first failure comes out at Finish and only there, and no
// flush outlives the object.

#include "FlushBehind.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace mpremark::test {
namespace {

// A flush that tells when it has begun, waits until it is let go, and
// fails when told to.
class TGatedFlush {
public:
    void operator()()
    {
        std::unique_lock<std::mutex> lock(Lock_);
        ++Begun_;
        Changed_.notify_all();
        Changed_.wait(lock, [this] { return Open_; });
        ++Ended_;
        if (Fail_)
            throw std::runtime_error("flush " + std::to_string(Ended_) + " failed");
    }
    void WaitUntilBegun(int count)
    {
        std::unique_lock<std::mutex> lock(Lock_);
        Changed_.wait(lock, [&] { return Begun_ >= count; });
    }
    void Open(bool fail = false)
    {
        std::lock_guard<std::mutex> lock(Lock_);
        Open_ = true;
        Fail_ = fail;
        Changed_.notify_all();
    }
    int Begun()
    {
        std::lock_guard<std::mutex> lock(Lock_);
        return Begun_;
    }
    int Ended()
    {
        std::lock_guard<std::mutex> lock(Lock_);
        return Ended_;
    }

private:
    std::mutex Lock_;
    std::condition_variable Changed_;
    int Begun_ = 0;
    int Ended_ = 0;
    bool Open_ = false;
    bool Fail_ = false;
};

TEST(FlushBehind, RequestsWhileAFlushRunsAreDropped)
{
    TGatedFlush gate;
    TFlushBehind flusher([&] { gate(); });
    flusher.Request();
    gate.WaitUntilBegun(1);
    flusher.Request();
    flusher.Request();
    gate.Open();
    flusher.Finish();
    EXPECT_EQ(gate.Ended(), 1);
}

TEST(FlushBehind, ARequestAfterAFlushEndsStartsAnother)
{
    TGatedFlush gate;
    gate.Open();
    TFlushBehind flusher([&] { gate(); });
    flusher.Request();
    // Dropped only while a flush is asked for or under way: asked again
    // and again, a second one begins.
    while (gate.Begun() < 2) {
        flusher.Request();
        std::this_thread::yield();
    }
    flusher.Finish();  // waits for the flush under way, if any
    EXPECT_EQ(gate.Ended(), gate.Begun());
}

TEST(FlushBehind, AFailureComesOutAtFinishOnly)
{
    TGatedFlush gate;
    TFlushBehind flusher([&] { gate(); });
    flusher.Request();
    gate.WaitUntilBegun(1);
    gate.Open(true);
    // Made while the flush fails or after it has failed, a request throws
    // nothing and starts no second flush: the failure waits for Finish.
    EXPECT_NO_THROW(flusher.Request());
    try {
        flusher.Finish();
        FAIL() << "the failed flush was not reported";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "flush 1 failed");
    }
    EXPECT_EQ(gate.Ended(), 1);
}

TEST(FlushBehind, NoFlushWithoutARequestAndStopThrowsNothing)
{
    int flushes = 0;
    {
        TFlushBehind flusher([&] { ++flushes; });
        flusher.Finish();
        flusher.Request();  // after Finish: ignored
        flusher.Finish();
    }
    EXPECT_EQ(flushes, 0);

    TGatedFlush gate;
    TFlushBehind failing([&] { gate(); });
    failing.Request();
    gate.WaitUntilBegun(1);
    gate.Open(true);
    EXPECT_NO_THROW(failing.Stop());
}

TEST(FlushBehind, DestructionWaitsForTheFlushUnderWay)
{
    TGatedFlush gate;
    std::thread opener;
    {
        TFlushBehind flusher([&] { gate(); });
        flusher.Request();
        gate.WaitUntilBegun(1);
        opener = std::thread([&] { gate.Open(); });
    }
    EXPECT_EQ(gate.Ended(), 1);
    opener.join();
}

}  // namespace
}  // namespace mpremark::test
