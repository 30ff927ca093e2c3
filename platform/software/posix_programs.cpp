// This program and the others on a POSIX system: where this one lies (the kernel's link to the
// running file), and for the level tools a fork and exec into a folder with the output
// redirected, a look at whether the program has ended, and exec in place.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/software/software.h"

namespace {

std::vector<char*> argument_list(std::vector<std::string>& owned) {
  std::vector<char*> list;
  for (std::string& argument : owned) list.push_back(argument.data());
  list.push_back(nullptr);
  return list;
}

}  // namespace

std::string live_program_folder() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string file(path, std::size_t(length));
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : file.substr(0, slash);
}

std::string runnable_program(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0 ? path : "";
}

long long start_program(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& folder, const std::string& output) {
  std::vector<std::string> owned = arguments;
  owned.insert(owned.begin(), program);
  std::vector<char*> argv = argument_list(owned);
  const pid_t pid = fork();
  if (pid != 0) return pid < 0 ? 0 : pid;
  if (chdir(folder.c_str()) != 0) _exit(127);
  if (!output.empty()) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) dup2(fd, 1);
  }
  execv(program.c_str(), argv.data());
  _exit(127);
}

bool program_ended(long long program, int& status) {
  int raw = 0;
  if (program <= 0 || waitpid(pid_t(program), &raw, WNOHANG) != pid_t(program)) return false;
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return true;
}

void stop_program(long long program) {
  if (program <= 0) return;
  kill(pid_t(program), SIGTERM);
  waitpid(pid_t(program), nullptr, 0);
}

void hand_over_to_program(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> owned = arguments;
  owned.insert(owned.begin(), program);
  std::vector<char*> argv = argument_list(owned);
  execv(program.c_str(), argv.data());
}
