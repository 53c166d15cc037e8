// An impatient user on a busy desktop: 200 windows in four applications, a storm of
// switches, moves with the chooser, maximize and minimize, windows opened and
// closed meanwhile, one application that stops answering now and then, and the
// program killed at random moments. At every kill each hidden window is in the
// state file; after every restart each window is visible again, and the ordinary
// Quit at the end shows every window too.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../helpers/SampleCommands.h"
#include "Harness.h"
#include "workspaces/HangMonitor.h"
#include "workspaces/HiddenWindowsFile.h"

namespace qs::test {
namespace {

const int kApplications = 4;
const int kWindowsEach = 50;
const int kKills = 4;
// Far more than a hung application and a restart take.
const DWORD kRestoreBudgetMs = 20000;

struct Found {
  std::set<DWORD> pids;
  std::vector<HWND> windows;
};

BOOL CALLBACK NoteSampleWindow(HWND window, LPARAM param) {
  Found& found = *reinterpret_cast<Found*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  // Shown at least once: a window just made is not yet anybody's to hide.
  if (found.pids.count(pid) && ClassName(window) == "QsSampleWindow" && ShowOrder(window) != 0) {
    found.windows.push_back(window);
  }
  return TRUE;
}

class WorkspaceStorm : public testing::Test {
 protected:
  void SetUp() override {
    appData_ = FreshTestFolder("WorkspaceStorm");
    redirect_ = std::make_unique<LocalAppDataOverride>(appData_);
    for (int i = 0; i < kApplications; ++i) {
      apps_.push_back(std::make_unique<HelperProcess>());
      ASSERT_TRUE(apps_.back()->Start("SampleApp.exe", {"--count", std::to_string(kWindowsEach), "--prefix",
                                                        "App" + std::to_string(i + 1)}));
    }
    for (auto& app : apps_) ASSERT_EQ(app->WaitForWindows(kWindowsEach, nullptr, 30000).size(), size_t(kWindowsEach));
    const unsigned seed = GetTickCount();
    random_.seed(seed);
    RecordProperty("seed", std::to_string(seed));
    std::printf("storm seed %u\n", seed);
  }

  std::string StateFile() const { return appData_ + "\\Quintessador\\hidden-windows.txt"; }

  // Every window of the applications (all four by default) that has been shown,
  // hidden ones included.
  std::vector<HWND> Windows(int onlyApp = -1) const {
    Found found;
    for (int i = 0; i < kApplications; ++i) {
      if (onlyApp < 0 || onlyApp == i) found.pids.insert(apps_[i]->Pid());
    }
    EnumWindows(&NoteSampleWindow, reinterpret_cast<LPARAM>(&found));
    return found.windows;
  }
  std::vector<HWND> Hidden() const {
    std::vector<HWND> hidden;
    for (HWND w : Windows()) {
      if (!IsWindowVisible(w)) hidden.push_back(w);
    }
    return hidden;
  }
  static std::string Titles(const std::vector<HWND>& windows) {
    std::ostringstream out;
    for (size_t i = 0; i < windows.size() && i < 8; ++i) out << " \"" << WindowText(windows[i]) << "\"";
    if (windows.size() > 8) out << " and " << windows.size() - 8 << " more";
    return out.str();
  }

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  void Command(int app, qs_helpers::SampleCommand command, LPARAM lParam = 0) {
    // Any window of the application takes it; the one used last while it lives.
    HWND& window = commandWindows_[app];
    if (!IsWindow(window)) {
      const std::vector<HWND> windows = Windows(app);
      window = windows.empty() ? nullptr : windows[0];
    }
    if (window) PostMessageA(window, qs_helpers::kSampleCommandMessage, command, lParam);
  }

  // One press of the storm, at the pace of someone drumming on the keys.
  void OnePress() {
    const int roll = Below(100);
    if (roll < 40) {
      SendKeyCombination(static_cast<WORD>('1' + Below(4)), false, false, false, true);
    } else if (roll < 60) {
      SendKeyCombination(Below(2) ? VK_LEFT : VK_RIGHT, true, true, false, false);
    } else if (roll < 72) {
      // The chooser, and a digit for where the window goes.
      SendKeyCombination('A', false, false, false, true);
      Sleep(static_cast<DWORD>(Below(30)));
      SendKeyCombination(static_cast<WORD>('1' + Below(4)), false, false, false, false);
    } else if (roll < 82) {
      SendKeyCombination(Below(2) ? VK_UP : VK_DOWN, false, false, false, true);
    } else if (roll < 90) {
      Command(Below(kApplications), qs_helpers::kSampleOpen);
    } else if (roll < 98) {
      Command(Below(kApplications), qs_helpers::kSampleClose);
    } else {
      // Now and then the second application stops answering for a while.
      Command(1, qs_helpers::kSampleHang, 1500);
    }
    Sleep(static_cast<DWORD>(4 + Below(12)));
  }

  std::string appData_;
  std::unique_ptr<LocalAppDataOverride> redirect_;
  std::vector<std::unique_ptr<HelperProcess>> apps_;
  std::mt19937 random_;
  HWND commandWindows_[kApplications] = {};
};

TEST_F(WorkspaceStorm, KillsAtRandomMomentsLoseNoWindowAndTheLastQuitShowsThemAll) {
  auto program = std::make_unique<ProgramProcess>();
  ASSERT_TRUE(program->Start());
  int presses = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    const int count = 60 + Below(190);
    for (int i = 0; i < count; ++i) OnePress();
    presses += count;
    if (kill % 2 == 1) {
      // Every other kill comes while an application does not answer, just after
      // switches that asked its windows to change.
      Command(1, qs_helpers::kSampleHang, 2500);
      Sleep(100);
      for (WORD digit : {'2', '1', '3', '1'}) {
        SendKeyCombination(digit, false, false, false, true);
        Sleep(40);
      }
      presses += 4;
      // Killed once the requests to it are under way (a monitor watches one).
      WaitFor([&] {
        for (HWND w : Windows(1)) {
          if (MutexExists(HangMonitorMutexName(w).c_str())) return true;
        }
        return false;
      }, 2000);
    }
    program->Kill();

    // Whatever is hidden now was in the file before it disappeared. A request of
    // the killed run may still come about later; the restart takes care of those.
    std::set<HWND> listed;
    for (const HiddenWindow& entry : ParseHiddenWindows(ReadFile(StateFile()))) listed.insert(entry.window);
    std::vector<HWND> missing;
    for (HWND w : Hidden()) {
      if (!listed.count(w)) missing.push_back(w);
    }
    // A window on its way out (closed meanwhile) is hidden for a moment too.
    for (int app = 0; app < kApplications; ++app) {
      for (HWND w : Windows(app)) {
        if (RoundTripTo(w, 5000)) break;
      }
    }
    missing.erase(std::remove_if(missing.begin(), missing.end(), [](HWND w) { return !IsWindow(w); }),
                  missing.end());
    EXPECT_TRUE(missing.empty()) << missing.size() << " hidden windows not in the state file:" << Titles(missing);

    for (const std::string& b : ShownBalloons()) std::printf("BALLOON at kill [%s]\n", b.c_str());
    program = std::make_unique<ProgramProcess>();
    ASSERT_TRUE(program->Start());
    std::vector<HWND> hidden;
    EXPECT_TRUE(WaitFor([&] { return (hidden = Hidden()).empty(); }, kRestoreBudgetMs))
        << hidden.size() << " windows still hidden after the restart:" << Titles(hidden);
  }

  // A storm after the last restart, then an ordinary Quit.
  for (int i = 0; i < 150; ++i) OnePress();
  presses += 150;
  EXPECT_TRUE(program->Quit(30000));
  std::vector<HWND> hidden;
  EXPECT_TRUE(WaitFor([&] { return (hidden = Hidden()).empty(); }, kRestoreBudgetMs))
      << hidden.size() << " windows still hidden after Quit:" << Titles(hidden);
  std::printf("%d presses, %zu windows at the end\n", presses, Windows().size());
  for (const std::string& b : ShownBalloons()) std::printf("BALLOON [%s]\n", b.c_str());
}

}  // namespace
}  // namespace qs::test
