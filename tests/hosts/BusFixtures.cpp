/*
 * Runs a session bus and a service on it as child processes, and splits the service's log into
 * fields for tests. The bus comes first, because the address it prints goes into the service's
 * environment. Both starts then wait for a sign of life, a printed line from the bus and a first
 * log line from the service.
 */
#include "tests/hosts/BusFixtures.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "tests/hosts/HostFixtures.h"
#include "tests/support/WaitUntil.h"

// True means only that the fork worked: a command that cannot be run shows up later, as a child
// that exits with status 127.
bool Child::Start(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                  int outputFd) {
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    const int nullFile = open("/dev/null", O_RDWR);
    dup2(nullFile, STDIN_FILENO);
    dup2(outputFd >= 0 ? outputFd : nullFile, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return true;
}

void Child::Stop() {
  // Makes a second call harmless, and keeps kill from getting -1, which would signal every process
  // it may.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // A stopped process acts on SIGTERM only once continued; without this waitpid would block.
  kill(pid_, SIGCONT);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

bool StartSessionBus(Child& daemon, std::string* address) {
  int ends[2];
  if (pipe(ends) != 0) return false;
  const bool started =
      daemon.Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"}, {}, ends[1]);
  close(ends[1]);
  std::string text;
  const bool answered = started && WaitUntil(kBusTimeoutMs, [&] {
                          pollfd source = {ends[0], POLLIN, 0};
                          char buffer[256];
                          // The zero timeout keeps read from blocking past the deadline; the
                          // address may arrive in pieces, so they are gathered up to the newline.
                          if (poll(&source, 1, 0) > 0) {
                            const ssize_t got = read(ends[0], buffer, sizeof buffer);
                            if (got > 0) text.append(buffer, static_cast<size_t>(got));
                          }
                          return text.find('\n') != std::string::npos;
                        });
  close(ends[0]);
  if (!answered) return false;
  *address = text.substr(0, text.find('\n'));
  return true;
}

bool StartIdleService(Child& service, const std::string& program, const std::string& address,
                      const std::string& log, const char* mode) {
  std::vector<std::string> command = {program, log};
  if (mode) command.push_back(mode);
  return service.Start(command, {"DBUS_SESSION_BUS_ADDRESS=" + address}) &&
         WaitUntil(kBusTimeoutMs, [&] { return !FileLines(log).empty(); });
}

Entries ReadLog(const std::string& path) {
  Entries entries;
  for (const std::string& line : FileLines(path)) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) fields.push_back(field);
    // Dropping blank lines gives every entry a first field, which Count reads unchecked.
    if (!fields.empty() && fields[0] != "ready") entries.push_back(fields);
  }
  return entries;
}

std::string Describe(const Entries& entries) {
  std::string text = "the service's log:\n";
  for (const auto& fields : entries) {
    for (const std::string& field : fields) text += field + " ";
    text += "\n";
  }
  return text;
}

size_t Count(const Entries& entries, const std::string& kind) {
  size_t count = 0;
  for (const auto& fields : entries) count += fields[0] == kind;
  return count;
}
