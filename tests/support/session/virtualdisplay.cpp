#include "support/session/virtualdisplay.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/session/xdisplay.h"

extern char** environ;

namespace qv::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kServer = "Xvfb";
constexpr std::size_t kCookieBytes = 16;
// A server starting on a machine that other work loads.
constexpr std::chrono::seconds kStartLimit{30};
constexpr std::uint16_t kAnyFamily = 0xFFFF;
// An X server ends within moments of SIGTERM; one that hangs is killed past this.
constexpr std::chrono::seconds kStopLimit{10};
constexpr std::chrono::milliseconds kStopPoll{20};

std::string RandomCookie() {
  std::random_device random;
  std::string cookie(kCookieBytes, '\0');
  for (char& byte : cookie) byte = static_cast<char>(random() & 0xFF);
  return cookie;
}

void PutField(std::ofstream& out, std::string_view bytes) {
  const auto size = static_cast<std::uint16_t>(bytes.size());
  out.put(static_cast<char>(size >> 8)).put(static_cast<char>(size & 0xFF));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One entry of any address and display number: Xlib gives it to every display it opens, and
// the server takes the cookie of every entry.
void WriteAuthority(const fs::path& path, const std::string& cookie) {
  std::ofstream out(path, std::ios::binary);
  out.put(static_cast<char>(kAnyFamily >> 8)).put(static_cast<char>(kAnyFamily & 0xFF));
  PutField(out, "");
  PutField(out, "");
  PutField(out, kCookieProtocol);
  PutField(out, cookie);
  if (!out.flush()) throw std::runtime_error("the X authority file could not be written");
}

// The display number the server writes once it takes connections; empty when it ends first or
// the limit passes.
std::string ReadDisplayNumber(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  std::string number;
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
    std::array<char, 16> bytes{};
    const ssize_t got = read(fd, bytes.data(), bytes.size());
    if (got <= 0) return {};
    number.append(bytes.data(), static_cast<std::size_t>(got));
  }
  number.pop_back();
  return number;
}

// Whether the child has ended and is reaped: a signal arriving meanwhile asks again.
bool Reaped(pid_t pid, int options) {
  while (true) {
    const pid_t reaped = waitpid(pid, nullptr, options);
    if (reaped == pid) return true;
    if (reaped == 0) return false;
    if (errno != EINTR) return true;  // no such child: nothing left to wait for
  }
}

}  // namespace

VirtualDisplay::VirtualDisplay()
    : authority_(folder_.path / "Xauthority"), cookie_(RandomCookie()) {
  WriteAuthority(authority_, cookie_);
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the X server");
  const auto [readEnd, writeEnd] = ends;
  // The server writes its number to the write end, which it alone inherits.
  fcntl(writeEnd, F_SETFD, 0);
  const std::string fdText = std::to_string(writeEnd);
  const std::string authorityText = authority_.string();
  const std::string errors = (folder_.path / "xvfb.txt").string();
  std::vector<std::string> args{kServer,    "-displayfd",   fdText,       "-screen",
                                "0",        "1280x1024x24", "-nolisten",  "tcp",
                                "-noreset", "-auth",        authorityText};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int failed = posix_spawnp(&pid_, kServer, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  close(writeEnd);
  if (failed != 0) {
    close(readEnd);
    pid_ = 0;
    throw std::runtime_error(
        fmt::format("{} could not be started: {}", kServer, std::strerror(failed)));
  }
  const std::string number = ReadDisplayNumber(readEnd);
  close(readEnd);
  if (number.empty()) {
    Stop();
    throw std::runtime_error(fmt::format("{} did not start: {}", kServer, ReadFileBytes(errors)));
  }
  name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() { Stop(); }

void VirtualDisplay::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
  while (!Reaped(pid_, WNOHANG)) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      Reaped(pid_, 0);
      break;
    }
    std::this_thread::sleep_for(kStopPoll);
  }
  pid_ = 0;
}

}  // namespace qv::test
