#include "app/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/IApplicationPart.h"
#include "commands/BaseCommand.h"

namespace {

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
    journal.push_back("execute" + std::to_string(id));
    return result_;
  }

 private:
  bool result_;
};

class ApplicationTest : public testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    for (const char* name : {"First", "Second", "Third"}) app.RegisterPart(name, new JournalPart(name, app));
  }
  Application app;
};

TEST_F(ApplicationTest, EveryBroadcastVisitsThePartsInRegistrationOrder) {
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
                         "First:stop", "First:freed", "Second:stop", "Second:freed", "Third:stop", "Third:freed"}));
  EXPECT_TRUE(app.parts.empty());
}

TEST_F(ApplicationTest, TheNewRecordIsInForceOnlyAfterEveryPartSawTheChange) {
  app.settings.SetDefaults();
  Settings updated = app.settings;
  updated.Workspaces = {"Only"};
  // The settings file cannot be written here (no path): the change stays in memory.
  app.ApplySettings(updated);
  EXPECT_EQ(journal.front(), "First:apply4->1 app4");
  EXPECT_EQ(app.settings.Workspaces, std::vector<std::string>{"Only"});
}

TEST_F(ApplicationTest, AFailedCommandTellsNoPart) {
  FixedCommand refused(10, false);
  EXPECT_FALSE(app.ExecuteCommand(&refused));
  EXPECT_FALSE(app.ExecuteCommand(nullptr));
  EXPECT_FALSE(app.ExecuteCommandById(-1));
  EXPECT_FALSE(app.ExecuteCommandById(18));
  EXPECT_EQ(journal, std::vector<std::string>{"execute10"});
}

TEST_F(ApplicationTest, FindPartMatchesTheFirstExactName) {
  JournalPart* duplicate = new JournalPart("Second-duplicate", app);
  app.RegisterPart("Second", duplicate);
  EXPECT_EQ(app.FindPart("Second"), app.parts[1].second.get());
  EXPECT_NE(app.FindPart("Second"), duplicate);
  EXPECT_EQ(app.FindPart("second"), nullptr);
  EXPECT_EQ(app.FindPart("Fourth"), nullptr);
  EXPECT_EQ(app.FindPart(""), nullptr);
}

}  // namespace
