// A typed line's value that is not a number the keyword takes: the line is
// refused (the driver gets ERROR) with the category's own message where it
// has one, followed by a message that names the category, the keyword and
// the value as typed, whichever category reads it; the client serves the
// next line. A whole number written with a fraction, as older record files
// write them, is taken.
#include <gtest/gtest.h>
#include <strings.h>

#include <cctype>
#include <cstring>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "app/app_init.h"
#include "case_servers.h"
#include "client/cmd_tables.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"
#include "model_client.h"

namespace {

using std::chrono::seconds;

// Standard error's text as one line: a long message is broken at a blank.
std::string flat(std::string err) {
  for (char &ch : err)
    if (ch == '\n') ch = ' ';
  return err;
}

TEST(TypedLineValues, ARefusedValueIsNamedWithItsKeyword) {
  qtest::DrivenClient c({"-c"});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  ASSERT_TRUE(c.servers.wait_started(1)) << c.client->err();
  struct Row {
    const char *line;
    const char *own;  // the category's own message, shown first ("" none)
    const char *message;
  } rows[] = {
      {"isos: value abc", "value: Bad parameter",
       "isos: value - Bad parameter: \"abc\" is not a number."},
      {"isos: value 1e999", "", "isos: value - Bad parameter: \"1e999\" is too large a number."},
      {"clip: value nan", "", "clip: value - Bad parameter: \"nan\" is not a number."},
      {"clip: value 1.5x", "clip: Bad parameter",
       "clip: value - Bad parameter: \"1.5x\" is not a number."},
      {"view_transf: rotate 1 1e999 0", "",
       "view_transf: rotate - Bad parameter: \"1e999\" is too large a number."},
      {"view_transf: rotate 1 abc 0", "view_transf: Incorrect transform parameter.",
       "view_transf: rotate - Bad parameter: \"abc\" is not a number."},
      {"command: delay soon", "command:  incorrect delay value",
       "command: delay - Bad parameter: \"soon\" is not a number."},
      {"function: value twelve", "",
       "function: value - Bad parameter: \"twelve\" is not a number."},
      {"function: #_of_levels inf", "",
       "function: #_of_levels - Bad parameter: \"inf\" is not a number."},
      {"varextcfd: gas_constant -nan", "",
       "varextcfd: gas_constant - Bad parameter: \"-nan\" is not a number."},
      {"varextcfd: gas_constant R", "",
       "varextcfd: gas_constant - Bad parameter: \"R\" is not a number."},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.line);
    const size_t from = c.client->err().size();
    EXPECT_EQ(c.driver.send(r.line), "ERROR") << c.client->err();
    const std::string err = flat(c.client->err().substr(from));
    const size_t named = err.find(r.message);
    EXPECT_NE(named, std::string::npos) << err;
    if (r.own[0]) {
      const size_t own = err.find(r.own);
      EXPECT_NE(own, std::string::npos) << err;
      EXPECT_LT(own, named) << err;
    }
  }
  // A whole number written with a fraction is taken as the whole number.
  EXPECT_EQ(c.driver.send("command: delay 0.000000"), "ok") << c.client->err();
  EXPECT_EQ(c.driver.send("file: image_window_xy 640.000000 480.000000"), "ok") << c.client->err();
  EXPECT_EQ(c.driver.send("file: image_window_xy 640.5x 480"), "ERROR") << c.client->err();
  EXPECT_NE(c.client->err().find("file: image_window_xy - Bad parameter: \"640.5x\" is not a number."),
            std::string::npos) << c.client->err();
  EXPECT_EQ(c.driver.send("command: delay 0"), "ok") << "the next line is served";
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(seconds(30)), 0) << c.client->err();
}

// Lines whose processors read their numbers from their own text (a word of
// a text row, the value after "N=") refuse a word that is not a whole
// number the line takes, naming the category, the keyword and the value,
// with the mixed model read so that each line reaches its reading; a
// mistyped category word or keyword is named.
class TypedLineOwnNumbers : public qtest::ModelClientTest {};

TEST_F(TypedLineOwnNumbers, EveryOwnReadingNamesTheKeywordAndTheValue) {
  struct Row {
    const char *line;  // "{}" stands for the value
    const char *named;  // category and keyword as the refusal names them
    std::vector<std::string> before = {};  // lines that lead to it
  } rows[] = {
      {"part_num {}", "subset: part_num", {"subset: begin", "subset: begin_subsetdesc"}},
      {"variables: modify_parameter temperature param 3={}", "variables: modify_parameter"},
      {"part: updtparts {}", "part: updtparts"},
      {"part: viewport_vis on 1 {}", "part: viewport_vis"},
      {"function: over_time on {} 3", "function: over_time"},
      {"view: hidden_line ON {} 1 1", "view: hidden_line"},
      {"solution_time: timeset_select 1 {}", "solution_time: timeset_select"},
      {"viewport: new {}", "viewport: new"},
      {"case: viewports 1 {}", "case: viewports"},
      {"format: replace {} %.3f", "format: replace"},
      {"text: new_or_mod_text {} hello", "text: new_or_mod_text"},
      {"line: new_or_mod_line {}", "line: new_or_mod_line"},
      {"logo: new_or_mod_logo {} logo.xpm", "logo: new_or_mod_logo"},
      {"data_partbuild: n3scode {}", "data_partbuild: n3scode"},
      {"varextcfd: density {}", "varextcfd: density"},
      {"varextcfd: ratio_of_spec_heat {}", "varextcfd: ratio_of_spec_heat"},
  };
  const char *values[] = {"abc", "nan", "1e999", "12abc"};
  // Each line and what its refusal must say.
  std::vector<std::pair<std::string, std::string>> lines = {
      {"foo: bar", "\"foo:\" is not a command category"},
      {"part: colorby_pallete", "part: colorby_pallete - There is no such keyword."},
      {"part: update_parent abc", "part: update_parent - There is no such keyword."},
      {"isos: colorby_pallete 3", "isos: colorby_pallete - There is no such keyword."},
      {"view_transf: rotat 1 abc 0", "view_transf: rotat - There is no such keyword."},
  };
  for (const Row &r : rows)
    for (const char *v : values) {
      std::string line = r.line;
      line.replace(line.find("{}"), 2, v);
      for (const std::string &b : r.before) lines.push_back({b, ""});
      lines.push_back({line, std::string(r.named) + " - Bad parameter: \"" + v + "\""});
    }
  for (const auto &l : lines) {
    SCOPED_TRACE(l.first);
    const size_t from = c_->client->err().size();
    if (l.second.empty()) {
      ASSERT_EQ(send(l.first), "ok") << c_->client->err();
      continue;
    }
    EXPECT_EQ(send(l.first), "ERROR");
    const std::string err = flat(c_->client->err().substr(from));
    EXPECT_NE(err.find(l.second), std::string::npos) << err;
    EXPECT_EQ(err.find("Bad data passed to part_cmdproc()"), std::string::npos) << err;
  }
  EXPECT_EQ(send("command: delay 0"), "ok") << "the next line is served";
}

// Every value of every numeric row (d or f) of every category's table, fed
// a word that is no number, fails its line naming the category, the
// keyword and the word, whichever way the category's processor reads its
// values; the rows are walked from the command tables as the client has
// them, so a row or a category added later is walked too. The placeholder
// categories, which take any line, and the shell's are left out, and so
// are the rows that carry a colour's second and third values ("1", "2"),
// which are never typed alone.
TEST_F(TypedLineOwnNumbers, EveryNumericRowOfEveryCategoryNamesItsValue) {
  app_init();  // the command tables of this process, as the client has them
  const char *values[] = {"abc", "nan", "1e999", "12abc"};
  struct Line {
    std::string line, named;
  };
  std::vector<Line> lines;
  for (int k = 0; k < CMD_NCATEGORIES; k++) {
    const Cmd_category_rec &cat = Cmds_cat[k];
    if (cat.proc == cmd_test_proc || k == CMD_CAT_SHELL) continue;
    for (const Cmd_keyword_rec *kw = cat.keywords; kw && kw->keyword[0]; kw++) {
      // (A keyword with a blank in it is no word a line can give.)
      if ((kw->type != 'd' && kw->type != 'f') || kw->nvalues < 1 || isdigit((unsigned char)kw->keyword[0]) ||
          strchr(kw->keyword, ' '))
        continue;
      // A keyword an earlier row holds reaches that row.
      bool earlier = false;
      for (const Cmd_keyword_rec *e = cat.keywords; e != kw; e++)
        earlier = earlier || strcasecmp(e->keyword, kw->keyword) == 0;
      if (earlier) continue;
      const std::string head = std::string(cat.name) + " " + kw->keyword;
      const std::string named = head + " - Bad parameter: \"";
      // Each word as the first value, the others good numbers.
      for (const char *v : values) {
        std::string line = head + " " + v;
        for (int i = 1; i < kw->nvalues; i++) line += " 1";
        lines.push_back({line, named + v + "\""});
      }
      // A word that is no number as the last value.
      if (kw->nvalues > 1) {
        std::string line = head;
        for (int i = 1; i < kw->nvalues; i++) line += " 1";
        lines.push_back({line + " 12abc", named + "12abc\""});
      }
    }
  }
  ASSERT_FALSE(lines.empty());
  for (const Line &l : lines) {
    SCOPED_TRACE(l.line);
    const size_t from = c_->client->err().size();
    EXPECT_EQ(send(l.line), "ERROR");
    const std::string err = flat(c_->client->err().substr(from));
    EXPECT_NE(err.find(l.named), std::string::npos) << err;
  }
  EXPECT_EQ(send("command: delay 0"), "ok") << "the next line is served";
}

}  // namespace
