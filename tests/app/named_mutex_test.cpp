// The running-instance marker, with real processes: each instance is a
// child of the test that takes the marker, says so, and ends when told to
// (normally, so that it tidies up as the program does at exit) or is killed.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/named_mutex.h"

namespace {

namespace fs = std::filesystem;

constexpr char kName[] = "KESTRIL_Runeweave";

// A child process that holds the marker until it ends.
class Instance {
 public:
  Instance() {
    int ready[2];
    int go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      runeweave::CreateNamedMutex(kName);
      char byte = 'r';
      if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
      // Any byte, or the test's end, ends it the normal way.
      [[maybe_unused]] const ssize_t got = ::read(go[0], &byte, 1);
      std::exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    go_ = go[1];
    char byte = 0;
    started_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
  }
  ~Instance() {
    if (pid_ > 0 && !ended_) Kill();
    if (go_ >= 0) ::close(go_);
  }

  bool started() const { return started_; }

  // Ends it normally; its exit status.
  int End() {
    char byte = 'e';
    if (::write(go_, &byte, 1) != 1) return -1;
    return Wait();
  }
  void Kill() {
    ::kill(pid_, SIGKILL);
    Wait();
  }

 private:
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid_ = -1;
  int go_ = -1;
  bool started_ = false;
  bool ended_ = false;
};

// The names in `folder`, or only those that contain `part`.
std::vector<std::string> Entries(const fs::path& folder, const std::string& part = {}) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.find(part) != std::string::npos) names.push_back(std::move(name));
  }
  return names;
}

// Whether some process holds a lock on the file at `path`.
bool Locked(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return locked;
}

class NamedMutexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/runeweave-runtime-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);  // 0700, as a runtime folder is
    runtime_ = pattern;
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) saved_ = old;
    ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
    fs::permissions(runtime_, fs::perms::owner_all);
    fs::remove_all(runtime_);
  }

  fs::path marker() const { return runtime_ / (std::string(kName) + ".lock"); }

  fs::path runtime_;
  std::optional<std::string> saved_;
};

TEST_F(NamedMutexTest, HeldWhileAnyInstanceRunsAndGoneAfterTheLast) {
  // Other programs come and go in shared memory; only names like the
  // marker's count.
  const std::vector<std::string> shared_memory = Entries("/dev/shm", kName);
  Instance first;
  Instance second;  // a second instance starts all the same
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(second.started());
  EXPECT_EQ(Entries(runtime_), std::vector<std::string>{marker().filename().string()});
  EXPECT_TRUE(Locked(marker()));
  EXPECT_EQ(fs::status(marker()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  EXPECT_EQ(first.End(), 0);
  EXPECT_TRUE(fs::exists(marker()));  // the second still runs
  EXPECT_TRUE(Locked(marker()));

  EXPECT_EQ(second.End(), 0);
  EXPECT_TRUE(Entries(runtime_).empty());
  // Nor a named semaphore, which would stay in shared memory.
  EXPECT_EQ(Entries("/dev/shm", kName), shared_memory);
}

TEST_F(NamedMutexTest, KilledInstanceLosesItsHoldAndTheNextEndTidiesUp) {
  Instance killed;
  ASSERT_TRUE(killed.started());
  killed.Kill();
  // The kernel dropped the lock; only the empty file is left.
  EXPECT_TRUE(fs::exists(marker()));
  EXPECT_FALSE(Locked(marker()));

  Instance next;
  ASSERT_TRUE(next.started());
  EXPECT_TRUE(Locked(marker()));
  EXPECT_EQ(next.End(), 0);
  EXPECT_TRUE(Entries(runtime_).empty());
}

TEST_F(NamedMutexTest, NoMarkerWithoutTheUsersOwnRuntimeFolder) {
  struct Case {
    const char* what;
    std::string value;  // XDG_RUNTIME_DIR; "-" leaves it unset
    bool open_to_others;
  };
  const fs::path relative = fs::path(runtime_).filename();
  const std::vector<Case> cases = {
      {"unset", "-", false},
      {"empty", "", false},
      {"relative", relative.string(), false},
      {"a folder others may write into", runtime_.string(), true},
      {"a file", (runtime_ / "file").string(), false},
  };
  // The relative name would lead to the runtime folder from /tmp.
  const fs::path cwd = fs::current_path();
  fs::current_path(runtime_.parent_path());
  const int file = ::creat((runtime_ / "file").c_str(), 0600);
  ASSERT_GE(file, 0);
  ::close(file);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.value == "-") {
      ::unsetenv("XDG_RUNTIME_DIR");
    } else {
      ::setenv("XDG_RUNTIME_DIR", c.value.c_str(), 1);
    }
    fs::permissions(runtime_, c.open_to_others ? fs::perms::all : fs::perms::owner_all);
    Instance instance;
    ASSERT_TRUE(instance.started());
    EXPECT_EQ(Entries(runtime_), std::vector<std::string>{"file"});
    EXPECT_EQ(instance.End(), 0);
  }
  fs::current_path(cwd);
}

}  // namespace
