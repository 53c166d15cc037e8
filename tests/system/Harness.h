// Drives the real Quintessador.exe from outside, the way a person would: starts it
// with a settings folder of its own, finds its windows, sends it messages and keys,
// and waits for the state a test expects (never for a fixed time).
#pragma once

#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Application.h"
#include "win/Handles.h"

namespace qs::test {

// "/a/b" of the build machine as the Windows path Wine maps it to ("Z:\a\b").
std::string WindowsPath(const std::string& unixPath);
std::string ProgramPath();
std::string HelperPath(const std::string& exeName);
// A fresh, empty folder under the build tree for one test; a '/' of the name (as
// in a parameterised test's) becomes '-'.
std::string FreshTestFolder(const std::string& name);
// The names of everything directly in a folder; empty when it does not exist.
std::set<std::string> FolderEntries(const std::string& folder);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
// A file of that many bytes that takes no room on the disk.
bool MakeSparseFile(const std::string& path, long long size);
// The size of a file, -1 when there is none.
long long FileSize(const std::string& path);
// Opens a file with no sharing at all, as a scanner or a backup tool may hold it:
// nobody else can open, rename or delete it until the handle goes.
win::KernelHandle HoldWithoutSharing(const std::string& path);

// Polls cond every 20 ms until it holds or the budget is spent.
bool WaitFor(const std::function<bool()>& cond, DWORD budgetMs = 10000);

std::string WindowText(HWND window);
std::string ClassName(HWND window);
// Top-level windows of a process, optionally of one class and with one title.
std::vector<HWND> ProcessWindows(DWORD pid, const char* className = nullptr, const char* title = nullptr,
                                 bool visibleOnly = false);
// The threads a process runs now, and their number.
std::vector<DWORD> ThreadsOf(DWORD pid);
size_t ThreadCount(DWORD pid);
// Processor time a thread has used so far, in milliseconds; -1 when unreadable.
// Wine reports it for a thread of any process (a process's own times it gives
// as 0 to others).
double ThreadCpuMs(HANDLE thread);
// The text of a message box's message (its static control 0xFFFF).
std::string MessageBoxText(HWND box);

// Every child window below parent, at any depth.
std::vector<HWND> Descendants(HWND parent);
// The file-name edit of an explorer-style file dialog, or nullptr.
HWND FileNameEdit(HWND dialog);
// Presses a dialog's button as a click does.
void PressButton(HWND dialog, int button);

// Redirects the per-user local application data folder of the test's desktop to a
// folder of the test's own while it lives.
class LocalAppDataOverride {
 public:
  explicit LocalAppDataOverride(const std::string& windowsFolder);
  ~LocalAppDataOverride();

 private:
  std::string previous_;
  bool hadPrevious_ = false;
};

// A process a test started; killed if still running, and its handles closed, when
// the object goes.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  DWORD Pid() const { return pi_.dwProcessId; }
  HANDLE Process() const { return pi_.hProcess; }
  bool IsRunning() const;
  // The exit code (modulo nothing: Windows' own), or false when it did not exit in time.
  bool WaitForExit(DWORD budgetMs, DWORD* exitCode = nullptr);
  void Kill();

 protected:
  bool Launch(std::string commandLine);
  PROCESS_INFORMATION pi_{};
};

// Returns once the thread of the window has handled everything sent to it before.
bool RoundTripTo(HWND window, DWORD budgetMs = 10000);

// Keeps the process's application object as a test found it: the parts registered
// while the scope lives are removed (and freed) when it ends, and the settings, the
// main window and the workspace manager are put back.
class ApplicationScope {
 public:
  ApplicationScope();
  ~ApplicationScope();
  ApplicationScope(const ApplicationScope&) = delete;
  ApplicationScope& operator=(const ApplicationScope&) = delete;

  // Registers the part with the application for the scope's lifetime.
  template <class Part>
  Part* Register(const std::string& name, Part* part) {
    Application::Instance().RegisterPart(name, part);
    return part;
  }

 private:
  std::vector<IApplicationPart*> parts_;
  Settings settings_;
  HWND mainWindow_;
  VirtualDesktopPart* virtualDesktops_;
};

// One run of Quintessador.exe.
class ProgramProcess : public ChildProcess {
 public:
  ~ProgramProcess();

  // Starts the program; with waitForMainWindow, returns once its hidden main window
  // has been initialised.
  bool Start(bool waitForMainWindow = true);
  HWND MainWindow() const { return mainWindow_; }

  // Returns once the GUI thread has handled everything queued before.
  bool RoundTrip(DWORD budgetMs = 10000) const;
  // Asks the program to quit through its tray menu command and waits for it.
  bool Quit(DWORD budgetMs = 20000);

  // A visible top-level window of the program of this class (and with this title,
  // if given).
  HWND FindVisibleWindow(const char* className, const char* title = nullptr) const;

 private:
  HWND mainWindow_ = nullptr;
};

// A visible dialog of the program other than its main window that satisfies which;
// the Wait form polls for one until the budget is spent.
HWND VisibleDialog(const ProgramProcess& program, const std::function<bool(HWND)>& which);
HWND WaitForDialog(const ProgramProcess& program, const std::function<bool(HWND)>& which, DWORD budgetMs = 20000);
// The program's save or open dialog, once it shows.
HWND WaitForFileDialog(const ProgramProcess& program);
// Chooses a tray menu command that opens a save or open dialog, types the path
// into it and presses its Save or Open button; false when no dialog came or the
// path could not be typed.
bool ChooseFile(const ProgramProcess& program, UINT command, const std::string& path);

// One run of a helper program of tests/helpers; killed when the object goes.
class HelperProcess : public ChildProcess {
 public:
  // Starts exeName (found by HelperPath) with each argument quoted.
  bool Start(const std::string& exeName, const std::vector<std::string>& args = {});
  // Waits until the helper shows at least count visible top-level windows (of a
  // class, if given) and returns them in Z order, topmost first; empty on timeout.
  std::vector<HWND> WaitForWindows(size_t count, const char* className = nullptr, DWORD budgetMs = 10000) const;
};

// A top-level window of the calling thread: captioned and sizable unless told
// otherwise, shown without activation, an ordinary application's window in all
// else (a bare Alt puts it into keyboard-menu mode), counting its keyboard-menu
// requests (KeyMenuRequests). Destroyed with the object.
class TestWindow {
 public:
  explicit TestWindow(const std::string& title, DWORD style = WS_OVERLAPPEDWINDOW, DWORD exStyle = 0,
                      HWND owner = nullptr, bool show = true);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND hwnd() const { return hwnd_; }
  operator HWND() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// The process-wide sequence number of a window's latest showing, as TestWindow and
// the SampleApp helper keep it (property "QsShowOrder"); 0 when never shown.
long ShowOrder(HWND window);
// How many keyboard-menu requests (SC_KEYMENU) a window of TestWindow or of the
// helper programs has had, as its property "QsKeyMenuRequests" counts them.
long KeyMenuRequests(HWND window);
// How many Alt releases a TestWindow or a SampleApp window has handled whole: once
// this moves past a release, what it did to the window has been done (a bare
// Alt's keyboard-menu request counted; a menu mode holds this count back).
long AltReleasesHandled(HWND window);

// Runs work on a thread of its own and waits for it, keeping this thread's windows
// answering; false when it did not finish within the budget (it is then left
// running).
bool RunWithin(DWORD budgetMs, const std::function<void()>& work);

// The HungApp helper: one captioned window whose GUI thread stops answering on
// request until released (or killed).
class HungApplication {
 public:
  bool Start(const std::string& title = "Hung application");
  HWND Window() const { return window_; }
  DWORD Pid() const { return process_.Pid(); }
  // Makes its GUI thread stop answering; returns once it has stopped.
  bool Hang(DWORD budgetMs = 10000);
  void Release();
  // Returns once its GUI thread has handled everything sent to it before.
  bool RoundTrip(DWORD budgetMs = 10000) const;
  void Kill() { process_.Kill(); }

 private:
  HelperProcess process_;
  HWND window_ = nullptr;
};

// The entries of a listing that are among these windows, in listing order.
std::vector<HWND> OnlyThese(const std::vector<HWND>& listing, const std::vector<HWND>& these);

bool Visible(HWND window);
bool ForegroundIs(HWND window);
// True when every window of the list exists and has that visibility.
bool AllHaveVisibility(const std::vector<HWND>& windows, bool visible);

// Puts the mouse cursor at a screen point and waits until the desktop reports it
// there (Wine sometimes drops a warp that closely follows another).
bool MoveCursorTo(int x, int y);

// Input through SendInput, which reaches hotkeys and hooks as real input does.
// A key combination is pressed only once the front window's thread has handled
// what it was sent: under Wine a window that has just come to the front reads the
// keyboard's state again from the X server when its thread takes the focus event,
// and there no key that SendInput pressed is down, so a key held at that moment is
// let go. A person never presses keys within that moment; a low-level keyboard
// hook on the desktop, which spreads a combination over several answers of its
// thread, would let the moment fall in the middle of one.
void LetFocusSettle();
// Whether the thread of the window is in a menu's loop (GUI_INMENUMODE).
bool InMenuMode(HWND window);
// One key's press or release as SendInput takes it (arrows and Win as extended keys).
INPUT KeyInput(WORD vk, bool up);
void PressKey(WORD vk);
void PressKeyWithModifiers(WORD vk, bool ctrl, bool alt, bool shift, bool win);
// Win and a key (a digit: a switch).
void WinKey(char key);
// Win+digit, and once more when nothing came of it: under Wine a key that the
// keyboard hooks held back lands nowhere when no window has the focus as they let
// it go (the windows of the workspace left are hidden, a window just opened, the
// foreground just changed by a switch). Switching to a workspace twice is switching
// to it once.
bool WinKeyUntil(char digit, const std::function<bool()>& done);
// The combination at once, without the settling: for benchmarks, which let the
// focus settle first and start their clock right before the keys.
void SendKeyCombination(WORD vk, bool ctrl, bool alt, bool shift, bool win);

// Named kernel objects.
bool MutexExists(const char* name);

// The primary monitor's work area.
RECT WorkArea();
// The size of a text in a font, measured on the screen.
SIZE TextExtent(HFONT font, const std::string& text);
// The same in a font of this face and logical height.
SIZE TextExtent(const char* face, int height, const std::string& text);

// True when the two colours differ by at most tolerance in every channel.
bool NearColour(COLORREF a, COLORREF b, int tolerance);

// A 32-bit top-down bitmap selected into a memory device context: something to
// draw into and read back pixel by pixel.
class Canvas {
 public:
  Canvas(int width, int height);
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const;  // canvas coordinates, as a colour reference
  // Every pixel, row by row from the top.
  std::vector<COLORREF> Pixels() const;
  // How many pixels lie within tolerance of the colour in every channel.
  int Count(COLORREF colour, int tolerance = 0) const;
  // The box around the pixels within tolerance of the colour; empty when there are none.
  RECT BoxOf(COLORREF colour, int tolerance) const;

 private:
  COLORREF Pixel(int x, int y) const;
  int width_, height_;
  win::MemoryDC dc_;
  DWORD* bits_ = nullptr;  // 0x00RRGGBB
  win::Bitmap bitmap_;
  win::SelectScope select_;
};

// The pixels of the screen as they are drawn now.
class ScreenShot {
 public:
  explicit ScreenShot(const RECT& area);
  COLORREF At(int x, int y) const;  // screen coordinates, as a colour reference
  std::vector<COLORREF> Pixels() const { return canvas_.Pixels(); }
  // How many pixels lie within tolerance of the colour in every channel.
  int Count(COLORREF colour, int tolerance = 0) const { return canvas_.Count(colour, tolerance); }
  // The box around those pixels in screen coordinates; empty when there are none.
  RECT BoxOf(COLORREF colour, int tolerance = 0) const;
  const RECT& Area() const { return area_; }

 private:
  RECT area_;
  Canvas canvas_;
};

// Whether the notification area shows the program's icon (its lit orange tile).
bool TrayShowsProgramIcon();
// The texts of the balloons the notification area shows now.
std::vector<std::string> ShownBalloons();

}  // namespace qs::test
