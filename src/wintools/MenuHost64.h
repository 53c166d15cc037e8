// The 64-bit host, seen from the program: started on 64-bit Windows while the
// system-menu feature is on, so that the Handy menu reaches 64-bit programs too; it
// ends with the program (also when the program is killed) or when told to.
#pragma once

#include <windows.h>

#include <string>

#include "menuhook/HandyMenuData.h"
#include "win/Handles.h"

class MenuHost64 {
 public:
  MenuHost64() = default;
  ~MenuHost64() { Stop(); }
  MenuHost64(const MenuHost64&) = delete;
  MenuHost64& operator=(const MenuHost64&) = delete;

  // Whether this 32-bit program runs on 64-bit Windows.
  static bool Needed();
  // Starts the host from the program's folder, reporting to mainWindow, with the
  // menu to publish; false (with the reason in error) when it could not start.
  bool Start(HWND mainWindow, const handy::MenuData& data, std::string& error);
  // Hands the host a changed menu.
  void Publish(const handy::MenuData& data);
  // Tells the host to end; it removes its hooks and goes.
  void Stop();
  DWORD ProcessId() const { return processId_; }

 private:
  win::KernelHandle process_;
  DWORD processId_ = 0;
  win::KernelHandle mapping_;
  handy::MenuBlock* block_ = nullptr;
  win::KernelHandle changed_;
  win::KernelHandle stop_;
};
