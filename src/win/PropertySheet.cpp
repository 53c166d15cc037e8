#include "win/PropertySheet.h"

#include <algorithm>

#include "win/Barrier.h"
#include "win/Handles.h"
#include "win/Module.h"
#include "win/OnFirstUse.h"

namespace win {

namespace {
// The sheet whose window is being made on this thread: the sheet's callback
// carries no pointer of its own.
thread_local PropertySheet* g_creating = nullptr;
// The windows of the sheets this thread runs, innermost last.
thread_local std::vector<HWND> g_running;

// PSM_SETCURSEL is the first of them, PSM_SETBUTTONTEXTW the last one there is.
const UINT kFirstSheetMessage = WM_USER + 101;
const UINT kLastSheetMessage = WM_USER + 140;
}  // namespace

bool IsPropertySheetMessage(UINT msg) { return msg >= kFirstSheetMessage && msg <= kLastSheetMessage; }

LRESULT PropertySheet::ForeignMessageGuard::HandleMessage(UINT msg, WPARAM, LPARAM, bool& handled) {
  handled = IsPropertySheetMessage(msg) && (InSendMessageEx(nullptr) & ISMEX_SEND) != 0;
  return 0;
}

LRESULT CALLBACK PropertySheet::PostedMessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  MSG* msg = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && msg && IsPropertySheetMessage(msg->message)) {
    for (HWND sheet : g_running) {
      if (msg->hwnd == sheet) msg->message = WM_NULL;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

PropertySheet::PropertySheet(std::string caption) : caption_(std::move(caption)) {}

PropertySheet::~PropertySheet() = default;

void PropertySheet::AddPage(PropertyPage& page) { pages_.push_back(&page); }

INT_PTR PropertySheet::DoModal(HWND owner) {
  if (running_ || pages_.empty()) return -1;
  UseCommonControls();
  std::vector<HPROPSHEETPAGE> handles;
  for (PropertyPage* page : pages_) {
    HPROPSHEETPAGE handle = page->CreatePage();
    if (!handle) {
      for (HPROPSHEETPAGE made : handles) DestroyPropertySheetPage(made);
      return -1;
    }
    handles.push_back(handle);
  }

  PROPSHEETHEADERA header{};
  header.dwSize = sizeof(header);
  header.dwFlags = PSH_USECALLBACK | PSH_NOAPPLYNOW | PSH_NOCONTEXTHELP;
  header.hwndParent = owner;
  header.hInstance = Module::Instance();
  header.pszCaption = caption_.c_str();
  header.nPages = static_cast<UINT>(handles.size());
  header.nStartPage = startPage_ < handles.size() ? static_cast<UINT>(startPage_) : 0;
  header.phpage = handles.data();
  header.pfnCallback = &PropertySheet::SheetCallback;

  PropertySheet* outer = g_creating;
  g_creating = this;
  running_ = true;
  INT_PTR result;
  {
    // For this thread only: it sees every posted message any loop takes.
    Hook filter(SetWindowsHookExA(WH_GETMESSAGE, &PropertySheet::PostedMessageFilter, nullptr, GetCurrentThreadId()));
    // The sheet frees the page records.
    result = ::PropertySheetA(&header);
  }
  running_ = false;
  g_creating = outer;
  if (hwnd_) g_running.erase(std::remove(g_running.begin(), g_running.end(), hwnd_), g_running.end());
  guard_.Detach();
  hwnd_ = nullptr;
  return result;
}

bool PropertySheet::Cancel() {
  if (!IsOpen()) return false;
  // Through the sheet's own Cancel; its window goes when the sheet's loop ends,
  // never from outside it, which would free the sheet under its loop.
  SendMessageA(hwnd_, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
  return true;
}

int CALLBACK PropertySheet::SheetCallback(HWND hwnd, UINT msg, LPARAM) {
  if (msg == PSCB_INITIALIZED && g_creating) {
    PropertySheet* self = g_creating;
    g_creating = nullptr;  // a sheet opened from inside this one binds itself
    self->hwnd_ = hwnd;
    g_running.push_back(hwnd);
    self->guard_.Attach(hwnd);
    Guarded([&] { self->OnInitialized(); });
  }
  return 0;
}

}  // namespace win
