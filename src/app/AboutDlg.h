// The About box: the program's icon, name and version, and a link to the read-me
// that comes with it, when it lies beside the program.
#pragma once

#include <string>

#include "app/DialogMixins.h"
#include "win/Dialog.h"
#include "win/HyperLink.h"

class CAboutDlg : public win::Dialog, public DlgColorMixin<CAboutDlg>, public TitleFontSupport {
 public:
  static constexpr char kReadMeName[] = "ReadMe-Windows.txt";

  CAboutDlg();
  const win::HyperLink& Link() const { return link_; }

 protected:
  INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void OnInitDialog();
  // Without a read-me its line goes, and what lies below moves up into its place.
  void DropLink();

  win::HyperLink link_;
};
