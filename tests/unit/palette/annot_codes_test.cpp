// Coded annotation texts against scripted case servers: the bytes of "send
// strings" and the description lines it brings, constants through the
// number formats, part values and names, the date, codes of no kind or of a
// case without a server, and the texts that could loop, overflow or misuse
// a format.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "case_peer.h"
#include "model/annotation.h"
#include "model/case_files.h"
#include "model/part_attr.h"
#include "palette/annot_codes.h"
#include "test_variables.h"
#include "variables/var_table.h"

namespace {

using namespace qtest;

// The reply of "send strings": the given entries filled, the others empty.
Bytes headers(const std::vector<std::pair<int, std::string>> &filled) {
  std::vector<std::string> e(ANNOT_HEADER_ENTRIES);
  for (auto &f : filled) e[f.first] = f.second;
  Bytes b;
  for (const std::string &s : e) b = b + (s.empty() ? i32(0) : i32(1) + str(s));
  return b;
}

class AnnotCodes : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    text_line_init();
    for (int c = 0; c < MAX_CASES; c++) Gexist[c] = Mexist[c] = 0;
  }
  void TearDown() override {
    text_line_init();
    for (int c = 0; c < MAX_CASES; c++) Gexist[c] = Mexist[c] = 0;
    PartsTest::TearDown();
  }
  // A variable row named name on case 0 with server id sid.
  int variable(const char *name, int id, int type, int sid, bool active = true) {
    Variable_rec v{};
    snprintf(v.name, sizeof v.name, "%s", name);
    v.id = id;
    v.type = type;
    v.active = active;
    for (int &s : v.server_id) s = -1;
    v.server_id[0] = sid;
    return rows_.add(v);
  }
  // The displayed text of a new text of raw text; stdout into *out.
  static std::string shown(const std::string &raw, std::string *out = nullptr) {
    testing::internal::CaptureStdout();
    int slot = make_new_text_annotation(raw.c_str());
    std::string o = testing::internal::GetCapturedStdout();
    if (out) *out = o;
    return slot < 0 ? "<no slot>" : Annot_texts[slot].text;
  }
  TestVariables rows_;
};

TEST_F(AnnotCodes, GeometryLineAndDateFromTheServer) {
  CaseLink &a = connect_case(0);
  Gexist[0] = 1;
  ScriptedCase server(&a.peer, {{str("send strings"), headers({{0, "Geometry line one"}})}});
  std::string text = shown("<\\\\geom C1 1\\\\> <\\\\date\\\\>");
  EXPECT_EQ(server.finish(), "");
  EXPECT_TRUE(std::regex_match(
      text, std::regex("Geometry line one [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] "
                       "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}")))
      << text;
}

TEST_F(AnnotCodes, ConstantsPrintedByTheFormatsKind) {
  connect_case(0);  // no header code: nothing is asked
  int r = variable("pi", 40, -1, 3);
  float v = 3.14159f;
  ASSERT_EQ(what_are_constants(Variables[r].id, &v, 1), 1);
  variable("off", 41, -1, 4, false);
  struct Case {
    const char *raw, *want;
  } cases[] = {
      {"<\\\\cnst C1 \"%.2f\" pi\\\\>", "3.14"},
      {"pi=<\\\\cnst C1 \"%d\" pi\\\\>.", "pi=3."},
      {"<\\\\cnst C1 \"%s\" pi\\\\>", " "},      // not a number format
      {"<\\\\cnst C1 \"%n\" pi\\\\>", " "},
      {"<\\\\cnst C1 \"%.2f\" off\\\\>", " "},   // not active
      {"<\\\\cnst C1 \"%.2f\" none\\\\>", " "},  // no such variable
  };
  for (const Case &c : cases) EXPECT_EQ(shown(c.raw), c.want) << c.raw;
}

TEST_F(AnnotCodes, UnknownCodesAndCasesWithoutAServerGiveABlankAndTheMessage) {
  CaseLink &a = connect_case(0);
  struct Case {
    const char *raw;
    int asked;  // "send strings" exchanges: a header code asks the connected cases
  } cases[] = {{"[<\\\\what C1\\\\>]", 0}, {"[<\\\\geom C3 1\\\\>]", 1},
               {"[<\\\\meas\\\\>]", 1}, {"[<\\\\cnst C2 \"%d\" pi\\\\>]", 0}};
  for (const Case &c : cases) {
    text_line_init();
    std::vector<CaseStep> steps;
    for (int k = 0; k < c.asked; k++) steps.push_back({str("send strings"), headers({})});
    ScriptedCase server(&a.peer, steps);
    std::string out;
    EXPECT_EQ(shown(c.raw, &out), "[ ]") << c.raw;
    EXPECT_EQ(out, "could not parse annotation code....\n") << c.raw;
    EXPECT_EQ(server.finish(), "") << c.raw;
  }
}

TEST_F(AnnotCodes, HeaderCodesTakeTheirEntriesOrABlank) {
  CaseLink &a = connect_case(0);
  Gexist[0] = 1;
  Mexist[0] = 1;
  variable("geomX", 5, 0, 7);  // a name holding a keyword stays a variable name
  variable("far", 6, 0, 305);  // its entry would lie beyond the reply
  const std::string code_line = "loop <\\\\geom C1 1\\\\>";
  Bytes reply = headers({{0, code_line}, {1, "second"}, {17, "temperature in K"}, {12, "x"}});
  struct Case {
    const char *raw, *want;
  } cases[] = {
      {"<\\\\geom C1 2\\\\>", "second"},
      {"<\\\\geom C1 0\\\\>", " "},
      {"<\\\\geom C1 400\\\\>", " "},
      {"<\\\\vari C1 geomX\\\\>", "temperature in K"},
      {"<\\\\vari C1 far\\\\>", " "},
      {"<\\\\meas C1\\\\>", "loop <\\\\geom C1 1\\\\>"},  // a line holding a code is not expanded again
      {"<\\\\geom C1 1\\\\>", "loop <\\\\geom C1 1\\\\>"},
  };
  for (const Case &c : cases) {
    text_line_init();
    ScriptedCase server(&a.peer, {{str("send strings"), reply}});
    EXPECT_EQ(shown(c.raw), c.want) << c.raw;
    EXPECT_EQ(server.finish(), "") << c.raw;
  }
}

TEST_F(AnnotCodes, PartValuesAndNames) {
  Part_rec *iso = model_part(2, "iso");
  Part_rec *plane = model_part(3, "plane");
  Part_rec *slanted = model_part(4, "slanted");
  ASSERT_TRUE(iso && plane && slanted);
  iso->type = PART_ISOSURFACE;
  iso->attributes[55] = 0;
  iso->attributes[52] = 2.5f;
  plane->type = slanted->type = PART_CLIP;
  const float flat[9] = {1.5f, 0, 0, 1.5f, 1, 0, 1.5f, 1, 1};
  const float tilted[9] = {0, 0, 0, 1, 1, 0, 2, 0, 1};
  for (int k = 0; k < 9; k++) {
    plane->attributes[SLOT_TOOL_P1 + k] = flat[k];
    slanted->attributes[SLOT_TOOL_P1 + k] = tilted[k];
  }
  for (Part_rec *p : {iso, plane, slanted}) p->attributes[SLOT_ACTIVE] = 1;
  plane->attributes[SLOT_CLIP_TOOL] = slanted->attributes[SLOT_CLIP_TOOL] = CLIP_TOOL_PLANE;
  struct Case {
    const char *raw, *want;
  } cases[] = {
      {"<\\\\pval \"%.3e\" 2\\\\>", "2.500e+00"}, {"<\\\\pval \"%.3e\" 3\\\\>", "1.500e+00"},
      {"<\\\\pval \"%.3e\" 4\\\\>", " "},         {"<\\\\pval \"%d\" 2\\\\>", "2"},
      {"<\\\\pval \"%.3e\" 9\\\\>", " "},         {"<\\\\pval \"%.3e\" 5000\\\\>", " "},
      {"<\\\\pdes 3\\\\>", "plane"},             {"<\\\\vers\\\\>", "Quivane Version 7.1.0"},
  };
  for (const Case &c : cases) EXPECT_EQ(shown(c.raw), c.want) << c.raw;
  iso->attributes[SLOT_ACTIVE] = 0;
  EXPECT_EQ(shown("<\\\\pdes 2\\\\>"), " ");
}

TEST_F(AnnotCodes, UnclosedCodesLongResultsAndTheSwitch) {
  EXPECT_EQ(shown("a <\\\\vers b"), "a <\\\\vers b");
  EXPECT_EQ(shown("b \\\\> <\\\\vers\\\\>"), "b \\\\> Quivane Version 7.1.0");
  std::string four = "<\\\\vers\\\\><\\\\vers\\\\><\\\\vers\\\\><\\\\vers\\\\>";
  std::string text = shown(four);
  EXPECT_EQ(text.size(), (size_t)ANNOT_SHOWN_LEN);
  EXPECT_EQ(text.substr(0, 42), "Quivane Version 7.1.0Quivane Version 7.1.0");
  // switched off: the displayed texts stay
  int saved = Txtdyn;
  Txtdyn = 0;
  strcpy(Annot_texts[0].text, "kept");
  load_dynamic_strings();
  EXPECT_STREQ(Annot_texts[0].text, "kept");
  Txtdyn = saved;
  int start, end;
  sub_string_in_string("ab<\\\\cd", "<\\\\", &start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 4);
  sub_string_in_string("abc", "x", &start, &end);
  EXPECT_EQ(start, -1);
}

}  // namespace
