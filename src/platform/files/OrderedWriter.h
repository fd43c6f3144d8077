#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The one thread that writes what would make an event wait: a large
// picture's pixels for the history and for the recovery copy. Jobs run one
// at a time in the order they were posted, so a file is never written by
// two at once and a removal never overtakes the write it follows. The
// thread lasts until the program's statics go, so a job uses no
// QRegularExpression, nor QDir's name filters, which make them: on Windows
// their per-thread state, freed that late, crashed the exit.
class OrderedWriter {
public:
    // The program's one writer.
    static OrderedWriter& shared();

    OrderedWriter();
    // Runs what was posted, then ends the thread.
    ~OrderedWriter();
    OrderedWriter(const OrderedWriter&) = delete;
    OrderedWriter& operator=(const OrderedWriter&) = delete;

    // Runs `job` after every job posted before it; the number it runs as.
    std::uint64_t post(std::function<void()> job);
    // Returns once every job posted so far has run.
    void waitUntilDone();
    // Returns once the job numbered `job` has run.
    void waitFor(std::uint64_t job);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable posted_;
    std::condition_variable ran_;
    std::deque<std::function<void()>> jobs_;
    std::uint64_t postedCount_ = 0;
    std::uint64_t ranCount_ = 0;
    bool ending_ = false;
    std::thread thread_;
};
