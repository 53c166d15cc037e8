/*
 * Drives the built program and small helper applications from a test process and observes them
 * from outside, through window enumeration, messages, injected keys, named events, the registry
 * and screen pixels. Most waits go through WaitFor, which polls a condition while handling the
 * calling thread's messages, so that a test's own windows keep answering. ChildProcess holds the
 * handles of what was launched and ends it on destruction; the program itself is asked to quit
 * first. Key presses let the focus settle before they are injected, because input goes to
 * whichever window is in front. The scope objects undo their changes in their destructors.
 */
#include "Harness.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "../helpers/HelperWindows.h"
#include "app/IApplicationPart.h"
#include "app/MainDlg.h"
#include "resource.h"
#include "win/Dib.h"

namespace qs::test {

// Maps an absolute Unix path onto drive Z:, where Wine by convention shows the Unix root: "/tmp/a"
// becomes "Z:\tmp\a".
std::string WindowsPath(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string ProgramPath() { return WindowsPath(QS_BUILD_DIR "/Quintessador.exe"); }

std::string HelperPath(const std::string& exeName) { return WindowsPath(QS_HELPER_DIR "/" + exeName); }

// Gives bare names without the folder. A missing folder and an empty one both give an empty set.
std::set<std::string> FolderEntries(const std::string& folder) {
  std::set<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = data.cFileName;
    if (name != "." && name != "..") names.insert(name);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return names;
}

namespace {

// Works depth first, because RemoveDirectoryA refuses a folder that still has entries. Failures
// are not reported: a file that cannot be deleted stays, and so do the folders above it.
void RemoveTree(const std::string& path) {
  for (const std::string& name : FolderEntries(path)) {
    const std::string child = path + "\\" + name;
    if (DirectoryExists(child)) {
      RemoveTree(child);
    } else {
      // DeleteFileA refuses read-only files, so the attribute has to go first.
      SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(child.c_str());
    }
  }
  RemoveDirectoryA(path.c_str());
}

}  // namespace

// Empties what an earlier run left under the same name. Slashes would mean nested folders, so
// "Suite/Case" becomes "Suite-Case"; names that differ only in that character share one folder.
std::string FreshTestFolder(const std::string& name) {
  const std::string root = WindowsPath(QS_BUILD_DIR "/testdata");
  CreateDirectoryA(root.c_str(), nullptr);
  std::string folder = root + "\\";
  for (char c : name) folder += c == '/' ? '-' : c;
  RemoveTree(folder);
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so a missing path must be
  // ruled out before the bit is tested.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, just like an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// Gets the length by moving the file pointer and ending the file there, without writing any
// content. An existing file is replaced.
bool MakeSparseFile(const std::string& path, long long size) {
  win::KernelHandle file(
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER distance;
  distance.QuadPart = size;
  return SetFilePointerEx(file, distance, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// Returns -1 when the file cannot be queried, so 0 means a file that is there and empty. The size
// comes in two halves: high 1 and low 0 make 4294967296.
long long FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Share mode 0 makes other attempts to open the file for reading, writing or deleting fail for as
// long as the returned handle is open.
win::KernelHandle HoldWithoutSharing(const std::string& path) {
  return win::KernelHandle(
      CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Tests the condition before anything else, so one that already holds costs no wait, and once more
// when the budget is spent, so one met during the last pause still counts. The condition runs many
// times and is not interrupted: a slow one overruns the budget.
bool WaitFor(const std::function<bool()>& cond, DWORD budgetMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (cond()) return true;
    // The unsigned difference stays right when the tick count wraps around to 0.
    if (GetTickCount() - start > budgetMs) return cond();
    // Keeps this thread's own windows (if any) answering while it waits, at once
    // when another thread sends them something.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // What is waited for need not come with a message, so the pause is at most 20 ms before the
    // condition is tested again; new input ends it sooner.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

// For a window of another process this reads the caption the system keeps and sends no message, so
// it returns even when that application hangs. Texts are cut at 1023 characters.
std::string WindowText(HWND window) {
  char text[1024] = "";
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

std::string ClassName(HWND window) {
  char name[256] = "";
  GetClassNameA(window, name, sizeof(name));
  return name;
}

namespace {
// A null className or title matches any window; otherwise the whole string must be equal, case
// included.
struct EnumQuery {
  DWORD pid;
  const char* className;
  const char* title;
  bool visibleOnly;
  std::vector<HWND> found;
};

// Returns TRUE for rejected windows as well, because FALSE would end the enumeration.
BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
  EnumQuery& q = *reinterpret_cast<EnumQuery*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != q.pid) return TRUE;
  if (q.visibleOnly && !IsWindowVisible(window)) return TRUE;
  if (q.className && ClassName(window) != q.className) return TRUE;
  if (q.title && WindowText(window) != q.title) return TRUE;
  q.found.push_back(window);
  return TRUE;
}
}  // namespace

// The snapshot covers the threads of the whole system, whatever process is passed, so they are
// filtered by owner here. An empty result means no such process or no snapshot.
std::vector<DWORD> ThreadsOf(DWORD pid) {
  std::vector<DWORD> threads;
  win::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return threads;
  THREADENTRY32 entry{sizeof(entry)};
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == pid) threads.push_back(entry.th32ThreadID);
  }
  return threads;
}

size_t ThreadCount(DWORD pid) { return ThreadsOf(pid).size(); }

// Kernel and user time together, or -1 on failure. FILETIME counts units of 100 ns, 10000 to the
// millisecond: 150000 units are 15 ms.
double ThreadCpuMs(HANDLE thread) {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return -1;
  auto ms = [](const FILETIME& t) { return ((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4; };
  return ms(kernel) + ms(user);
}

// Finds top-level windows only; for controls inside a window use Descendants.
std::vector<HWND> ProcessWindows(DWORD pid, const char* className, const char* title, bool visibleOnly) {
  EnumQuery query{pid, className, title, visibleOnly, {}};
  EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

// GetDlgItemTextA sends WM_GETTEXT to the control, which also works across processes but waits for
// the box's thread to answer.
std::string MessageBoxText(HWND box) {
  char text[2048] = "";
  GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
  return text;
}

namespace {
BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
  return TRUE;
}
}  // namespace

// EnumChildWindows descends by itself, so children of children are included.
std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(parent, &CollectChild, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The edit inside the cmb13 combo box (1148), or the older edt1 (1152).
HWND FileNameEdit(HWND dialog) {
  for (HWND child : Descendants(dialog)) {
    if (ClassName(child) != "Edit" || !IsWindowVisible(child)) continue;
    // The edit inside a combo box does not carry the combo's identifier itself, so its parents are
    // examined too, up to but not including the dialog. WaitForFileDialog recognises a file dialog
    // by this search succeeding.
    for (HWND up = child; up && up != dialog; up = GetParent(up)) {
      const int id = GetDlgCtrlID(up);
      if (id == 1148 || id == 1152) return child;
    }
  }
  return nullptr;
}

// Posted, because a sent press would block the test for as long as the button's handler runs, for
// instance while it shows another modal dialog. The press has not been handled yet when this
// returns.
void PressButton(HWND dialog, int button) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

namespace {
const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const char kLocalAppData[] = "Local AppData";
}  // namespace

// Changes the current user's registry, not just this process: the old value is kept for the
// destructor, and a test process killed before that leaves the new one behind. Overlapping
// overrides must end in reverse order.
LocalAppDataOverride::LocalAppDataOverride(const std::string& windowsFolder) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kShellFolders, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  char value[MAX_PATH * 2] = "";
  DWORD size = sizeof(value);
  DWORD type = 0;
  hadPrevious_ = RegQueryValueExA(key, kLocalAppData, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
                 ERROR_SUCCESS;
  if (hadPrevious_) previous_ = value;
  // The size of a registry string includes its terminating null, hence the + 1.
  RegSetValueExA(key, kLocalAppData, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(windowsFolder.c_str()),
                 static_cast<DWORD>(windowsFolder.size() + 1));
  RegCloseKey(key);
}

LocalAppDataOverride::~LocalAppDataOverride() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kShellFolders, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
  if (hadPrevious_) {
    RegSetValueExA(key, kLocalAppData, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(previous_.c_str()),
                   static_cast<DWORD>(previous_.size() + 1));
  } else {
    // There was no value before, so it is removed: an empty one would not mean the same to its
    // readers.
    RegDeleteValueA(key, kLocalAppData);
  }
  RegCloseKey(key);
}

// The parts are remembered as plain pointers, which the destructor only compares and does not
// follow.
ApplicationScope::ApplicationScope() {
  Application& app = Application::Instance();
  for (const auto& entry : app.parts) parts_.push_back(entry.second.get());
  settings_ = app.settings;
  mainWindow_ = app.mainWindow;
  virtualDesktops_ = app.virtualDesktops;
}

ApplicationScope::~ApplicationScope() {
  Application& app = Application::Instance();
  auto& parts = app.parts;
  // Drops the parts added since the constructor ran: with A and B remembered and A, C, B present,
  // C goes. A part removed in the meantime is not put back.
  parts.erase(std::remove_if(parts.begin(), parts.end(),
                             [&](const auto& entry) {
                               return std::find(parts_.begin(), parts_.end(), entry.second.get()) == parts_.end();
                             }),
              parts.end());
  // Restored after the erase, so that a part destroyed by it still finds the settings and windows
  // it worked with.
  app.settings = settings_;
  app.mainWindow = mainWindow_;
  app.virtualDesktops = virtualDesktops_;
}

// Killing needs the process handle, so it comes before the handles are closed.
ChildProcess::~ChildProcess() {
  Kill();
  if (pi_.hProcess) {
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
  }
}

// The string is taken by value because CreateProcessA wants a writable buffer. With no separate
// program name, the first token of the command line is the program, which is why callers quote its
// path. One object is for one launch, as pi_ has room for one pair of handles.
bool ChildProcess::Launch(std::string commandLine) {
  STARTUPINFOA si{sizeof(si)};
  return CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_) != FALSE;
}

bool ChildProcess::IsRunning() const {
  // A wait of 0 ms only asks: a timeout means the process object is not signalled yet, so the
  // process still runs.
  return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

// Polls through WaitFor instead of blocking, so that this thread's windows still answer the child.
// exitCode is left untouched when the process does not end in time.
bool ChildProcess::WaitForExit(DWORD budgetMs, DWORD* exitCode) {
  if (!pi_.hProcess) return false;
  const bool exited = WaitFor([&] { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0; }, budgetMs);
  if (exited && exitCode) GetExitCodeProcess(pi_.hProcess, exitCode);
  return exited;
}

void ChildProcess::Kill() {
  if (IsRunning()) {
    TerminateProcess(pi_.hProcess, 99);
    // TerminateProcess returns before the process is gone; without this wait its windows and open
    // files could still be there for the next step.
    WaitForSingleObject(pi_.hProcess, 10000);
  }
}

// WM_NULL asks nothing of the window, so an answer only shows that its thread is taking messages.
// False on a timeout or for a window that no longer exists.
bool RoundTripTo(HWND window, DWORD budgetMs) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, budgetMs, &result) != 0;
}

// A program that ignores the quit request is killed by the base.
ProgramProcess::~ProgramProcess() {
  if (IsRunning()) Quit(10000);
}

// Without waitForMainWindow this returns right after the launch and does not set mainWindow_,
// which RoundTrip and the request in Quit depend on. Otherwise the three stages have 30 seconds
// each.
bool ProgramProcess::Start(bool waitForMainWindow) {
  if (!Launch("\"" + ProgramPath() + "\"")) return false;
  if (!waitForMainWindow) return true;
  const bool found = WaitFor(
      [&] {
        std::vector<HWND> windows = ProcessWindows(pi_.dwProcessId, CMainDlg::kWindowClass, CMainDlg::kWindowTitle);
        if (windows.empty()) return false;
        mainWindow_ = windows.front();
        return true;
      },
      30000);
  // The window is listed as soon as it exists, before its initialisation ran, and
  // a sent message can be answered in the middle of it (while the program itself
  // sends to other threads). Idle in its message loop means initialised.
  return found && WaitForInputIdle(pi_.hProcess, 30000) == 0 && RoundTrip(30000);
}

bool ProgramProcess::RoundTrip(DWORD budgetMs) const { return mainWindow_ && RoundTripTo(mainWindow_, budgetMs); }

// Only asks and waits; false means the program still runs, and ending it by force is left to Kill
// or the destructor.
bool ProgramProcess::Quit(DWORD budgetMs) {
  if (!IsRunning()) return true;
  if (mainWindow_) PostMessageA(mainWindow_, WM_COMMAND, ID_APP_QUIT, 0);
  return WaitForExit(budgetMs);
}

HWND ProgramProcess::FindVisibleWindow(const char* className, const char* title) const {
  std::vector<HWND> windows = ProcessWindows(pi_.dwProcessId, className, title, true);
  return windows.empty() ? nullptr : windows.front();
}

// "#32770" is the system's own dialog class, which message boxes and common dialogs use. The main
// window is passed over even if it matches.
HWND VisibleDialog(const ProgramProcess& program, const std::function<bool(HWND)>& which) {
  for (HWND dialog : ProcessWindows(program.Pid(), "#32770", nullptr, true)) {
    if (dialog != program.MainWindow() && which(dialog)) return dialog;
  }
  return nullptr;
}

HWND WaitForDialog(const ProgramProcess& program, const std::function<bool(HWND)>& which, DWORD budgetMs) {
  HWND found = nullptr;
  // Each test overwrites found, so after a timeout it is null from the last one.
  WaitFor([&] { return (found = VisibleDialog(program, which)) != nullptr; }, budgetMs);
  return found;
}

HWND WaitForFileDialog(const ProgramProcess& program) {
  return WaitForDialog(program, [](HWND d) { return FileNameEdit(d) != nullptr; });
}

// The command is posted because the dialog it opens is modal and would hold up a sent one. True
// means the button press was posted, not that the program has finished with the file.
bool ChooseFile(const ProgramProcess& program, UINT command, const std::string& path) {
  PostMessageA(program.MainWindow(), WM_COMMAND, command, 0);
  HWND dialog = WaitForFileDialog(program);
  if (!dialog) return false;
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(FileNameEdit(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_NORMAL,
                           10000, &result)) {
    return false;
  }
  PressButton(dialog, IDOK);
  return true;
}

// Each argument gets its own quotes, so spaces are fine, but an argument must not contain a quote
// or end in a backslash.
bool HelperProcess::Start(const std::string& exeName, const std::vector<std::string>& args) {
  std::string commandLine = "\"" + HelperPath(exeName) + "\"";
  for (const std::string& arg : args) commandLine += " \"" + arg + "\"";
  return Launch(commandLine);
}

std::vector<HWND> HelperProcess::WaitForWindows(size_t count, const char* className, DWORD budgetMs) const {
  std::vector<HWND> windows;
  WaitFor(
      [&] {
        windows = ProcessWindows(pi_.dwProcessId, className, nullptr, true);
        return windows.size() >= count;
      },
      budgetMs);
  // All or nothing: two windows when three were asked for give an empty result. More than count
  // may be returned.
  if (windows.size() < count) windows.clear();
  return windows;
}

namespace {
const char kTestWindowClass[] = "QsTestWindow";

// The handled message is noted only after DefWindowProcA returns, so a test that sees the count
// rise knows the default handling is complete.
LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  qs_helpers::NoteCommonMessage(hwnd, msg, wParam);
  if (msg == WM_SHOWWINDOW && wParam) qs_helpers::NoteShowing(hwnd);
  const LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
  qs_helpers::NoteHandledMessage(hwnd, msg, wParam);
  return result;
}
}  // namespace

TestWindow::TestWindow(const std::string& title, DWORD style, DWORD exStyle, HWND owner, bool show) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  // The class is registered once for the process; later windows find it there.
  if (!GetClassInfoA(instance, kTestWindowClass, &wc)) {
    qs_helpers::RegisterAppWindowClass(instance, kTestWindowClass, TestWindowProc);
  }
  static int cascade = 0;
  // Cascades the windows so that they do not cover each other fully: the fourth is at 140, 120,
  // and the seventeenth starts again at 80, 60.
  const int offset = (cascade++ % 16) * 20;
  hwnd_ = CreateWindowExA(exStyle, kTestWindowClass, title.c_str(), style, 80 + offset, 60 + offset, 400, 260, owner,
                          nullptr, instance, nullptr);
  // SW_SHOWNA shows the window without activating it, so creating one does not take the focus from
  // the window in front.
  if (hwnd_ && show) ShowWindow(hwnd_, SW_SHOWNA);
}

TestWindow::~TestWindow() {
  // The window may be gone already, closed by the test or destroyed with its owner. DestroyWindow
  // works only on the thread that created it, so this object must end there.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

// The property holds the number itself in place of a handle. A window without the property gives
// 0, as in the two functions below.
long ShowOrder(HWND window) {
  return static_cast<long>(reinterpret_cast<INT_PTR>(GetPropA(window, qs_helpers::kShowOrderProperty)));
}

long KeyMenuRequests(HWND window) {
  return static_cast<long>(reinterpret_cast<INT_PTR>(GetPropA(window, qs_helpers::kKeyMenuProperty)));
}

long AltReleasesHandled(HWND window) {
  return static_cast<long>(reinterpret_cast<INT_PTR>(GetPropA(window, qs_helpers::kAltReleasesProperty)));
}

namespace {
DWORD WINAPI RunJob(LPVOID param) {
  // Takes over the heap copy made by RunWithin, so it is freed here even when RunWithin has long
  // given up waiting.
  std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(param));
  (*job)();
  return 0;
}
}  // namespace

// Runs a copy of the work on a thread of its own. After a timeout that thread goes on running, so
// the work must not refer to locals of the caller that may be gone by then.
bool RunWithin(DWORD budgetMs, const std::function<void()>& work) {
  auto* job = new std::function<void()>(work);
  const win::KernelHandle thread(CreateThread(nullptr, 0, &RunJob, job, 0, nullptr));
  if (!thread) {
    // No thread started, so nobody else will free the job.
    delete job;
    return false;
  }
  return WaitFor([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, budgetMs);
}

namespace {
// The process id keeps several such applications apart: "Hung" and 1234 give "QsHungAppHung-1234".
std::string HungAppEvent(const char* kind, DWORD pid) { return "QsHungApp" + std::string(kind) + "-" + std::to_string(pid); }
}  // namespace

bool HungApplication::Start(const std::string& title) {
  if (!process_.Start("HungApp.exe", {title})) return false;
  std::vector<HWND> windows = process_.WaitForWindows(1);
  window_ = windows.empty() ? nullptr : windows.front();
  return window_ != nullptr;
}

// Waits for the application's event, since a window that hangs cannot answer for itself. This wait
// does not handle the calling thread's messages.
bool HungApplication::Hang(DWORD budgetMs) {
  const win::KernelHandle hung(OpenEventA(SYNCHRONIZE, FALSE, HungAppEvent("Hung", Pid()).c_str()));
  if (!hung) return false;
  PostMessageA(window_, WM_APP, 0, 0);
  return WaitForSingleObject(hung, budgetMs) == WAIT_OBJECT_0;
}

void HungApplication::Release() {
  const win::KernelHandle release(OpenEventA(EVENT_MODIFY_STATE, FALSE, HungAppEvent("Release", Pid()).c_str()));
  if (release) SetEvent(release);
}

bool HungApplication::RoundTrip(DWORD budgetMs) const { return RoundTripTo(window_, budgetMs); }

// Keeps the order of the listing, not of these, so that a test can check the order of its own
// windows among foreign ones.
std::vector<HWND> OnlyThese(const std::vector<HWND>& listing, const std::vector<HWND>& these) {
  std::vector<HWND> result;
  for (HWND w : listing) {
    if (std::find(these.begin(), these.end(), w) != these.end()) result.push_back(w);
  }
  return result;
}

bool Visible(HWND window) { return IsWindowVisible(window) != FALSE; }

bool ForegroundIs(HWND window) { return GetForegroundWindow() == window; }

// A destroyed window fails the check for hidden as well as for visible. An empty list passes.
bool AllHaveVisibility(const std::vector<HWND>& windows, bool visible) {
  for (HWND window : windows) {
    if (!IsWindow(window) || Visible(window) != visible) return false;
  }
  return true;
}

INPUT KeyInput(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  // These keys share scan codes with others, the arrows with the numeric keypad for one; the
  // extended flag tells them apart.
  if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN || vk == VK_LWIN || vk == VK_RMENU ||
      vk == VK_RCONTROL) {
    input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  }
  return input;
}

namespace {
void RoundTripToFront(HWND front) {
  // A message sent to a window of the calling thread would run its procedure directly and show
  // nothing about the queue, so that case looks into the queue instead.
  if (GetWindowThreadProcessId(front, nullptr) == GetCurrentThreadId()) {
    // Takes the window system's events in and answers sent messages; the posted
    // ones (a quit message among them) stay for the test's own loop.
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  } else {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(front, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &result);
  }
}
}  // namespace

// Menu mode belongs to a thread, so this is true for every window of the thread that shows the
// menu. The window must exist: a thread id of 0 would ask about the foreground thread.
bool InMenuMode(HWND window) {
  GUITHREADINFO info{sizeof(info)};
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && (info.flags & GUI_INMENUMODE);
}

void LetFocusSettle() {
  HWND front = GetForegroundWindow();
  if (!front) return;
  RoundTripToFront(front);
  // The X server's focus event comes back some time after the front window's
  // thread asked for the focus, and nothing a test can see tells that it has been
  // handled: a short pause, then the thread is asked once more.
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 80) {
    // Wakes for sent messages only; posted ones stay in the queue and would otherwise end every
    // pause at once.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_SENDMESSAGE);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  // If another window has come to the front, the old one's answer no longer matters.
  if (GetForegroundWindow() == front) RoundTripToFront(front);
}

void PressKeyWithModifiers(WORD vk, bool ctrl, bool alt, bool shift, bool win) {
  LetFocusSettle();
  SendKeyCombination(vk, ctrl, alt, shift, win);
}

// The character serves as the virtual key code, which holds for digits and capital letters only:
// '1' is 0x31, the key 1.
void WinKey(char key) { PressKeyWithModifiers(key, false, false, false, true); }

// The second press comes when nothing is seen within 3 seconds, so done must also hold if a late
// first press and the second one both take effect.
bool WinKeyUntil(char digit, const std::function<bool()>& done) {
  WinKey(digit);
  if (WaitFor(done, 3000)) return true;
  std::fprintf(stderr, "Win+%c: nothing came of it; pressed once more\n", digit);
  WinKey(digit);
  return WaitFor(done);
}

// Releases the modifiers in the reverse order of pressing: Ctrl+Shift+A is Ctrl down, Shift down,
// A down, A up, Shift up, Ctrl up.
void SendKeyCombination(WORD vk, bool ctrl, bool alt, bool shift, bool win) {
  std::vector<INPUT> inputs;
  const WORD modifiers[] = {VK_CONTROL, VK_MENU, VK_SHIFT, VK_LWIN};
  const bool held[] = {ctrl, alt, shift, win};
  for (int i = 0; i < 4; ++i) {
    if (held[i]) inputs.push_back(KeyInput(modifiers[i], false));
  }
  inputs.push_back(KeyInput(vk, false));
  inputs.push_back(KeyInput(vk, true));
  for (int i = 3; i >= 0; --i) {
    if (held[i]) inputs.push_back(KeyInput(modifiers[i], true));
  }
  // One call for the whole sequence, so that no other input can come between its events.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The position has to be reached within 200 ms and still hold 50 ms later, as something else may
// move the cursor back; otherwise it is set again, up to ten times.
bool MoveCursorTo(int x, int y) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    SetCursorPos(x, y);
    const bool there = WaitFor(
        [&] {
          POINT p;
          GetCursorPos(&p);
          return p.x == x && p.y == y;
        },
        200);
    Sleep(50);
    POINT p;
    GetCursorPos(&p);
    if (there && p.x == x && p.y == y) return true;
  }
  return false;
}

void PressKey(WORD vk) { PressKeyWithModifiers(vk, false, false, false, false); }

// SYNCHRONIZE access opens the mutex without taking it, so its owner is not disturbed.
bool MutexExists(const char* name) {
  const win::KernelHandle mutex(OpenMutexA(SYNCHRONIZE, FALSE, name));
  return static_cast<bool>(mutex);
}

RECT WorkArea() {
  RECT r{0, 0, 0, 0};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

SIZE TextExtent(HFONT font, const std::string& text) {
  win::WindowDC screen(nullptr);
  // Declared after the device context, so the old font is selected back before the context is
  // released.
  win::SelectScope select(screen, font);
  SIZE size{0, 0};
  GetTextExtentPoint32A(screen, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

// CreateFontA takes a positive height as that of the cell and a negative one as that of the
// characters.
SIZE TextExtent(const char* face, int height, const std::string& text) {
  const win::Font font(CreateFontA(height, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, face));
  return TextExtent(font, text);
}

// Each channel is compared by itself. With tolerance 12, (255, 170, 40) matches (243, 182, 40) but
// not (242, 170, 40).
bool NearColour(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}


// bits_ points into the bitmap's own memory, so what is drawn through dc_ can be read there
// directly.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      dc_(CreateCompatibleDC(nullptr)),
      bitmap_(win::CreateTopDownDib(width, height, &bits_)),
      select_(dc_, bitmap_) {}

// The bitmap stores red in the high byte and COLORREF in the low one: 0x00FFAA28 becomes RGB(255,
// 170, 40). Callers check the range and flush GDI first.
COLORREF Canvas::Pixel(int x, int y) const {
  const DWORD p = bits_[static_cast<size_t>(y) * width_ + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

COLORREF Canvas::At(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("no such pixel");
  // GDI may hold drawing calls back in a batch; without the flush the memory could lack the latest
  // ones.
  GdiFlush();
  return Pixel(x, y);
}

std::vector<COLORREF> Canvas::Pixels() const {
  std::vector<COLORREF> pixels;
  if (!bits_) return pixels;
  GdiFlush();
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) pixels.push_back(Pixel(x, y));
  }
  return pixels;
}

int Canvas::Count(COLORREF colour, int tolerance) const {
  int n = 0;
  for (COLORREF p : Pixels()) n += NearColour(p, colour, tolerance);
  return n;
}

// Right and bottom lie one past the last match: a single pixel at 5, 7 gives 5, 7, 6, 8. With no
// match the inverted starting box remains, which IsRectEmpty reports as empty.
RECT Canvas::BoxOf(COLORREF colour, int tolerance) const {
  RECT box{width_, height_, 0, 0};
  if (!bits_) return box;
  GdiFlush();
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (NearColour(Pixel(x, y), colour, tolerance)) {
        box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                   std::max<LONG>(box.bottom, y + 1)};
      }
    }
  }
  return box;
}

ScreenShot::ScreenShot(const RECT& area)
    : area_(area), canvas_(area.right - area.left, area.bottom - area.top) {
  win::WindowDC screen(nullptr);
  BitBlt(canvas_.dc(), 0, 0, area.right - area.left, area.bottom - area.top, screen, area.left, area.top, SRCCOPY);
  GdiFlush();  // the screen as it is now, not at the first read
}

// Moves the box from canvas to screen coordinates: with an area starting at 100, a left edge of 5
// becomes 105. An empty box is returned unmoved.
RECT ScreenShot::BoxOf(COLORREF colour, int tolerance) const {
  RECT box = canvas_.BoxOf(colour, tolerance);
  if (!IsRectEmpty(&box)) OffsetRect(&box, area_.left, area_.top);
  return box;
}

// Takes screen coordinates; a point outside the captured area throws std::out_of_range.
COLORREF ScreenShot::At(int x, int y) const { return canvas_.At(x - area_.left, y - area_.top); }

// Judges by the pixels on the screen, so the taskbar must not be covered by another window.
bool TrayShowsProgramIcon() {
  HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
  if (!tray) return false;
  RECT area;
  GetWindowRect(tray, &area);
  // The small icon's lit tile is a few pixels of one orange.
  return ScreenShot(area).Count(RGB(255, 170, 40), 12) >= 4;
}

namespace {

BOOL CALLBACK NoteBalloonText(HWND window, LPARAM param) {
  if (ClassName(window) == TOOLTIPS_CLASSA && IsWindowVisible(window) &&
      (GetWindowLongA(window, GWL_STYLE) & TTS_BALLOON)) {
    // The shell's window: its text comes only from the window itself.
    char text[1024] = "";
    DWORD_PTR copied = 0;
    // The time limit keeps a stalled shell from blocking the test. A balloon that does not answer
    // is still listed, with an empty text.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &copied);
    reinterpret_cast<std::vector<std::string>*>(param)->push_back(text);
  }
  return TRUE;
}

}  // namespace

// Looks at the top-level windows of all processes, since the balloons belong to the shell and not
// to the program that asked for them.
std::vector<std::string> ShownBalloons() {
  std::vector<std::string> texts;
  EnumWindows(&NoteBalloonText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

}  // namespace qs::test
