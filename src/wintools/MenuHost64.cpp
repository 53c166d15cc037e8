/*
 * Runs the 64-bit host as a separate process that shares a memory block and two events with the
 * program. Start creates these, publishes the first menu and passes inheritable handles as numbers
 * on the command line. Publish then rewrites the block and signals changed_. Stop signals stop_
 * and releases everything; Start also uses it to clean up after a failure.
 */
#include "wintools/MenuHost64.h"

#include "menuhook/MenuHook.h"

namespace {

std::string ProgramFolder() {
  char path[MAX_PATH] = "";
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
  // A path that did not fit is reported with the full buffer size; it counts as no path, and the
  // folder comes out empty.
  std::string folder(path, length < sizeof(path) ? length : 0);
  const size_t slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

// An inheritable copy of a handle of this process, for the one start of the host;
// the caller closes it again.
HANDLE Inheritable(HANDLE handle, DWORD access, DWORD options) {
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, access, TRUE, options)) return nullptr;
  return copy;
}

std::string Number(ULONG_PTR value) { return std::to_string(static_cast<unsigned long long>(value)); }

}  // namespace

bool MenuHost64::Needed() {
  using IsWow64Fn = BOOL(WINAPI*)(HANDLE, PBOOL);
  // Looked up: systems without 64-bit editions do not have it.
  auto isWow64 = reinterpret_cast<IsWow64Fn>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process"));
  BOOL wow64 = FALSE;
  return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
}

bool MenuHost64::Start(HWND mainWindow, const handy::MenuData& data, std::string& error) {
  if (process_) return true;
  mapping_.Reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(handy::MenuBlock), nullptr));
  block_ = mapping_ ? static_cast<handy::MenuBlock*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
  // Resets itself, so one signal releases one wait. stop_ is manual-reset and stays signalled,
  // whenever the host looks.
  changed_.Reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  stop_.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!block_ || !changed_ || !stop_) {
    error = "no shared memory or events for it";
    Stop();
    return false;
  }
  // Written before the process starts, so the host finds a menu in the block from the beginning.
  handy::Publish(block_, data);

  // GetCurrentProcess gives a pseudo handle, which in the host would mean the host itself; the
  // copy is a real handle, good only for waiting on the program's end.
  win::KernelHandle self(Inheritable(GetCurrentProcess(), SYNCHRONIZE, 0));
  win::KernelHandle mapping(Inheritable(mapping_, 0, DUPLICATE_SAME_ACCESS));
  win::KernelHandle changed(Inheritable(changed_, 0, DUPLICATE_SAME_ACCESS));
  win::KernelHandle stop(Inheritable(stop_, 0, DUPLICATE_SAME_ACCESS));
  if (!self || !mapping || !changed || !stop) {
    error = "its handles could not be handed over";
    Stop();
    return false;
  }
  const std::string path = ProgramFolder() + QS_MENU_HOST64_FILE;
  // Window handles are 32-bit values in both worlds: the host widens it as it is.
  std::string command = "\"" + path + "\" " + Number(reinterpret_cast<ULONG_PTR>(mainWindow)) + " " +
                        Number(reinterpret_cast<ULONG_PTR>(self.Get())) + " " +
                        Number(reinterpret_cast<ULONG_PTR>(mapping.Get())) + " " +
                        Number(reinterpret_cast<ULONG_PTR>(changed.Get())) + " " +
                        Number(reinterpret_cast<ULONG_PTR>(stop.Get()));
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  // The fifth argument lets the host inherit the handles; an inherited handle keeps its number, so
  // the numbers in the command are valid there.
  if (!CreateProcessA(path.c_str(), &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
    error = path + " did not start (error " + std::to_string(GetLastError()) + ")";
    Stop();
    return false;
  }
  CloseHandle(info.hThread);
  process_.Reset(info.hProcess);
  processId_ = info.dwProcessId;
  return true;
}

void MenuHost64::Publish(const handy::MenuData& data) {
  if (!block_) return;
  handy::Publish(block_, data);
  SetEvent(changed_);
}

void MenuHost64::Stop() {
  // The host needs no waiting for: it removes its hooks on its own.
  if (stop_) SetEvent(stop_);
  if (block_) UnmapViewOfFile(block_);
  block_ = nullptr;
  // Closes the handle only and does not end the process; with process_ empty, Start can run again.
  process_.Reset();
  processId_ = 0;
  mapping_.Reset();
  changed_.Reset();
  stop_.Reset();
}
