// brellum-cli started as a process, its standard output and error sent to files or
// its standard output into a pipe.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace brellum::testing {

// A started brellum-cli whose standard output and error go to files; an empty `out`
// sends standard output into a pipe instead, as `brellum-cli … | jq` does.
class CliProcess {
 public:
  CliProcess(const std::vector<std::string>& args, const std::filesystem::path& out, const std::filesystem::path& err) {
    std::vector<std::string> all{BRELLUM_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out.empty() && ::pipe2(pipe_, O_CLOEXEC) == 0)
      posix_spawn_file_actions_adddup2(&actions, pipe_[1], STDOUT_FILENO);
    else
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int started = posix_spawn(&pid_, BRELLUM_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) pid_ = -1;
    if (pipe_[1] >= 0) ::close(pipe_[1]);  // the pipe ends when the process does
  }
  ~CliProcess() {
    if (pipe_[0] >= 0) ::close(pipe_[0]);
  }
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;
  bool Started() const { return pid_ > 0; }
  void Signal(int number) const { ::kill(pid_, number); }
  // The wait status of the ended process.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return status;
  }
  // Everything that came through the pipe, once the process has closed it.
  std::string PipedOutput() {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    return text;
  }

 private:
  pid_t pid_ = -1;
  int pipe_[2] = {-1, -1};
};

}  // namespace brellum::testing
