#include "MenuHookProbes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../helpers/MenuHookSection.h"
#include "app/SettingsStorage.h"
#include "settings/CommandNames.h"
#include "settings/Settings.h"

namespace qs::test {

namespace {

const UINT kEndMenu = WM_APP + 1;
const UINT kSharedValue = WM_APP + 2;
const UINT kTime = WM_APP + 3;
const UINT kMenuText = WM_APP + 4;
const UINT kSpoil = WM_APP + 5;
const UINT kWindowEvent = WM_APP + 6;

// A window of this thread that keeps the text the helper sends it.
class TextReceiver {
 public:
  TextReceiver() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QsMenuTextReceiver";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
  }
  ~TextReceiver() { DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }
  const std::string& Text() const { return text_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
      SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    } else if (msg == WM_COPYDATA) {
      auto* self = reinterpret_cast<TextReceiver*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
      const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (self && data) self->text_.assign(static_cast<const char*>(data->lpData), data->cbData);
      return TRUE;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  HWND hwnd_ = nullptr;
  std::string text_ = "?";
};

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
  const MenuHookShared* shared = qs_helpers::MenuHookSharedState(ProgramHookLibrary());
  if (!shared) return {};
  std::vector<DWORD> values;
  for (int i = 0; i < qs_helpers::kMenuHookSharedValues; ++i) values.push_back(qs_helpers::MenuHookSharedValue(*shared, i));
  return values;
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

bool SysMenuApplication::Start(const std::string& title, const std::string& exe) {
  if (!process_.Start(exe, {title})) return false;
  const std::vector<HWND> windows = process_.WaitForWindows(1);
  window_ = windows.empty() ? nullptr : windows.front();
  return window_ != nullptr;
}

long SysMenuApplication::SysCommands() const {
  return static_cast<long>(reinterpret_cast<INT_PTR>(GetPropA(window_, "QsSysCommands")));
}

UINT SysMenuApplication::MenuSelected() const {
  return static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropA(window_, "QsMenuSelected")));
}

long SysMenuApplication::MenusShown() const {
  return static_cast<long>(reinterpret_cast<INT_PTR>(GetPropA(window_, "QsMenusShown")));
}

bool SysMenuApplication::PostSysCommand(WPARAM command, LPARAM lParam) {
  const long before = SysCommands();
  return PostMessageA(window_, WM_SYSCOMMAND, command, lParam) && WaitFor([&] { return SysCommands() > before; });
}

bool SysMenuApplication::WaitForMenuShown(long before, DWORD budgetMs) const {
  return WaitFor([&] { return MenusShown() > before; }, budgetMs);
}

bool SysMenuApplication::EndMenu() const { return PostMessageA(window_, kEndMenu, 0, 0) != FALSE; }

std::string SysMenuApplication::Menu(WPARAM which) const {
  TextReceiver receiver;
  if (Ask(kMenuText, which, reinterpret_cast<LPARAM>(receiver.hwnd())) != 1) return "?";
  return receiver.Text();
}

std::string SysMenuApplication::ShownMenu() const { return Menu(0); }
std::string SysMenuApplication::MenuNow() const { return Menu(1); }

DWORD SysMenuApplication::Spoil(int kind) const { return Ask(kSpoil, static_cast<WPARAM>(kind), 0); }

DWORD SysMenuApplication::Ask(UINT msg, WPARAM wParam, LPARAM lParam, DWORD budgetMs) const {
  DWORD_PTR result = kNotLoaded;
  if (!SendMessageTimeoutA(window_, msg, wParam, lParam, SMTO_NORMAL, budgetMs, &result)) return kNotLoaded;
  return static_cast<DWORD>(result);
}

DWORD SysMenuApplication::SharedValue(int index) const { return Ask(kSharedValue, index, 0); }

DWORD SysMenuApplication::InstallThroughIt() const { return Ask(kSharedValue, 5, 0); }

bool SysMenuApplication::WaitForLibrary(HWND notifyWindow, DWORD budgetMs) const {
  const DWORD expected = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(notifyWindow));
  // The system loads the library into a process with the first hooked event
  // there, such as a window made.
  return WaitFor(
      [&] {
        if (SharedValue(0) == expected) return true;
        Ask(kWindowEvent, 0, 0);
        return false;
      },
      budgetMs);
}

long long SysMenuApplication::Time(int kind, long rounds) const {
  const DWORD us = Ask(kTime, kind, rounds, 120000);
  return us == kNotLoaded ? -1 : static_cast<long long>(us);
}

void WriteDefaultsWithRollHotkey(const std::string& appData) {
  CreateDirectoryA((appData + "\\Quintessador").c_str(), nullptr);
  Settings s;
  s.SetDefaults();
  s.Hotkeys.push_back(Hotkey{WindowRollCommandId, 'R', ModCtrl});
  WriteSettingsFile(s, appData + "\\Quintessador\\settings.cfg");
}

std::string HandyText(bool sticky, bool topmost, const std::string& roll) {
  return std::string("Handy Menu\n") +
         "  Move to\n    Work [61390]\n    E-Mail [61391]\n    Internet [61392]\n    Entertainment [61393]\n" +
         "  Sticky Window [61394]" + (sticky ? " checked" : "") + "\n  ----\n" + "  Always on Top [61396]" +
         (topmost ? " checked" : "") + "\n  " + roll + " [61397]\n" +
         "  Always put this program on this workspace [61398]\n----\n";
}

std::string WithHandy(const std::string& menu, const std::string& handy) {
  const size_t close = menu.find(" [" + std::to_string(SC_CLOSE) + "]");
  if (close == std::string::npos) return "<no Close in>\n" + menu;
  const size_t line = menu.rfind('\n', close);
  std::string result = menu;
  result.insert(line == std::string::npos ? 0 : line + 1, handy);
  return result;
}

int ItemsBesideClose(const std::string& menu, bool above) {
  int before = 0, after = 0;
  bool seen = false;
  size_t at = 0;
  while (at < menu.size()) {
    const size_t end = menu.find('\n', at);
    const std::string line = menu.substr(at, end - at);
    if (line.find(" [" + std::to_string(SC_CLOSE) + "]") != std::string::npos) {
      seen = true;
    } else if (!line.empty() && line[0] != ' ' && line != "----") {
      ++(seen ? after : before);
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return !seen ? -1 : above ? before : after;
}

namespace {
bool InMenu(const SysMenuApplication& app) { return InMenuMode(app.Window()); }

bool BringToFront(const SysMenuApplication& app) {
  // A window that has just been made or opened (a bystander, a settings sheet) may
  // take the focus back once the X server's answer comes: the keys must reach this one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const bool front = WaitFor([&] {
      if (GetForegroundWindow() != app.Window()) SetForegroundWindow(app.Window());
      return GetForegroundWindow() == app.Window();
    }, 5000);
    if (!front) return false;
    LetFocusSettle();
    if (GetForegroundWindow() == app.Window()) return true;
  }
  return false;
}
}  // namespace

bool AltSpace(const SysMenuApplication& app) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!BringToFront(app)) return false;
    const long before = app.MenusShown();
    PressKeyWithModifiers(VK_SPACE, false, true, false, false);
    if (app.WaitForMenuShown(before, attempt == 0 ? 4000 : 10000)) return true;
    // Under Wine a key the keyboard hooks held back lands nowhere when the focus is
    // passing between windows at the moment they let it go (the X server's late
    // focus news): the window then sees Space without the Alt before it.
    std::fprintf(stderr, "AltSpace: no menu shown (menu open %d, front %p, the helper's window %p)\n",
                 InMenu(app), static_cast<void*>(GetForegroundWindow()), static_cast<void*>(app.Window()));
    if (InMenu(app)) return false;
  }
  return false;
}

// The identifier the keys after Right reach in the Handy menu of this menu text,
// from its first item: Down goes to the next item that is no separator, Right into
// a submenu. 0 when they end on a submenu or outside the menu.
UINT HandyItemReached(const std::string& menu, const std::vector<WORD>& keys) {
  struct Item {
    UINT id = 0;
    std::vector<UINT> children;
  };
  std::vector<Item> items;
  const size_t handy = menu.find("\nHandy Menu\n");
  if (handy == std::string::npos) return 0;
  size_t at = handy + std::strlen("\nHandy Menu\n");
  while (at < menu.size() && menu.compare(at, 2, "  ") == 0) {
    const size_t end = menu.find('\n', at);
    const std::string line = menu.substr(at, end - at);
    at = end == std::string::npos ? menu.size() : end + 1;
    const bool child = line.compare(0, 4, "    ") == 0;
    if (line.find("----") != std::string::npos) continue;
    const size_t open = line.rfind(" [");
    const UINT id = open == std::string::npos ? 0 : static_cast<UINT>(std::strtoul(line.c_str() + open + 2, nullptr, 10));
    if (child && !items.empty()) {
      items.back().children.push_back(id);
    } else if (!child) {
      items.push_back({id, {}});
    }
  }
  size_t position = 0, inner = 0;
  bool inside = false;
  for (WORD vk : keys) {
    if (vk == VK_RIGHT && !inside && position < items.size() && !items[position].children.empty()) {
      inside = true;
      inner = 0;
    } else if (vk == VK_DOWN) {
      ++(inside ? inner : position);
    }
  }
  if (position >= items.size()) return 0;
  if (!inside) return items[position].children.empty() ? items[position].id : 0;
  return inner < items[position].children.size() ? items[position].children[inner] : 0;
}

bool ChooseInHandyMenu(const SysMenuApplication& app, int itemsAboveClose, const std::vector<WORD>& keys) {
  // After a miss below, on the first attempt only: the menu ended, to be opened again.
  auto endForAnother = [&](int attempt) {
    return attempt == 0 && app.EndMenu() && WaitFor([&] { return !InMenu(app); });
  };
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The menu is open (AltSpace) the first time; again after a miss below.
    if (attempt > 0 && !AltSpace(app)) return false;
    const std::string shown = app.ShownMenu();
    // The menu opens as it is when the program does not answer the library in
    // time (a loaded machine): closed, and opened once more.
    if (shown.find("Handy Menu") == std::string::npos) {
      std::fprintf(stderr, "ChooseInHandyMenu: the menu came without the Handy menu\n");
      if (!endForAnother(attempt)) return false;
      continue;
    }
    const UINT wanted = HandyItemReached(shown, keys);
    const bool openBefore = InMenu(app);
    PressKey(VK_HOME);
    for (int i = 0; i < itemsAboveClose; ++i) PressKey(VK_DOWN);
    PressKey(VK_RIGHT);
    for (WORD vk : keys) PressKey(vk);
    // Enter only on the item the keys were to reach: a key that went astray would
    // choose another command.
    if (wanted && !WaitFor([&] { return app.MenuSelected() == wanted; }, 2000)) {
      std::fprintf(stderr, "ChooseInHandyMenu: item %u highlighted instead of %u (menu open %d)\n",
                   app.MenuSelected(), wanted, InMenu(app));
      if (!endForAnother(attempt)) return false;
      continue;
    }
    const bool openAtEnter = InMenu(app);
    if (openAtEnter) {
      PressKey(VK_RETURN);
      // A Handy command may come as WM_COMMAND, which the hook library takes out of
      // the queue: what the helper can tell is that Enter ended the menu.
      if (WaitFor([&] { return !InMenu(app); })) return true;
    }
    std::fprintf(stderr, "ChooseInHandyMenu: menu open before the keys %d, at Enter %d, now %d; front %p\n",
                 openBefore, openAtEnter, InMenu(app), static_cast<void*>(GetForegroundWindow()));
    // A menu that closed before Enter took no command, and the keys after it went
    // to the window, which takes nothing from them: the menu is opened once more.
    if (openAtEnter) return false;
  }
  return false;
}

bool CloseMenu(const SysMenuApplication& app) {
  PressKey(VK_ESCAPE);
  PressKey(VK_ESCAPE);
  return RoundTripTo(app.Window());
}

}  // namespace qs::test
