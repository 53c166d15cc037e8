// The window framework with real windows and a real message queue.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"
#include "app/TrayIcon.h"
#include "resource.h"
#include "win/Dialog.h"
#include "win/Handles.h"
#include "win/MessageLoop.h"
#include "win/Module.h"
#include "win/Subclass.h"
#include "win/WindowRequests.h"
#include "win/Window.h"

namespace {

// Shared by the filters so that the order between them shows, not just what each one saw. It
// outlives a test, so a test clears it before use.
std::vector<std::string> journal;

class RecordingFilter : public win::MessageFilter {
 public:
  // The second argument is a full message number, WM_USER included, while the journal holds the
  // offset alone: WM_USER + 2 seen by "newer" is written as "newer:2".
  RecordingFilter(std::string name, UINT consumes) : name_(std::move(name)), consumes_(consumes) {}
  bool PreTranslateMessage(MSG& msg) override {
    // System messages pass unrecorded, so one that happens to arrive cannot upset the expected
    // journal.
    if (msg.message < WM_USER) return false;
    journal.push_back(name_ + ":" + std::to_string(msg.message - WM_USER));
    return msg.message == consumes_;
  }

 private:
  std::string name_;
  UINT consumes_;
};

class CountingIdle : public win::IdleHandler {
 public:
  explicit CountingIdle(bool more) : more_(more) {}
  bool OnIdle() override {
    ++calls;
    return more_;
  }
  int calls = 0;

 private:
  bool more_;
};

// Posts its script of messages to the thread, one per dispatch, then the quit message.
class ScriptWindow : public win::Window {
 public:
  // Offsets from WM_USER, in the order the messages reached the window.
  std::vector<UINT> dispatched;

 protected:
  win::WindowClass GetWindowClass() const override { return {"QsTestScriptWindow"}; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override {
    // Outside these hundred numbers handled stays untouched, which leaves the message to the
    // default procedure.
    if (msg >= WM_USER && msg < WM_USER + 100) {
      dispatched.push_back(msg - WM_USER);
      handled = true;
      return 0;
    }
    return 0;
  }
};

TEST(MessageLoop, FiltersRunNewestFirstAndAConsumedMessageIsNotDispatched) {
  journal.clear();
  win::MessageLoop loop;
  RecordingFilter older("older", WM_USER + 2), newer("newer", WM_USER + 1);
  loop.AddMessageFilter(&older);
  loop.AddMessageFilter(&newer);
  ScriptWindow window;
  ASSERT_TRUE(window.Create(HWND_MESSAGE, RECT{}, "", 0, 0));
  for (UINT m : {1u, 2u, 3u}) PostMessageA(window.hwnd(), WM_USER + m, 0, 0);
  // The system delivers WM_QUIT only once the posted messages are taken, so the loop still sees
  // the three before it ends with 42.
  PostQuitMessage(42);
  EXPECT_EQ(loop.Run(), 42);
  // Message 1 stops at the newer filter. Message 2 passes it and stops at the older one. Message 3
  // passes both, so it alone reaches the window.
  EXPECT_EQ(journal, (std::vector<std::string>{"newer:1", "newer:2", "older:2", "newer:3", "older:3"}));
  EXPECT_EQ(window.dispatched, std::vector<UINT>{3});
  window.Destroy();
}

TEST(MessageLoop, IdleHandlersStopUntilAMessageOtherThanPaintOrMouseMoveArrives) {
  win::MessageLoop loop;
  CountingIdle idle(false);
  loop.AddIdleHandler(&idle);
  ScriptWindow window;
  ASSERT_TRUE(window.Create(HWND_MESSAGE, RECT{}, "", 0, 0));
  // Runs once per idle phase: the first phase, then one after the posted message.
  struct Poster : win::IdleHandler {
    HWND target;
    int phase = 0;
    // Posting from inside the idle phase keeps the test moving: without the WM_USER + 7 of phase 0
    // no second phase would begin, and the quit of phase 1 would never be posted.
    bool OnIdle() override {
      if (phase == 0) PostMessageA(target, WM_MOUSEMOVE, 0, 0);  // no new idle phase
      if (phase == 0) PostMessageA(target, WM_USER + 7, 0, 0);   // a new idle phase
      if (phase == 1) PostQuitMessage(0);
      ++phase;
      return false;
    }
  } poster;
  // Set before Run, because the first idle phase already posts to it; with a null handle
  // PostMessage would post to the thread and not to the window.
  poster.target = window.hwnd();
  loop.AddIdleHandler(&poster);
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_EQ(idle.calls, 2);
  EXPECT_EQ(poster.phase, 2);
  window.Destroy();
}

// The program's own loop has no idle handlers: between two messages its thread
// waits, and costs nothing, however long the queue stays empty.
TEST(MessageLoop, WithoutIdleHandlersTheThreadWaitsForTheNextMessage) {
  // Manual reset, so the signal stays set even if it comes before the wait begins.
  win::KernelHandle ready(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  DWORD id = 0;
  std::thread looping([&] {
    win::MessageLoop loop;
    MSG msg;
    // A thread has no message queue until it first calls such a function, and PostThreadMessage
    // fails without one. Peeking with PM_NOREMOVE creates the queue before the other thread is
    // told to go on.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue
    // Written before SetEvent and read by the test only after its wait, so the event orders the
    // two accesses.
    id = GetCurrentThreadId();
    SetEvent(ready);
    loop.Run();
  });
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, 5000));
  win::KernelHandle thread(OpenThread(THREAD_QUERY_INFORMATION, FALSE, id));
  // A message ends the first idle phase and begins another, as a timer or a
  // hotkey does in the program.
  PostThreadMessageA(id, WM_USER + 1, 0, 0);
  // Lets the loop deal with the posted message first, so that the measurement covers waiting only.
  Sleep(100);
  const double before = qs::test::ThreadCpuMs(thread);
  Sleep(600);
  const double after = qs::test::ThreadCpuMs(thread);
  // PostQuitMessage would reach only the calling thread, so the quit is posted to the loop's
  // thread by its number.
  PostThreadMessageA(id, WM_QUIT, 0, 0);
  looping.join();
  ASSERT_GE(before, 0);
  // A loop that kept polling could use up to about 600 ms of processor time in the 600 ms of
  // sleep; the limit is a tenth of that.
  EXPECT_LT(after - before, 60.0) << "the loop kept looking at its empty queue";
}

TEST(MessageLoop, TheModuleFindsTheLoopOfEachThread) {
  win::MessageLoop loop;
  ASSERT_TRUE(win::Module::AddMessageLoop(&loop));
  // A thread has one loop at a time: a second registration is refused and the first stays in
  // place, as the next check shows.
  EXPECT_FALSE(win::Module::AddMessageLoop(&loop));
  EXPECT_EQ(win::Module::GetMessageLoop(), &loop);
  EXPECT_EQ(win::Module::GetMessageLoop(GetCurrentThreadId() + 1), nullptr);
  // The module hands back the very pointer it was given, so the loop is taken out before this
  // local object goes away.
  EXPECT_TRUE(win::Module::RemoveMessageLoop());
  EXPECT_EQ(win::Module::GetMessageLoop(), nullptr);
}

// Frees itself after its last message.
class SelfFreeingWindow : public win::Window {
 public:
  // The flag belongs to the test, since the object itself can no longer be asked once it is freed.
  explicit SelfFreeingWindow(bool* freed) : freed_(freed) {}
  ~SelfFreeingWindow() override { *freed_ = true; }
  UINT lastMessage = 0;

 protected:
  win::WindowClass GetWindowClass() const override { return {"QsTestSelfFreeing", CS_DBLCLKS}; }
  LRESULT HandleMessage(UINT msg, WPARAM, LPARAM, bool& handled) override {
    lastMessage = msg;
    if (msg == WM_USER) {
      handled = true;
      return 1234;
    }
    if (msg == WM_USER + 1) throw std::runtime_error("a handler's fault");
    return 0;
  }
  // The window's link to its object must be cleared by now, or a later message could reach freed
  // memory. Because of the delete, an object of this class has to come from new, and nothing may
  // touch it after this call.
  void OnFinalMessage(HWND hwnd) override {
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 0);
    delete this;
  }

 private:
  bool* freed_;
};

TEST(Window, RoutesMessagesAndFreesItselfAfterTheFinalMessage) {
  bool freed = false;
  auto* window = new SelfFreeingWindow(&freed);
  HWND hwnd = window->Create(nullptr, RECT{0, 0, 50, 50}, "routed", WS_POPUP, WS_EX_TOOLWINDOW);
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(window->hwnd(), hwnd);
  EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 1234);
  // A handler that throws loses its message, not the program or the window.
  EXPECT_EQ(SendMessageA(hwnd, WM_USER + 1, 0, 0), 0);
  EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 1234);
  // Unhandled messages reach the default procedure.
  SetWindowTextA(hwnd, "renamed");
  char text[32] = "";
  GetWindowTextA(hwnd, text, sizeof(text));
  EXPECT_STREQ(text, "renamed");
  // Frees the object too, through OnFinalMessage, so window dangles from here on and the test has
  // no delete of its own.
  DestroyWindow(hwnd);
  EXPECT_TRUE(freed);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(Window, AnObjectFreedBeforeItsWindowTakesTheWindowWithIt) {
  HWND hwnd;
  {
    ScriptWindow window;
    // This class does not override OnFinalMessage to free itself, so at the end of the block the
    // destructor runs while the window is still open. The handle is kept outside to ask about it
    // afterwards.
    hwnd = window.Create(nullptr, RECT{0, 0, 50, 50}, "", WS_POPUP, WS_EX_TOOLWINDOW);
    ASSERT_TRUE(hwnd);
  }
  EXPECT_FALSE(IsWindow(hwnd));
}

class TemplateDialog : public win::Dialog {
 public:
  TemplateDialog() : win::Dialog(IDD_MAINDLG) {}
  bool initialised = false;
  INT_PTR reply = 0;

 protected:
  INT_PTR HandleMessage(UINT msg, WPARAM, LPARAM, bool& handled) override {
    if (msg == WM_INITDIALOG) {
      initialised = true;
      handled = true;
      // TRUE lets the system give the focus to the dialog's first control.
      return TRUE;
    }
    if (msg == WM_USER + 5) {
      handled = true;
      return reply;
    }
    // One of the few messages whose answer the system takes from the dialog procedure's return
    // value itself. A stock brush needs no deleting.
    if (msg == WM_CTLCOLORDLG) {
      handled = true;
      return reinterpret_cast<INT_PTR>(GetStockObject(BLACK_BRUSH));
    }
    if (msg == WM_USER + 6) throw std::runtime_error("a handler's fault");
    return 0;
  }
};

TEST(Dialog, AModelessDialogAnswersThroughItsMessageResult) {
  TemplateDialog dialog;
  ASSERT_TRUE(dialog.Create(nullptr));
  EXPECT_TRUE(dialog.initialised);
  dialog.reply = 777;
  // A dialog procedure's return value normally says only whether the message was handled, so 777
  // can reach the sender only through DWLP_MSGRESULT, which the framework has to set.
  EXPECT_EQ(SendMessageA(dialog.hwnd(), WM_USER + 5, 0, 0), 777);
  // A handler that throws loses its message; the dialog goes on answering.
  EXPECT_EQ(SendMessageA(dialog.hwnd(), WM_USER + 6, 0, 0), 0);
  EXPECT_EQ(SendMessageA(dialog.hwnd(), WM_USER + 5, 0, 0), 777);
  // Colour messages answer directly with the brush.
  win::WindowDC dc(dialog.hwnd());
  EXPECT_EQ(SendMessageA(dialog.hwnd(), WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc.Get()),
                         reinterpret_cast<LPARAM>(dialog.hwnd())),
            reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)));
  char title[32] = "";
  GetWindowTextA(dialog.hwnd(), title, sizeof(title));
  // The text comes from the dialog template, as nothing here sets a title.
  EXPECT_STREQ(title, "Quintessador");
  EXPECT_TRUE(dialog.Destroy());
  EXPECT_EQ(dialog.hwnd(), nullptr);
}

// A static control whose handler answers one message and throws on another, for
// its own messages and for the notifications its parent hands back.
class ThrowingStatic : public win::Subclass {
 protected:
  LRESULT HandleMessage(UINT msg, WPARAM, LPARAM, bool& handled) override {
    // Adding kReflected keeps a notification handed back by the parent apart from the same message
    // sent straight to the control.
    if (msg == WM_USER || msg == kReflected + WM_DRAWITEM) {
      handled = true;
      return 4321;
    }
    if (msg == WM_USER + 1 || msg == kReflected + WM_COMMAND) throw std::runtime_error("a handler's fault");
    return 0;
  }
};

TEST(Subclass, AHandlerThatThrowsLosesItsMessageAndTheControlGoesOn) {
  HWND control = CreateWindowExA(0, "STATIC", "before", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(control);
  {
    ThrowingStatic subclass;
    ASSERT_TRUE(subclass.Attach(control));
    // Shows that the handler is reached: the control's own procedure answers this message with 0,
    // as the last check of the test confirms.
    EXPECT_EQ(SendMessageA(control, WM_USER, 0, 0), 4321);
    EXPECT_EQ(SendMessageA(control, WM_USER + 1, 0, 0), 0);
    EXPECT_EQ(SendMessageA(control, WM_USER, 0, 0), 4321);
    SetWindowTextA(control, "after");  // unhandled: the control's own procedure
    char text[16] = "";
    GetWindowTextA(control, text, sizeof(text));
    EXPECT_STREQ(text, "after");

    // Reflected notifications: answered, and a throw counts as answered with 0.
    LRESULT result = -1;
    // The test plays the parent's part. WM_COMMAND names its control in lParam, and the result
    // starts at -1 so that a 0 is seen to have been written.
    EXPECT_TRUE(win::Subclass::Reflect(WM_COMMAND, MAKEWPARAM(1, STN_CLICKED), reinterpret_cast<LPARAM>(control),
                                       result));
    EXPECT_EQ(result, 0);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    // WM_DRAWITEM carries no control handle of its own; the control is found through this field.
    item.hwndItem = control;
    EXPECT_TRUE(win::Subclass::Reflect(WM_DRAWITEM, 1, reinterpret_cast<LPARAM>(&item), result));
    EXPECT_EQ(result, 4321);
  }
  // Gone with its object: nothing is handed back any more.
  LRESULT result = -1;
  EXPECT_FALSE(win::Subclass::Reflect(WM_COMMAND, 0, reinterpret_cast<LPARAM>(control), result));
  EXPECT_EQ(SendMessageA(control, WM_USER, 0, 0), 0);
  DestroyWindow(control);
}

TEST(WindowTextNoWait, ReadsAWindowOfAThreadThatDoesNotAnswerCutToTheBuffer) {
  const std::string title(300, 'T');
  win::KernelHandle made(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  win::KernelHandle release(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  HWND titled = nullptr, untitled = nullptr;
  std::thread stalled([&] {
    // A window belongs to the thread that creates it, and this one will not answer. GetWindowText
    // on a window of the same process sends WM_GETTEXT and would wait for that thread.
    titled = CreateWindowExA(0, "STATIC", title.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    untitled = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetEvent(made);
    WaitForSingleObject(release, 10000);  // answers nothing meanwhile
    // Destroyed here because DestroyWindow fails for a window of another thread.
    DestroyWindow(titled);
    DestroyWindow(untitled);
  });
  ASSERT_EQ(WaitForSingleObject(made, 10000), WAIT_OBJECT_0);

  char text[260];
  // 260 bytes hold 259 characters and the terminator, which the result does not count; in the same
  // way a buffer of 4 gives 3 and "TTT".
  EXPECT_EQ(win::WindowTextNoWait(titled, text, sizeof(text)), 259);
  EXPECT_EQ(std::string(text), title.substr(0, 259));
  EXPECT_EQ(win::WindowTextNoWait(titled, text, 4), 3);
  EXPECT_STREQ(text, "TTT");
  EXPECT_EQ(win::WindowTextNoWait(untitled, text, sizeof(text)), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(win::WindowTextNoWait(titled, text, 0), 0);
  SetEvent(release);
  stalled.join();
}

TEST(Handles, HoldersFreeWhatTheyOwnOnce) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  {
    win::KernelHandle holder(event);
    // Moving must empty the first holder, or both would close the same handle at the end of the
    // block.
    win::KernelHandle moved(std::move(holder));
    EXPECT_FALSE(holder);
    EXPECT_TRUE(moved);
  }
  EXPECT_FALSE(SetEvent(event)) << "the handle should be closed";
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  { win::Brush holder(brush); }
  LOGBRUSH lb;
  EXPECT_EQ(GetObjectA(brush, sizeof(lb), &lb), 0) << "the brush should be deleted";
  HMENU menu = CreatePopupMenu();
  { win::Menu holder(menu); }
  EXPECT_FALSE(IsMenu(menu));
}

TEST(TrayIcon, APointOffEveryMonitorIsMovedIntoTheNearestWorkArea) {
  struct Case {
    // The upper bound is exclusive, as the right edge of a RECT is: in 0 to 1280 the last valid
    // point is 1279, so 1280 and 5000 both become 1279, and -50 becomes 0.
    LONG x, expected;
  } cases[] = {{-50, 0}, {0, 0}, {640, 640}, {1279, 1279}, {1280, 1279}, {5000, 1279}};
  for (const Case& c : cases) EXPECT_EQ(ClampToWorkArea(c.x, 0, 1280), c.expected) << c.x;
  // A work area need not begin at 0: 100 lies left of 200 to 600 and moves to 200.
  EXPECT_EQ(ClampToWorkArea(100, 200, 600), 200);
}

TEST(Resources, TheTrayMenuHasItsItemsInOrder) {
  win::Menu menu(LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_TRAYMENU)));
  ASSERT_TRUE(menu);
  // A menu resource loads as a bar, and the popup to show is its first entry. The popup is
  // destroyed with the bar, so it gets no holder.
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_TRUE(popup);
  struct Item {
    // Separators have empty text and identifier 0. An entry that opens a submenu has no
    // identifier, and GetMenuItemID returns -1 for it, here 0xFFFFFFFF.
    const char* text;
    UINT id;
  } items[] = {{"&Next workspace", 32786},      {"&Previous workspace", 32787}, {"", 0},
               {"&Settings", 0xFFFFFFFF},       {"", 0},                        {"&About Quintessador...", 32783},
               {"&Quit", 32774}};
  // Must hold before the loop, which uses one index for both the menu and the table.
  ASSERT_EQ(GetMenuItemCount(popup), 7);
  for (int i = 0; i < 7; ++i) {
    char text[64] = "";
    GetMenuStringA(popup, i, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, items[i].text) << i;
    EXPECT_EQ(GetMenuItemID(popup, i), items[i].id) << i;
    MENUITEMINFOA info{sizeof(info), MIIM_FTYPE};
    GetMenuItemInfoA(popup, i, TRUE, &info);
    EXPECT_EQ((info.fType & MFT_SEPARATOR) != 0, items[i].text[0] == '\0') << i;
  }
  HMENU settings = GetSubMenu(popup, 3);
  ASSERT_TRUE(settings);
  Item sub[] = {{"Setup Quintessador...", 32781}, {"Export Settings...", 32779}, {"Import Settings...", 32780}};
  ASSERT_EQ(GetMenuItemCount(settings), 3);
  for (int i = 0; i < 3; ++i) {
    char text[64] = "";
    GetMenuStringA(settings, i, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, sub[i].text);
    EXPECT_EQ(GetMenuItemID(settings, i), sub[i].id);
  }
}

TEST(Resources, TheIconExistsInBothSizes) {
  for (int metric : {SM_CXICON, SM_CXSMICON}) {
    const int size = GetSystemMetrics(metric);
    HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME),
                                               IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    ASSERT_TRUE(icon) << size;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    // GetIconInfo makes new bitmaps that the caller has to delete; the holders do that, while the
    // icon is destroyed separately.
    const win::Bitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bm{};
    GetObjectA(colour, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, size);
    DestroyIcon(icon);
  }
}

}  // namespace
