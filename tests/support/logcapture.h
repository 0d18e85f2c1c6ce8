#pragma once
// Sends the default logger's lines to a string for the life of the object, as
// "level|function|message" lines, and puts the previous logger back afterwards. A test of
// another thread's logging waits for the line it checks (WaitFor), and may stall the log, as a
// disk that does not answer or a pipe no one reads would: whoever logs then waits until it
// resumes.

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <regex>
#include <string>

namespace qv::test {

class LogCapture {
 public:
  LogCapture() : saved_(spdlog::default_logger()), sink_(std::make_shared<Sink>()) {
    sink_->set_pattern("%l|%!|%v");
    logger_ = std::make_shared<spdlog::logger>("captured", sink_);
    logger_->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger_);
  }
  ~LogCapture() {
    Resume();
    spdlog::set_default_logger(saved_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] std::string Text() const { return sink_->Text(); }
  [[nodiscard]] bool Contains(const std::string& part) const {
    return Text().find(part) != std::string::npos;
  }
  // Waits until a line matches the pattern, or the limit passes: whether one did.
  bool WaitFor(const std::regex& pattern, std::chrono::milliseconds limit) const {
    return sink_->WaitUntil(
        [&pattern](const std::string& text) { return std::regex_search(text, pattern); }, limit);
  }
  // Waits until the log was ended (logger::EndLog): it takes no more lines.
  bool WaitForEnd(std::chrono::milliseconds limit) const {
    return sink_->WaitUntil(
        [this](const std::string&) { return logger_->level() == spdlog::level::off; }, limit);
  }
  // From now on whoever logs waits until Resume.
  void Stall() { sink_->SetStalled(true); }
  void Resume() { sink_->SetStalled(false); }

 private:
  class Sink final : public spdlog::sinks::base_sink<std::mutex> {
   public:
    [[nodiscard]] std::string Text() const {
      const std::scoped_lock lock(stateMutex_);
      return text_;
    }
    template <typename Done>
    bool WaitUntil(Done done, std::chrono::milliseconds limit) const {
      // Looked at again now and then too: a level set after the flush notifies no one.
      constexpr auto kLookAgain = std::chrono::milliseconds(10);
      const auto deadline = std::chrono::steady_clock::now() + limit;
      std::unique_lock lock(stateMutex_);
      while (!done(text_)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        changed_.wait_for(lock, kLookAgain);
      }
      return true;
    }
    void SetStalled(bool stalled) {
      const std::scoped_lock lock(stateMutex_);
      stalled_ = stalled;
      changed_.notify_all();
    }

   protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
      spdlog::memory_buf_t formatted;
      formatter_->format(message, formatted);
      std::unique_lock lock(stateMutex_);
      changed_.wait(lock, [this] { return !stalled_; });
      text_.append(formatted.data(), formatted.size());
      changed_.notify_all();
    }
    void flush_() override {
      const std::scoped_lock lock(stateMutex_);
      changed_.notify_all();
    }

   private:
    mutable std::mutex stateMutex_;
    mutable std::condition_variable changed_;
    std::string text_;
    bool stalled_ = false;
  };

  std::shared_ptr<spdlog::logger> saved_;
  std::shared_ptr<Sink> sink_;
  std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace qv::test
