// Child processes for tests: run a program with a changed environment, wait for it or stop it.
#pragma once

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// The environment of this process with `set` ("NAME=value") added and `unset` names removed.
inline std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& set,
                                                   const std::vector<std::string>& unset) {
  std::vector<std::string> result;
  // Entries whose name appears in `set` are dropped here as well as those in `unset`, so no name
  // ends up twice. With HOME=/a inherited and "HOME=/b" in `set`, only HOME=/b is in the result.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool drop = false;
    for (const std::string& removed : unset) drop = drop || removed == name;
    for (const std::string& added : set) drop = drop || added.substr(0, added.find('=')) == name;
    if (!drop) result.push_back(text);
  }
  result.insert(result.end(), set.begin(), set.end());
  return result;
}

// A program started in the background, its standard output and error going to files.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::filesystem::path& outputFolder) {
    outFile_ = outputFolder / "stdout.txt";
    errFile_ = outputFolder / "stderr.txt";
    // When fork fails, pid_ stays at -1: Started() is false and the destructor has nothing to
    // stop.
    pid_ = fork();
    if (pid_ == 0) {
      const int out = open(outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int in = open("/dev/null", O_RDONLY);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      std::vector<char*> argv, envp;
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
      // exec reads both arrays up to a null pointer. The strings they point to belong to the
      // caller's vectors, which stay alive in the child's copy of memory.
      argv.push_back(nullptr);
      envp.push_back(nullptr);
      execvpe(argv[0], argv.data(), envp.data());
      // Reached only when exec fails. _exit skips destructors and exit handlers, which belong to
      // the parent test and must not run a second time in the child.
      _exit(127);
    }
  }
  ~ChildProcess() {
    // A known status means the process was already waited for, so its number may belong to another
    // process by now and must not be signalled.
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      int ignored = 0;
      waitpid(pid_, &ignored, 0);
    }
  }
  // A copy would kill and wait for the same process a second time.
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  void Signal(int signal) const {
    if (pid_ > 0 && !status_) kill(pid_, signal);
  }
  // The exit code once the process ended within `seconds` (-1 for a death by signal).
  std::optional<int> Wait(double seconds) {
    if (status_) return status_;
    const long polls = static_cast<long>(seconds * 100.0);  // one every 10 ms
    for (long poll = 0; poll <= polls; ++poll) {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status_;
      }
      usleep(10000);
    }
    return std::nullopt;
  }
  std::string Output() const { return Read(outFile_); }
  std::string Errors() const { return Read(errFile_); }

 private:
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path outFile_;
  std::filesystem::path errFile_;
};

}  // namespace test_support
