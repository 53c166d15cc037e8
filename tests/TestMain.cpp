// The main of every test executable: the platform set-up the program itself does
// at start, then GoogleTest.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include "win/Module.h"

int main(int argc, char** argv) {
  CoInitialize(nullptr);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  win::Module::Init(GetModuleHandleA(nullptr));
  testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  win::Module::Term();
  CoUninitialize();
  return rc;
}
