// Resource identifiers.
#pragma once

#define IDD_ABOUTBOX 100
#define IDR_MAINFRAME 128
#define IDD_MAINDLG 129
#define IDR_TRAYMENU 220

#ifndef IDC_STATIC
// The guard lets a definition from an earlier header stand. Static controls that code never looks
// up by identifier can all share this value.
#define IDC_STATIC (-1)
#endif

#define IDC_ABOUT_TITLE 1004
#define IDC_ABOUT_LINK 1049

#define ID_APP_QUIT 32774
#define ID_SETTINGS_EXPORT 32779
#define ID_SETTINGS_IMPORT 32780
#define ID_SETTINGS_SETUP 32781
#define ID_APP_ABOUT 32783
#define ID_DESKTOP_NEXT 32786
#define ID_DESKTOP_PREV 32787

// The tray icon's identifier is the menu's.
#define IDI_TRAY IDR_TRAYMENU
