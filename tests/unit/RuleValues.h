// Window rules as test values: one made in a line, and shown as its line of the
// settings file when a check fails.
#pragma once

#include <ostream>
#include <string>

#include "settings/WindowRules.h"

inline void PrintTo(const WindowRule& rule, std::ostream* out) { *out << "[" << RuleText(rule) << "]"; }

inline WindowRule Rule(RuleAction action, int32_t workspace, const std::string& program, const std::string& cls = "",
                       const std::string& title = "") {
  WindowRule rule;
  rule.Action = action;
  rule.Workspace = workspace;
  rule.Program = program;
  rule.Class = cls;
  rule.Title = title;
  return rule;
}
