// The About box: product name, version and a link to the web site.
#pragma once

#include "app/DialogMixins.h"
#include "win/Dialog.h"
#include "win/HyperLink.h"

class CAboutDlg : public win::Dialog, public DlgColorMixin<CAboutDlg>, public TitleFontSupport {
 public:
  CAboutDlg();
  const win::HyperLink& Link() const { return link_; }

 protected:
  INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  win::HyperLink link_;
};
