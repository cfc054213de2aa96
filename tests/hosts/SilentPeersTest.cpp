// A session bus, an idle service or an X server that stops answering never
// keeps the program from ending. Each case, ended by Escape (where there is
// a window to press it in) or by an end signal, ends within its bound (a
// limit for a loaded two-core machine, not a timing) and leaves nothing
// behind: no process started on its behalf, no inhibition held by the
// service, no screen saver suspended.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <X11/keysym.h>
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/hosts/BusFixtures.h"
#include "tests/hosts/HostFixtures.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

// An X "server" that takes connections and then says nothing, or only the
// first 8 bytes of a successful setup reply (whose length asks for more), on
// 127.0.0.1 at port 6000 + its display number.
class MuteXServer {
 public:
  explicit MuteXServer(bool halfSetup) : halfSetup_(halfSetup) {}

  ~MuteXServer() {
    if (stop_[1] >= 0) {
      const char byte = 1;
      ssize_t written = write(stop_[1], &byte, 1);
      (void)written;
    }
    if (thread_.joinable()) thread_.join();
    for (int descriptor : {listener_, stop_[0], stop_[1]}) {
      if (descriptor >= 0) close(descriptor);
    }
  }

  // Listens on the first display of 150-199 whose port is free.
  bool Start() {
    if (pipe(stop_) != 0) return false;
    for (int number = 150; number < 200 && listener_ < 0; ++number) {
      const int listener = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address = {};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<uint16_t>(6000 + number));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          listen(listener, 4) == 0) {
        listener_ = listener;
        display_ = "127.0.0.1:" + std::to_string(number);
      } else {
        close(listener);
      }
    }
    if (listener_ < 0) return false;
    thread_ = std::thread([this] { Serve(); });
    return true;
  }

  const std::string& display() const { return display_; }
  // A client's setup request (12 bytes at least) has come in.
  bool Asked() const { return asked_; }

 private:
  void Serve() {
    std::vector<int> clients;
    size_t received = 0;
    for (;;) {
      std::vector<pollfd> sources = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      for (int client : clients) sources.push_back({client, POLLIN, 0});
      if (poll(sources.data(), sources.size(), -1) < 0) continue;
      if (sources[0].revents) break;
      if (sources[1].revents) {
        const int client = accept(listener_, nullptr, nullptr);
        if (client >= 0) clients.push_back(client);
        // Success, protocol 11.0, and 100 words of the reply still to come.
        const unsigned char header[8] = {1, 0, 11, 0, 0, 0, 100, 0};
        if (client >= 0 && halfSetup_) {
          ssize_t written = write(client, header, sizeof header);
          (void)written;
        }
      }
      for (size_t i = 2; i < sources.size(); ++i) {
        char buffer[256];
        if (!(sources[i].revents & POLLIN)) continue;
        const ssize_t got = read(sources[i].fd, buffer, sizeof buffer);
        if (got > 0) received += static_cast<size_t>(got);
      }
      if (received >= 12) asked_ = true;
    }
    for (int client : clients) close(client);
  }

  bool halfSetup_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  std::string display_;
  std::thread thread_;
  std::atomic<bool> asked_{false};
};

enum class Peer {
  kStoppedBus,         // a dbus-daemon stopped before the program starts
  kBusStoppedMidRun,   // stopped once the service holds the inhibition
  kSilentService,      // Inhibit taken and never answered
  kLateService,        // Inhibit answered after 5 s, while the program runs
  kSilentOnUnInhibit,  // Inhibit answered, UnInhibit never
  kSpawningAddress,    // bus addresses that would start a process
  kSilentXServer,      // accepts and sends nothing
  kHalfSetupXServer,   // accepts and sends part of its setup reply
  kStoppedXServer,     // Xvfb stopped mid-run
};

struct PeerCase {
  const char* name;
  Peer peer;
  // A window of the program's exists, to press Escape in.
  bool window;
  // The end's limit, from the end sent to the process reaped.
  int boundMs;
};

struct EndWay {
  const char* name;
  int signal;  // 0: Escape
};

struct Row {
  PeerCase peer;
  EndWay end;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.peer.name << row.end.name; }

// Generous limits: ends that wait on nothing, and the orderly end's own
// bound (kOrderlyEndSeconds, 3 s) where the X server is stopped.
constexpr int kEndBoundMs = 10000;
constexpr int kStoppedServerBoundMs = 3000 + kEndBoundMs;

std::vector<Row> Rows() {
  const PeerCase peers[] = {
      {"StoppedBus", Peer::kStoppedBus, true, kEndBoundMs},
      {"BusStoppedMidRun", Peer::kBusStoppedMidRun, true, kEndBoundMs},
      {"SilentService", Peer::kSilentService, true, kEndBoundMs},
      {"LateService", Peer::kLateService, true, kEndBoundMs},
      {"ServiceSilentOnUnInhibit", Peer::kSilentOnUnInhibit, true, kEndBoundMs},
      {"SpawningBusAddress", Peer::kSpawningAddress, true, kEndBoundMs},
      {"SilentXServer", Peer::kSilentXServer, false, kEndBoundMs},
      {"HalfSetupXServer", Peer::kHalfSetupXServer, false, kEndBoundMs},
      {"StoppedXServer", Peer::kStoppedXServer, false, kStoppedServerBoundMs},
  };
  const EndWay ends[] = {{"Escape", 0}, {"Sigterm", SIGTERM}, {"Sigint", SIGINT}, {"Sighup", SIGHUP}};
  std::vector<Row> rows;
  for (const PeerCase& peer : peers) {
    for (const EndWay& end : ends) {
      // Escape needs a window and a server that passes the key on.
      if (end.signal == 0 && !peer.window) continue;
      rows.push_back({peer, end});
    }
  }
  return rows;
}

// The test's children, orphans of the program's among them: the test is
// their subreaper.
std::set<pid_t> ChildrenOfTest() {
  std::set<pid_t> children;
  DIR* processes = opendir("/proc");
  if (!processes) return children;
  while (dirent* entry = readdir(processes)) {
    const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
    if (pid <= 0) continue;
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* stat = std::fopen(path.c_str(), "r");
    if (!stat) continue;
    long parent = 0;
    if (std::fscanf(stat, "%*d (%*[^)]) %*c %ld", &parent) == 1 && parent == getpid()) children.insert(pid);
    std::fclose(stat);
  }
  closedir(processes);
  return children;
}

// No inhibition outlives the program: each Inhibit the service took is
// given back by UnInhibit with its cookie, or dropped when the name left.
bool NoneHeld(const Entries& entries) {
  std::vector<std::pair<std::string, std::string>> held;
  for (const auto& fields : entries) {
    if (fields[0] == "inhibit" && fields.size() == 5) held.push_back({fields[1], fields[4]});
    for (auto each = held.begin(); each != held.end(); ++each) {
      const bool given = fields[0] == "uninhibit" && fields.size() == 3 && fields[1] == each->first &&
                         fields[2] == each->second;
      const bool gone = fields[0] == "gone" && fields.size() == 2 && fields[1] == each->first;
      if (given || gone) {
        held.erase(each);
        break;
      }
    }
  }
  return held.empty();
}

class SilentPeer : public testing::TestWithParam<Row> {
 protected:
  void SetUp() override { prctl(PR_SET_CHILD_SUBREAPER, 1); }

  void TearDown() override {
    // A stopped server or bus goes on, so that it can be ended.
    if (program_.serverPid() > 0) kill(program_.serverPid(), SIGCONT);
    if (bus_.pid() > 0) kill(bus_.pid(), SIGCONT);
  }

  void StartBusAndService(const char* mode) {
    ASSERT_TRUE(StartSessionBus(bus_, &address_)) << "dbus-daemon --session did not start";
    log_ = program_.workingDirectory() + "/idle-service.log";
    ASSERT_TRUE(StartIdleService(service_, ZINTARA_IDLE_SERVICE, address_, log_, mode))
        << "the service did not take its name";
  }

  // Sets up the case's peers and starts the program against them, up to
  // the moment the end is sent.
  void StartCase(Peer peer) {
    ProgramUnderTest::Options options;
    options.width = 640;
    options.height = 480;
    const bool mute = peer == Peer::kSilentXServer || peer == Peer::kHalfSetupXServer;
    if (mute) {
      muteServer_ = std::make_unique<MuteXServer>(peer == Peer::kHalfSetupXServer);
      ASSERT_TRUE(muteServer_->Start()) << "no free port for the mute X server";
      options.withServer = false;
      options.display = muteServer_->display();
    }
    ASSERT_TRUE(program_.StartServer(options));
    // Without a bus of the case's own, an address where none listens.
    address_ = "unix:path=" + program_.workingDirectory() + "/no-bus";
    switch (peer) {
      case Peer::kStoppedBus:
        ASSERT_TRUE(StartSessionBus(bus_, &address_)) << "dbus-daemon --session did not start";
        kill(bus_.pid(), SIGSTOP);
        break;
      case Peer::kBusStoppedMidRun:
        ASSERT_NO_FATAL_FAILURE(StartBusAndService(nullptr));
        break;
      case Peer::kSilentService:
        ASSERT_NO_FATAL_FAILURE(StartBusAndService("silent"));
        break;
      case Peer::kLateService:
        ASSERT_NO_FATAL_FAILURE(StartBusAndService("late"));
        break;
      case Peer::kSilentOnUnInhibit:
        ASSERT_NO_FATAL_FAILURE(StartBusAndService("silent-uninhibit"));
        break;
      case Peer::kSpawningAddress:
        address_ = "autolaunch:;unixexec:path=/bin/sleep,argv0=sleep,argv1=600";
        break;
      default:
        break;
    }
    childrenBefore_ = ChildrenOfTest();
    ASSERT_TRUE(program_.StartProgram({}, {"DBUS_SESSION_BUS_ADDRESS=" + address_}));
    if (mute) {
      ASSERT_TRUE(WaitUntil(kProgramReactionTimeoutMs, [&] { return muteServer_->Asked(); }))
          << "the program never asked the mute server";
      return;
    }
    ASSERT_NE(program_.WaitForWindow(kProgramWindowTimeoutMs), None);
    const auto logHas = [&](const char* kind) {
      return WaitUntil(kProgramReactionTimeoutMs, [&] { return Count(ReadLog(log_), kind) >= 1; });
    };
    if (peer == Peer::kBusStoppedMidRun) {
      ASSERT_TRUE(logHas("inhibit")) << Describe(ReadLog(log_));
      kill(bus_.pid(), SIGSTOP);
    }
    if (peer == Peer::kSilentService || peer == Peer::kSilentOnUnInhibit) {
      ASSERT_TRUE(logHas("inhibit")) << Describe(ReadLog(log_));
    }
    // The answer is out while the program runs on.
    if (peer == Peer::kLateService) {
      ASSERT_TRUE(logHas("answered")) << Describe(ReadLog(log_));
    }
    if (peer == Peer::kStoppedXServer) kill(program_.serverPid(), SIGSTOP);
  }

  ProgramUnderTest program_;
  std::unique_ptr<MuteXServer> muteServer_;
  Child bus_;
  Child service_;
  std::string address_;
  std::string log_;
  std::set<pid_t> childrenBefore_;
};

TEST_P(SilentPeer, EndsWithinItsBoundLeavingNothingBehind) {
  const Row& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartCase(row.peer.peer));

  if (row.end.signal == 0) {
    program_.PressKey(XK_Escape);
  } else {
    kill(program_.pid(), row.end.signal);
  }
  ASSERT_TRUE(program_.WaitForExit(row.peer.boundMs))
      << "still running " << row.peer.boundMs << " ms after the end was sent";
  if (row.end.signal == 0) {
    EXPECT_TRUE(program_.exitedNormally()) << "killed by signal " << -program_.exitCode();
    EXPECT_EQ(program_.exitCode(), 0);
  } else {
    EXPECT_FALSE(program_.exitedNormally()) << "status " << program_.exitCode();
    EXPECT_EQ(program_.exitCode(), -row.end.signal) << "not ended by its signal";
  }
  EXPECT_EQ(program_.StandardError(), "");

  std::set<pid_t> left = ChildrenOfTest();
  for (pid_t known : childrenBefore_) left.erase(known);
  EXPECT_TRUE(left.empty()) << left.size() << " process(es) started on the program's behalf outlived it";

  if (program_.serverPid() > 0) {
    kill(program_.serverPid(), SIGCONT);
    EXPECT_TRUE(ScreenSaverComesOn(program_.display())) << "the screen saver is still suspended";
  }
  if (!log_.empty()) {
    kill(bus_.pid(), SIGCONT);
    EXPECT_TRUE(WaitUntil(kBusTimeoutMs, [&] { return NoneHeld(ReadLog(log_)); }))
        << "an inhibition outlived the program\n"
        << Describe(ReadLog(log_));
  }
}

INSTANTIATE_TEST_SUITE_P(Peers, SilentPeer, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& info) {
                           return std::string(info.param.peer.name) + info.param.end.name;
                         });

}  // namespace
