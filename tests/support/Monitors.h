#pragma once
// Monitors made on a test's X server as a user makes them, with xrandr.
#include <string>
#include <vector>

struct MonitorSpec {
  std::string name;
  int x;
  int y;
  int width;
  int height;
  bool primary;
};

// Runs `xrandr -d DISPLAY ARGUMENTS...`; true when it succeeded.
bool RunXrandr(const std::string& display, const std::vector<std::string>& arguments);

// Adds a monitor (`--setmonitor`, `*NAME` when primary) showing `output`,
// "none" for none; Xvfb's one output is "screen", and its own monitor of the
// whole screen goes while another monitor shows that output.
bool AddMonitor(const std::string& display, const MonitorSpec& monitor, const std::string& output = "none");
bool RemoveMonitor(const std::string& display, const std::string& name);

// The monitors of a layout, the first on Xvfb's output, so that they alone
// are the screen's monitors.
bool SetMonitors(const std::string& display, const std::vector<MonitorSpec>& monitors);
