// This program and the others on Windows: where this one lies, and for the level tools
// CreateProcessW with a command line quoted as Windows programs split it, in a folder, the output
// into a file, a look at whether it has ended, and a program run in this one's place (Windows has
// no exec: this one waits and ends with its status).
#include <windows.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/software/software.h"
#include "platform/windows/windows_text.h"

namespace {

// Programs begun by start_program and not yet reported ended or stopped, keyed by process number.
// The handle kept here stays open until the entry is erased, and while it is open Windows gives
// that number to no other process.
std::map<long long, HANDLE>& started() {
  static std::map<long long, HANDLE> programs;
  return programs;
}

// One argument as CommandLineToArgvW and the C runtime read it back: quoted, with the
// backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument) {
  // An empty argument needs its quotes, or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring line = L"\"";
  for (std::size_t i = 0;; ++i) {
    std::size_t backslashes = 0;
    while (i < argument.size() && argument[i] == L'\\') {
      ++backslashes;
      ++i;
    }
    if (i == argument.size()) {
      line.append(backslashes * 2, L'\\');
      break;
    }
    // One backslash before a quote becomes three: two stand for itself, the third escapes the
    // quote. Before any other character backslashes are literal and stay as counted.
    if (argument[i] == L'"')
      line.append(backslashes * 2 + 1, L'\\');
    else
      line.append(backslashes, L'\\');
    line.push_back(argument[i]);
  }
  return line + L"\"";
}

// Gives a process handle that the caller must close, or nullptr when the program does not start.
HANDLE started_process(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                       HANDLE output) {
  std::wstring line = quoted(wide_name(program));
  for (const std::string& argument : arguments) line += L" " + quoted(wide_name(argument));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  // The flag replaces all three standard handles together, so input and errors are passed on as
  // this program's own.
  if (output != INVALID_HANDLE_VALUE) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION process = {};
  const std::wstring where = wide_name(folder);
  // CreateProcessW may write into the command line, hence the mutable buffer. TRUE lets the child
  // inherit the output handle; an empty folder means this program's current one.
  if (!CreateProcessW(wide_name(program).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      where.empty() ? nullptr : where.c_str(), &startup, &process))
    return nullptr;
  CloseHandle(process.hThread);
  return process.hProcess;
}

}  // namespace

std::string live_program_folder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0) return "";
    // A full buffer means the path was cut short, so the loop retries with twice the room: 260,
    // then 520.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::string file = utf8_name(path.c_str(), true);
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? "" : file.substr(0, slash);
}

std::string runnable_program(const std::string& path) {
  const std::string program = path + ".exe";
  const DWORD attributes = GetFileAttributesW(wide_name(program).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? program : "";
}

long long start_program(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& folder, const std::string& output) {
  HANDLE file = INVALID_HANDLE_VALUE;
  if (!output.empty()) {
    // The handle must be marked inheritable, or the child could not write through it.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    file = CreateFileW(wide_name(output).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  HANDLE process = started_process(program, arguments, folder, file);
  // The child holds its own copy by now, so this one is closed whether or not the start worked.
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (process == nullptr) return 0;
  const long long number = GetProcessId(process);
  started()[number] = process;
  return number;
}

// Looks without waiting. True comes once per program, since the entry is then dropped; an unknown
// number gives false and leaves status alone.
bool program_ended(long long program, int& status) {
  const auto found = started().find(program);
  if (found == started().end() || WaitForSingleObject(found->second, 0) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  status = GetExitCodeProcess(found->second, &code) ? int(code) : -1;
  CloseHandle(found->second);
  started().erase(found);
  return true;
}

void stop_program(long long program) {
  const auto found = started().find(program);
  if (found == started().end()) return;
  TerminateProcess(found->second, 1);
  // Termination is only requested above; the wait makes sure the process is gone before returning.
  WaitForSingleObject(found->second, INFINITE);
  CloseHandle(found->second);
  started().erase(found);
}

// Returns only if the program could not be started.
void hand_over_to_program(const std::string& program, const std::vector<std::string>& arguments) {
  HANDLE process = started_process(program, arguments, "", INVALID_HANDLE_VALUE);
  if (process == nullptr) return;
  WaitForSingleObject(process, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process, &code);
  std::exit(int(code));
}
