// What the hook library needs to build the Handy menu inside the process that shows
// it, as plain values: the command identifiers, the data the program publishes (the
// workspace names, whether there is a roll entry, the roll hotkey's text), the
// labels, and the checks that everything read from a shared place is sound.
//
// The library, the program and the 64-bit host all use this header. It needs no C
// or C++ runtime (the library has none), and its data have the same layout in
// 32-bit and 64-bit builds: fixed-width fields only, no pointers, no handles.
#pragma once

#include <stdint.h>

namespace handy {

// The first Handy identifier: just below the system's own commands, which start at
// SC_SIZE (61440).
constexpr int kFirstId = 61390;
// The most workspaces the menu offers: with them, the highest identifier is 61404,
// still below SC_SIZE. More would collide with the system's commands.
constexpr uint32_t kMaxWorkspaces = 10;
// Bytes of a workspace name in the menu, terminator included; longer names are cut.
constexpr uint32_t kNameBytes = 64;
// Bytes of the roll hotkey's display text, terminator included.
constexpr uint32_t kHotkeyBytes = 32;
// Marks a block the program has published.
constexpr uint32_t kMagic = 0x51534D31;  // "QSM1"

// The identifiers of one menu; they depend on the number of workspaces and on
// whether there is a roll entry, never on the window.
struct MenuIds {
  int idCount = 0;       // identifiers handed out, the separator's included
  int stickyId = 0;      // "Sticky Window"
  int lastMoveToId = 0;  // the last "Move to" entry
  int rollId = 0;        // the roll entry; 0 without one
  int topmostId = 0;     // "Always on Top"
  int ruleId = 0;        // "Always put this program on this workspace"

  // The highest identifier in use.
  constexpr int LastId() const { return kFirstId - 1 + idCount; }
  // Whether an identifier was handed out.
  constexpr bool Contains(int id) const { return id >= kFirstId && id < kFirstId + idCount; }
};

// Move to 1..n, Sticky Window, a separator, Always on Top, the roll entry, and the
// entry that makes a rule for the window's program.
constexpr MenuIds MenuIdsFor(uint32_t workspaces, bool withRoll) {
  MenuIds ids;
  ids.idCount = static_cast<int>(workspaces);
  ids.lastMoveToId = kFirstId - 1 + ids.idCount;
  ids.stickyId = kFirstId + ids.idCount++;
  ++ids.idCount;  // the separator takes a number it never uses
  ids.topmostId = kFirstId + ids.idCount++;
  if (withRoll) ids.rollId = kFirstId + ids.idCount++;
  ids.ruleId = kFirstId + ids.idCount++;
  return ids;
}

// What the program publishes. Strings are terminated within their fields.
struct MenuData {
  uint32_t magic;
  uint32_t workspaceCount;  // 0 … kMaxWorkspaces
  uint32_t withRoll;        // 0 or 1
  char rollHotkey[kHotkeyBytes];  // empty when the roll command has no hotkey
  char names[kMaxWorkspaces][kNameBytes];
};

// A published block: a sequence number, odd while the writer is at work, and the
// data. One writer at a time; readers in any process.
struct MenuBlock {
  volatile uint32_t sequence;
  MenuData data;
};

// The answer to the menu-opening report, as bits: the program knows the window
// (without kAnswerBuild the menu gets no Handy entries), and its state.
constexpr uint32_t kAnswerBuild = 0x100;
constexpr uint32_t kAnswerSticky = 0x1;
constexpr uint32_t kAnswerRolled = 0x2;

inline bool IsTerminated(const char* text, uint32_t bytes) {
  for (uint32_t i = 0; i < bytes; ++i) {
    if (text[i] == '\0') return true;
  }
  return false;
}

// Whether data read from a shared place can be used as it is.
inline bool IsSound(const MenuData& data) {
  if (data.magic != kMagic || data.workspaceCount > kMaxWorkspaces || data.withRoll > 1) return false;
  if (!IsTerminated(data.rollHotkey, kHotkeyBytes)) return false;
  for (uint32_t i = 0; i < data.workspaceCount; ++i) {
    if (!IsTerminated(data.names[i], kNameBytes)) return false;
  }
  return true;
}

// Copies bytes one by one through volatile pointers: the block may be shared, and
// a plain copy could be turned into a call to a runtime the library does not have.
inline void CopyBytes(volatile char* to, const volatile char* from, uint32_t bytes) {
  for (uint32_t i = 0; i < bytes; ++i) to[i] = from[i];
}

// Copies text into a field of the given size, cut to fit; the field is terminated
// and its rest zeroed. Cutting never leaves half of a double-byte character when
// isLeadByte tells lead bytes (nullptr: single-byte text).
inline void CopyText(char* field, uint32_t bytes, const char* text, bool (*isLeadByte)(char) = nullptr) {
  uint32_t n = 0;
  while (text && text[n] != '\0' && n + 1 < bytes) {
    const bool lead = isLeadByte && isLeadByte(text[n]);
    if (lead && (text[n + 1] == '\0' || n + 2 >= bytes)) break;  // the pair does not fit, or is broken
    n += lead ? 2 : 1;
  }
  for (uint32_t i = 0; i < bytes; ++i) field[i] = i < n ? text[i] : '\0';
}

// Appends text to a terminated field without overrunning it.
inline void AppendText(char* field, uint32_t bytes, const char* text) {
  uint32_t at = 0;
  while (at < bytes && field[at] != '\0') ++at;
  for (uint32_t i = 0; text[i] != '\0' && at + 1 < bytes; ++i) field[at++] = text[i];
  if (at < bytes) field[at] = '\0';
}

// The roll entry: "Roll Window Up" or "Unroll Window Down", then a tab and the
// hotkey's text when there is one.
constexpr uint32_t kRollLabelBytes = 24 + kHotkeyBytes;
inline void RollLabel(char (&label)[kRollLabelBytes], bool rolled, const char* hotkey) {
  label[0] = '\0';
  AppendText(label, kRollLabelBytes, rolled ? "Unroll Window Down" : "Roll Window Up");
  if (hotkey && hotkey[0] != '\0') {
    AppendText(label, kRollLabelBytes, "\t");
    AppendText(label, kRollLabelBytes, hotkey);
  }
}

// Publishes data into a block. The writer is the only one; a sequence left odd
// (a writer that died, or a spoiled block) is made even again afterwards.
inline void Publish(MenuBlock* block, const MenuData& data) {
  const uint32_t writing = __atomic_load_n(&block->sequence, __ATOMIC_SEQ_CST) | 1;
  __atomic_store_n(&block->sequence, writing, __ATOMIC_SEQ_CST);  // odd: at work
  CopyBytes(reinterpret_cast<volatile char*>(&block->data), reinterpret_cast<const volatile char*>(&data),
            sizeof(MenuData));
  __atomic_store_n(&block->sequence, writing + 1, __ATOMIC_SEQ_CST);
}

// Reads a block published by another process: false when it is being written (a
// few tries), was never published, or does not hold sound data.
inline bool Read(const MenuBlock* block, MenuData* out) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const uint32_t before = __atomic_load_n(&block->sequence, __ATOMIC_SEQ_CST);
    if (before & 1) continue;
    CopyBytes(reinterpret_cast<volatile char*>(out), reinterpret_cast<const volatile char*>(&block->data),
              sizeof(MenuData));
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    if (__atomic_load_n(&block->sequence, __ATOMIC_SEQ_CST) == before) return IsSound(*out);
  }
  return false;
}

}  // namespace handy
