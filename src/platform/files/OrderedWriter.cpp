#include "platform/files/OrderedWriter.h"

OrderedWriter& OrderedWriter::shared() {
    static OrderedWriter writer;
    return writer;
}

OrderedWriter::OrderedWriter() : thread_([this] { run(); }) {}

OrderedWriter::~OrderedWriter() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    posted_.notify_one();
    thread_.join();
}

std::uint64_t OrderedWriter::post(std::function<void()> job) {
    std::uint64_t number = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        number = ++postedCount_;
    }
    posted_.notify_one();
    return number;
}

void OrderedWriter::waitUntilDone() {
    std::uint64_t last = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        last = postedCount_;
    }
    waitFor(last);
}

void OrderedWriter::waitFor(std::uint64_t job) {
    std::unique_lock<std::mutex> lock(mutex_);
    ran_.wait(lock, [&] { return ranCount_ >= job; });
}

void OrderedWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        posted_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        if (jobs_.empty())
            return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        // Whatever the job captured goes before it counts as run.
        job = nullptr;
        lock.lock();
        ++ranCount_;
        ran_.notify_all();
    }
}
