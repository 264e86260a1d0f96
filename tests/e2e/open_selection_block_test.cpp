// A selection block left open (a select_begin without its select_end) takes
// only lines of ids: any other line, of whatever category, is refused with
// a message naming the open block instead of being swallowed unseen, in the
// real client driven over its driver link; a block is recorded whole, live
// or refused as its end went.  The categories are walked from the command
// tables, so a category added later is walked too.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_init.h"
#include "case_servers.h"
#include "client/cmd_tables.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"

namespace {

using std::chrono::seconds;

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

struct Walked {
  std::string opener;  // the category whose select_begin opens the block
  std::string line;    // a line of the category: its first keyword that is no block mark
};

// One line of every category, with the block opened by the category's own
// select_begin where it has one (else by "part:").
std::vector<Walked> walked_lines() {
  app_init();  // the command tables of this process, as the client has them
  std::vector<Walked> out;
  for (int k = 0; k < CMD_NCATEGORIES; k++) {
    const Cmd_category_rec &cat = Cmds_cat[k];
    Walked w{"part:", std::string(cat.name) + " select_all"};
    bool first = true;
    for (const Cmd_keyword_rec *kw = cat.keywords; kw && kw->keyword[0]; kw++) {
      if (kw->type == 'b') w.opener = cat.name;
      if (kw->type == 'b' || kw->type == 'e' || kw->keyword[0] == '.' || !first) continue;
      w.line = std::string(cat.name) + " " + kw->keyword;
      first = false;
    }
    out.push_back(w);
  }
  return out;
}

TEST(OpenSelectionBlock, EveryCategorysLineIsRefusedNamingTheBlock) {
  const std::vector<Walked> lines = walked_lines();
  ASSERT_EQ(lines.size(), (size_t)CMD_NCATEGORIES);
  qtest::DrivenClient c({});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  const auto said_since = [&](size_t from) {
    std::string err = c.client->err().substr(from);
    for (char &ch : err)
      if (ch == '\n') ch = ' ';  // (a long message is broken at a blank)
    return err;
  };
  std::string walked;
  for (const Walked &w : lines) {
    SCOPED_TRACE(w.line);
    ASSERT_EQ(c.driver.send(w.opener + " select_begin"), "ok") << c.client->err();
    // Lines of ids are what the block is for.
    EXPECT_EQ(c.driver.send(" 1 2"), "ok") << c.client->err();
    const size_t from = c.client->err().size();
    EXPECT_EQ(c.driver.send(w.line), "ERROR") << said_since(from);
    const std::string said = said_since(from);
    EXPECT_NE(said.find("The line \"" + w.line + "\" was not run: a selection block is open (" +
                        w.opener + " select_begin without its select_end)"),
              std::string::npos)
        << said;
    walked += " [" + w.line + "]";
  }
  printf("lines walked inside an open block:%s\n", walked.c_str());

  // The picture is not saved inside the block, and is once it is closed.
  qtest::TempDir dir("qselblock");
  const std::string prefix = dir.file("shot");
  ASSERT_EQ(c.driver.send("file: image_format tiff"), "ok") << c.client->err();
  ASSERT_EQ(c.driver.send("file: image_file " + prefix), "ok") << c.client->err();
  ASSERT_EQ(c.driver.send("part: select_begin"), "ok") << c.client->err();
  EXPECT_EQ(c.driver.send("file: save_image"), "ERROR") << c.client->err();
  EXPECT_FALSE(exists(prefix + ".tif"));
  EXPECT_EQ(c.driver.send("file: save_image"), "ok") << c.client->err();
  EXPECT_TRUE(exists(prefix + ".tif")) << c.client->err();
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

// Every kind of selection block of every category (each begin row of the
// command tables with the end row after it), given an id and ended: the
// session record holds the whole block one way, live when its end ran and
// all as refused comments when its end was refused, so that the record
// replays to its end.
TEST(OpenSelectionBlock, EachBlockIsRecordedWholeAsItsEndWent) {
  app_init();  // the command tables of this process, as the client has them
  struct Kind {
    std::string begin, end;
  };
  std::vector<Kind> kinds;
  for (int k = 0; k < CMD_NCATEGORIES; k++) {
    const std::string cat = Cmds_cat[k].name;
    for (const Cmd_keyword_rec *kw = Cmds_cat[k].keywords; kw && kw->keyword[0]; kw++)
      if (kw->type == 'b')
        for (const Cmd_keyword_rec *e = kw + 1; e->keyword[0]; e++)
          if (e->type == 'e') {
            kinds.push_back({cat + " " + kw->keyword, cat + " " + e->keyword});
            break;
          }
  }
  ASSERT_FALSE(kinds.empty());
  qtest::DrivenClient c({});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  ASSERT_EQ(c.driver.send("command: delay 0"), "ok") << c.client->err();
  std::vector<std::string> answers;
  std::string walked;
  int refused = 0;
  for (const Kind &k : kinds) {
    ASSERT_EQ(c.driver.send(k.begin), "ok") << k.begin << c.client->err();
    ASSERT_EQ(c.driver.send(" 4321"), "ok") << k.begin << c.client->err();
    answers.push_back(c.driver.send(k.end));
    refused += answers.back() == "ERROR";
    walked += " [" + k.begin + " .. " + k.end + ": " + answers.back() + "]";
  }
  printf("selection blocks walked:%s\n", walked.c_str());
  EXPECT_GT(refused, 0) << "no block's end was refused: nothing was walked" << walked;

  const std::string record = qtest::session_record_name(c.client->err());
  ASSERT_NE(record, "") << c.client->err();
  const std::string text = qtest::read_file(record);
  for (size_t i = 0; i < kinds.size(); i++) {
    const Kind &k = kinds[i];
    const std::string block = k.begin + "\n 4321\n" + k.end + "\n";
    const std::string comments =
        "# refused: " + k.begin + "\n# refused:  4321\n# refused: " + k.end + "\n";
    const bool ran = answers[i] == "ok";
    EXPECT_NE(text.find(ran ? "\n" + block : comments), std::string::npos)
        << k.begin << " " << answers[i] << "\n" << text;
    EXPECT_EQ(text.find(ran ? comments : "\n" + k.begin + "\n"), std::string::npos)
        << k.begin << " " << answers[i] << "\n" << text;
  }
  // The record replays to its end (from a copy: the record grows as it plays).
  qtest::TempDir dir("qselrecord");
  const std::string copy = dir.file("record.cmd");
  qtest::write_file(copy, text);
  const size_t from = c.client->err().size();
  EXPECT_EQ(c.driver.send("play: " + copy, 60000), "ok") << c.client->err().substr(from);
  EXPECT_EQ(c.client->err().find("never ended", from), std::string::npos)
      << c.client->err().substr(from);
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

}  // namespace
