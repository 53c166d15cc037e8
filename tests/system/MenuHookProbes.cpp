#include "MenuHookProbes.h"

#include <algorithm>
#include <cctype>

#include "../helpers/MenuHookSection.h"
#include "menuhook/MenuHook.h"

namespace qs::test {

namespace {

const UINT kEndMenu = WM_APP + 1;
const UINT kSharedValue = WM_APP + 2;
const UINT kTime = WM_APP + 3;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

using SpyOnFn = BOOL (*)(HWND);
using SpyOffFn = void (*)();
using SpyCountFn = LONG (*)();
using SpyArrivalAtFn = BOOL (*)(LONG, SpyArrival*);

template <class Fn>
Fn Export(HMODULE library, const char* name) {
  return library ? reinterpret_cast<Fn>(GetProcAddress(library, name)) : nullptr;
}

}  // namespace

UINT MenuHookMessage() { return RegisterWindowMessageA(QS_MENU_MESSAGE_NAME); }

HMODULE ProgramHookLibrary() {
  static HMODULE library = [] {
    const std::string path = WindowsPath(QS_BUILD_DIR "/QuintessadorMenu.dll");
    HMODULE loaded = LoadLibraryA(path.c_str());  // kept for the whole test
    char name[MAX_PATH] = {};
    if (loaded) GetModuleFileNameA(loaded, name, sizeof(name));
    // The copy beside this test has the same name but a section of its own.
    return loaded && Lower(name) == Lower(path) ? loaded : nullptr;
  }();
  return library;
}

std::vector<DWORD> SharedHookValues() {
  const volatile DWORD* values = qs_helpers::MenuHookSharedValues(ProgramHookLibrary());
  if (!values) return {};
  return std::vector<DWORD>(values, values + qs_helpers::kMenuHookSharedValues);
}

HookSpy::~HookSpy() {
  if (auto off = Export<SpyOffFn>(library_, "SpyOff")) off();
}

bool HookSpy::Start(HWND window) {
  library_ = LoadLibraryA(HelperPath("QsHookSpy.dll").c_str());
  auto on = Export<SpyOnFn>(library_, "SpyOn");
  return on && on(window);
}

std::vector<SpyArrival> HookSpy::Arrivals() const {
  std::vector<SpyArrival> arrivals;
  auto count = Export<SpyCountFn>(library_, "SpyCount");
  auto at = Export<SpyArrivalAtFn>(library_, "SpyArrivalAt");
  if (!count || !at) return arrivals;
  SpyArrival arrival;
  for (LONG i = 0, n = count(); i < n && at(i, &arrival); ++i) arrivals.push_back(arrival);
  return arrivals;
}

bool HookSpy::WaitForArrival(const std::function<bool(const SpyArrival&)>& which, DWORD budgetMs) const {
  return WaitFor(
      [&] {
        const std::vector<SpyArrival> arrivals = Arrivals();
        return std::any_of(arrivals.begin(), arrivals.end(), which);
      },
      budgetMs);
}

bool SysMenuApplication::Start(const std::string& title) {
  if (!process_.Start("SysMenuApp.exe", {title})) return false;
  const std::vector<HWND> windows = process_.WaitForWindows(1);
  window_ = windows.empty() ? nullptr : windows.front();
  return window_ != nullptr;
}

long SysMenuApplication::SysCommands() const {
  return static_cast<long>(reinterpret_cast<INT_PTR>(GetPropA(window_, "QsSysCommands")));
}

long SysMenuApplication::MenusOpened() const {
  return static_cast<long>(reinterpret_cast<INT_PTR>(GetPropA(window_, "QsMenusOpened")));
}

bool SysMenuApplication::PostSysCommand(WPARAM command, LPARAM lParam) {
  const long before = SysCommands();
  return PostMessageA(window_, WM_SYSCOMMAND, command, lParam) && WaitFor([&] { return SysCommands() > before; });
}

bool SysMenuApplication::OpenSystemMenu() {
  const long before = MenusOpened();
  return PostMessageA(window_, WM_SYSCOMMAND, SC_KEYMENU, ' ') && WaitFor([&] { return MenusOpened() > before; });
}

bool SysMenuApplication::EndMenu() { return PostMessageA(window_, kEndMenu, 0, 0) != FALSE; }

DWORD SysMenuApplication::Ask(UINT msg, WPARAM wParam, LPARAM lParam, DWORD budgetMs) const {
  DWORD_PTR result = kNotLoaded;
  if (!SendMessageTimeoutA(window_, msg, wParam, lParam, SMTO_NORMAL, budgetMs, &result)) return kNotLoaded;
  return static_cast<DWORD>(result);
}

DWORD SysMenuApplication::SharedValue(int index) const { return Ask(kSharedValue, index, 0); }

DWORD SysMenuApplication::InstallThroughIt() const { return Ask(kSharedValue, 5, 0); }

bool SysMenuApplication::WaitForLibrary(HWND notifyWindow, DWORD budgetMs) const {
  const DWORD expected = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(notifyWindow));
  return WaitFor([&] { return SharedValue(0) == expected; }, budgetMs);
}

long long SysMenuApplication::Time(int kind, long rounds) const {
  const DWORD us = Ask(kTime, kind, rounds, 120000);
  return us == kNotLoaded ? -1 : static_cast<long long>(us);
}

}  // namespace qs::test
