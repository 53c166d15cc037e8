/*
 * Drives an Application through settings changes, commands and stops, and checks which of its
 * parts are told, in what order, and when they are freed. The test parts and commands append text
 * to one shared journal, and most tests compare it whole, so a missing, extra or misplaced call
 * fails as well as a wrong one. The fixture registers three recording parts before each test; some
 * tests add a part that stops the application, throws, or looks at its state in the middle of a
 * call.
 */
#include "app/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/IApplicationPart.h"
#include "commands/BaseCommand.h"
#include "workspaces/VirtualDesktopPart.h"

namespace {

// Lives outside the fixture because parts still write to it from their destructors, which run with
// the fixture's Application after a test body has ended.
std::vector<std::string> journal;

// Writes every call it gets into the journal, with the number of workspaces of the
// application's record at that moment.
class JournalPart : public IApplicationPart {
 public:
  JournalPart(std::string name, Application& app) : name_(std::move(name)), app_(app) {}
  ~JournalPart() override { journal.push_back(name_ + ":freed"); }
  void Start(const Settings& s) override { journal.push_back(name_ + ":start" + Count(s)); }
  void Stop() override { journal.push_back(name_ + ":stop"); }
  void ApplySettings(const Settings& current, const Settings& updated) override {
    // The last count comes from the application's own record, not from the arguments: "apply1->3
    // app1" means the part heard of three workspaces while the application still held one.
    journal.push_back(name_ + ":apply" + Count(current) + "->" + Count(updated) + " app" + Count(app_.settings));
  }
  void OnCommandExecuted(const BaseCommand& command) override {
    journal.push_back(name_ + ":command" + std::to_string(command.id));
  }

 private:
  static std::string Count(const Settings& s) { return std::to_string(s.Workspaces.size()); }
  std::string name_;
  Application& app_;
};

class FixedCommand : public BaseCommand {
 public:
  FixedCommand(int id, bool result) : BaseCommand(id), result_(result) {}
  bool Execute() override {
    // Written before the result is returned, so the journal shows that the command ran ahead of
    // the parts' notices, and that it ran even when it reports failure.
    journal.push_back("execute" + std::to_string(id));
    return result_;
  }

 private:
  bool result_;
};

class ApplicationTest : public testing::Test {
 protected:
  void SetUp() override {
    // Drops the "freed" lines that the previous test's parts left when its fixture was destroyed.
    journal.clear();
    // The application takes ownership of each raw pointer and deletes the part later; a test must
    // not free it.
    for (const char* name : {"First", "Second", "Third"}) app.RegisterPart(name, new JournalPart(name, app));
  }
  Application app;
};

TEST_F(ApplicationTest, EveryBroadcastVisitsThePartsInRegistrationOrder) {
  // One workspace against three lets the counts tell the old record from the new one.
  app.settings.Workspaces = {"a"};
  Settings updated;
  updated.Workspaces = {"a", "b", "c"};
  app.ApplySettings(updated);
  FixedCommand command(11, true);
  EXPECT_TRUE(app.ExecuteCommand(&command));
  app.StopParts();
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "First:apply1->3 app1", "Second:apply1->3 app1", "Third:apply1->3 app1",  //
                         "execute11", "First:command11", "Second:command11", "Third:command11",    //
                         // every part is stopped before any is freed: a Stop may still ask another part
                         "First:stop", "Second:stop", "Third:stop", "First:freed", "Second:freed", "Third:freed"}));
  EXPECT_TRUE(app.parts.empty());
}

TEST_F(ApplicationTest, TheNewRecordIsInForceOnlyAfterEveryPartSawTheChange) {
  app.settings.SetDefaults();
  Settings updated = app.settings;
  updated.Workspaces = {"Only"};
  // The settings file cannot be written here (no path): the change stays in memory.
  app.ApplySettings(updated);
  // Four is the number of workspaces that SetDefaults gives; a change to the defaults changes this
  // text too.
  EXPECT_EQ(journal.front(), "First:apply4->1 app4");
  EXPECT_EQ(app.settings.Workspaces, std::vector<std::string>{"Only"});
}

TEST_F(ApplicationTest, AFailedCommandTellsNoPart) {
  FixedCommand refused(10, false);
  EXPECT_FALSE(app.ExecuteCommand(&refused));
  // A null command and the ids -1 and 18 give false and leave no trace, so the single journal line
  // comes from the refused command.
  EXPECT_FALSE(app.ExecuteCommand(nullptr));
  EXPECT_FALSE(app.ExecuteCommandById(-1));
  EXPECT_FALSE(app.ExecuteCommandById(18));
  EXPECT_EQ(journal, std::vector<std::string>{"execute10"});
}

TEST_F(ApplicationTest, FindPartMatchesTheFirstExactName) {
  JournalPart* duplicate = new JournalPart("Second-duplicate", app);
  // The list now holds First, Second, Third, Second. The lookup goes by the registered name, not
  // by the name the part writes in the journal, and must give index 1 rather than 3.
  app.RegisterPart("Second", duplicate);
  EXPECT_EQ(app.FindPart("Second"), app.parts[1].second.get());
  EXPECT_NE(app.FindPart("Second"), duplicate);
  EXPECT_EQ(app.FindPart("second"), nullptr);
  EXPECT_EQ(app.FindPart("Fourth"), nullptr);
  EXPECT_EQ(app.FindPart(""), nullptr);
}

// Ends the parts from inside a broadcast or a command, as a nested modal loop does
// when the session ends while a part shows a box.
class StoppingPart : public IApplicationPart {
 public:
  explicit StoppingPart(Application& app) : app_(app) {}
  ~StoppingPart() override { journal.push_back("Stopper:freed"); }
  void ApplySettings(const Settings&, const Settings&) override {
    // Runs while the application is still walking its parts. This object must outlive the call,
    // since its own code goes on afterwards.
    app_.StopParts();
    journal.push_back("Stopper:back from stop");
  }
  void OnCommandExecuted(const BaseCommand&) override { throw std::runtime_error("broken part"); }
  void Stop() override { journal.push_back("Stopper:stop"); }

 private:
  Application& app_;
};

TEST_F(ApplicationTest, AStopDuringABroadcastStopsAtOnceAndFreesThePartsWhenTheBroadcastIsOver) {
  // Placed second so that one part has heard of the change before the stop, and two are left that
  // must not hear of it.
  app.parts.emplace(app.parts.begin() + 1, "Stopper", std::make_unique<StoppingPart>(app));
  Settings updated;
  updated.Workspaces = {"a", "b"};
  app.ApplySettings(updated);
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "First:apply0->2 app0",
                         "First:stop", "Stopper:stop", "Second:stop", "Third:stop",  // the windows come back now
                         "Stopper:back from stop",                                    // its code still runs
                         "First:freed", "Stopper:freed", "Second:freed", "Third:freed"}));
  EXPECT_TRUE(app.parts.empty());
  EXPECT_TRUE(app.Stopped());
  // The broadcast ends there: the rest are not told, and the record is not adopted.
  EXPECT_TRUE(app.settings.Workspaces.empty());
  // From here on nothing may be written: a stopped application refuses the command without
  // executing it, and a second stop does nothing.
  journal.clear();
  FixedCommand late(11, true);
  EXPECT_FALSE(app.ExecuteCommand(&late));
  app.StopParts();
  EXPECT_TRUE(journal.empty());
}

// Notes at its stop whether the application still names a workspace manager.
class ManagerWatchingPart : public IApplicationPart {
 public:
  explicit ManagerWatchingPart(Application& app) : app_(app) {}
  void Stop() override { journal.push_back(app_.virtualDesktops ? "Watcher:manager named" : "Watcher:manager gone"); }

 private:
  Application& app_;
};

TEST_F(ApplicationTest, ThePartsThatStopAfterTheWorkspaceManagerNoLongerReachIt) {
  auto* desktops = new VirtualDesktopPart();
  // The manager goes first so that its stop comes before the watcher's. The list owns it;
  // virtualDesktops is only a second pointer to the same object, and has to be cleared before
  // later parts could follow it.
  app.parts.emplace(app.parts.begin(), "VirtDesks", std::unique_ptr<IApplicationPart>(desktops));
  app.virtualDesktops = desktops;
  app.RegisterPart("Watcher", new ManagerWatchingPart(app));
  app.StopParts();
  // Searches for one line because the journal also holds those of the three fixture parts.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "Watcher:manager gone"), journal.end());
  EXPECT_EQ(app.virtualDesktops, nullptr);
}

TEST_F(ApplicationTest, ACommandOrAPartThatThrowsEndsNothing) {
  class ThrowingCommand : public BaseCommand {
   public:
    ThrowingCommand() : BaseCommand(16) {}
    bool Execute() override { throw std::logic_error("broken command"); }
  };
  ThrowingCommand throwing;
  EXPECT_FALSE(app.ExecuteCommand(&throwing));
  // In front of the others, so its exception comes before they are told. The command still counts
  // as successful and all three still get their notice.
  app.parts.emplace(app.parts.begin(), "Stopper", std::make_unique<StoppingPart>(app));
  FixedCommand command(3, true);
  EXPECT_TRUE(app.ExecuteCommand(&command));
  EXPECT_EQ(journal, (std::vector<std::string>{"execute3", "First:command3", "Second:command3", "Third:command3"}));
}

}  // namespace
