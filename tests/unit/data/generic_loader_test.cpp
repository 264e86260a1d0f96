// The generic part loader's command path against a scripted case server
// (the requests, and the build text each new part keeps), the formats the
// data section offers under reader preferences and server readers, and the
// refusals of the section's Okay and of "Data (Part Loader)...".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "client/command_dlog.h"
#include "data/data_cmdproc.h"
#include "data/data_section.h"
#include "data/generic_loader.h"
#include "data/part_create.h"
#include "data/partbuild.h"
#include "data/reader_prefs.h"
#include "data/readcmds.h"
#include "data_fixture.h"
#include "state/partbuild_text.h"

using namespace qtest;

namespace {

// The message the client sends ahead of a creation request: the command word, then 5000 part
// numbers that are all -1 because these tests start with no parts. The request carries no reply,
// so the script only has to match it.
Bytes no_parts_map() { return str("use part numbers") + ints(std::vector<int>(5000, -1)); }

// A missing part and a part without build text both give an empty string, so either one fails a
// comparison with a readable difference instead of crashing on a null pointer.
std::string text_of(int number) {
  Part_rec *p = part_by_number(number);
  return p && p->build_text ? p->build_text : "";
}

}  // namespace

class GenericLoader : public ReadingTest {
 protected:
  void SetUp() override {
    ReadingTest::SetUp();
    partbld_vals_reset();
    cmd_select_reset();
    // Slot 0 is marked as holding a read case in the case file format. With Gexist at 0 the part
    // loader entry refuses to open, as the refusal rows further down show.
    Data_format[0] = DATA_FORMAT_CASEFILE;
    Gexist[0] = 1;
  }
  void TearDown() override {
    // These are process-wide globals, so they go back to their starting values before the base
    // class tears down; otherwise the next test would see a case that is no longer there.
    Gexist[0] = 0;
    Data_format[0] = DATA_FORMAT_CASEFILE;
    partbld_vals_reset();
    ReadingTest::TearDown();
  }
  // The lines are given without the "data_partbuild: " prefix that direct calls of cmd_process
  // need and that the kept text shows.
  void run(const std::vector<std::string> &lines) { run_partbuild_lines(lines); }
};

TEST_F(GenericLoader, OneStructuredPartByCommandsKeepsItsElevenLines) {
  CaseLink &s = connect_case(0);
  // A 1 offers a structured record and a 0 an unstructured one, so here selection number and
  // record number are the same.
  offer_records({1, 1, 1});
  int dims[3] = {17, 9, 5};
  // Record 3 gets the sizes 17, 9 and 5, so that the ranges given below, 1 17, 1 9 and 1 5, fit it
  // exactly.
  memcpy(Pbuild[0][2].dims, dims, sizeof dims);
  // The creation request holds the part count, 1 for structured, the record number, then from, to
  // and step for i, j and k (1 17 1, 1 9 1, 1 5 2), and a last int that is 1 for domain inside and
  // 2 for domain all. The reply gives the count, the new part numbers, the records they came from,
  // and a closing 0.
  ScriptedCase server(
      &s.peer,
      std::vector<CaseStep>{{no_parts_map()},
                            {str("create quivane parts") + i32(1) + i32(1) + ints({3}) +
                                 ints({1, 17, 1, 1, 9, 1, 1, 5, 2}) + i32(1),
                             i32(1) + ints({1}) + ints({3}) + i32(0)}} +
          new_parts_load_steps({1}, 0) + std::vector<CaseStep>{{str("stop quivane parts")}});
  run({"begin", "data_type structured", "select_begin", "3", "select_end", "domain inside",
       "noderange_i 1 17", "noderange_j 1 9", "noderange_k 1 5", "nodestep 1 1 2", "create", "end"});
  // An empty result means the client sent just what the script expected; any other text describes
  // where the two parted.
  EXPECT_EQ(server.finish(), "");
  ASSERT_EQ(Num_p_loaded, 1);
  // The begin and end lines are not kept, while a description line appears although no command
  // gave one. Its trailing space counts, and the last line has no newline.
  EXPECT_EQ(text_of(1),
            "# data_partbuild: data_type structured\n"
            "# data_partbuild: select_begin\n"
            "#          3\n"
            "# data_partbuild: select_end\n"
            "# data_partbuild: domain inside\n"
            "# data_partbuild: noderange_i 1 17\n"
            "# data_partbuild: noderange_j 1 9\n"
            "# data_partbuild: noderange_k 1 5\n"
            "# data_partbuild: nodestep 1 1 2\n"
            "# data_partbuild: description \n"
            "# data_partbuild: create");
}

// A structured part by commands without its node ranges or its step line
// is refused before the server is asked, naming the lines it lacks.
TEST_F(GenericLoader, StructuredPartByCommandsNamesTheRangesAndStepsItLacks) {
  // The rows go from nothing given to ranges needed by nobody: with two blocks selected, each
  // block takes its own whole ranges, so only the step line is missing there.
  struct {
    const char *what;
    std::vector<std::string> lines;  // before "create"
    std::vector<std::string> named, not_named;
  } rows[] = {
      {"nothing given",
       {"select_begin", "2", "select_end"},
       {"noderange_i FROM TO", "noderange_j FROM TO", "noderange_k FROM TO", "nodestep I J K"},
       {}},
      {"a range and the steps missing",
       {"select_begin", "2", "select_end", "noderange_i 1 10", "noderange_k 1 4"},
       {"noderange_j FROM TO", "nodestep I J K"},
       {"noderange_i", "noderange_k"}},
      {"two blocks without steps (their ranges are whole)",
       {"select_begin", "1 2", "select_end"},
       {"nodestep I J K"},
       {"noderange"}},
  };
  // The category index is looked up once, because dpbld_ref takes it in each row.
  const int cat = cmd_find_category("data_partbuild:");
  for (auto &r : rows) {
    SCOPED_TRACE(r.what);
    partbld_vals_reset();
    // Records 1 and 3 are structured. Selection numbers count only records of the chosen kind, so
    // "2" means record 3 here.
    offer_records({1, 0, 1});
    std::vector<std::string> lines = {"data_type structured"};
    lines.insert(lines.end(), r.lines.begin(), r.lines.end());
    // All lines except create are run first, so that the capture below holds just what the refusal
    // prints.
    run(lines);
    testing::internal::CaptureStderr();
    EXPECT_EQ(cmd_process("data_partbuild: create"), -1);
    // This call stays inside the capture, so anything it writes is part of the text examined
    // below.
    dpbld_ref(cat);
    std::string err = testing::internal::GetCapturedStderr();
    // The message may be broken over several lines. With newlines turned into spaces, the searches
    // below match wherever the breaks fall.
    std::replace(err.begin(), err.end(), '\n', ' ');
    EXPECT_NE(err.find("The structured part cannot be created: no line gave its"), std::string::npos)
        << err;
    // The specific refusal must stand alone, without the general creation error after it.
    EXPECT_EQ(err.find("Error creating Quivane part(s)."), std::string::npos) << err;
    for (const std::string &k : r.named)
      EXPECT_NE(err.find("\"data_partbuild: " + k + "\""), std::string::npos) << k << ": " << err;
    // Lines that were given are looked for only after "Missing:", since the text before it may
    // mention ranges in general. The assertion has to stop the test here, because substr with npos
    // would throw.
    const size_t at = err.find("Missing:");
    ASSERT_NE(at, std::string::npos) << err;
    const std::string missing = err.substr(at);
    for (const std::string &k : r.not_named)
      EXPECT_EQ(missing.find(k), std::string::npos) << k << ": " << err;
    // No server is scripted in this test, so a part could only appear if the refusal had failed to
    // stop the creation.
    EXPECT_EQ(Num_p_loaded, 0);
  }
}

// Several parts in one creation: each keeps the text with its own
// selection number and, when structured, its own whole ranges.
TEST_F(GenericLoader, EachPartOfACreationSelectsItselfAlone) {
  // The request carries record numbers and the kept text carries selection numbers. In the first
  // row kinds 0 1 0 0 make unstructured records 1, 3 and 4, which are kept as selections 1, 2 and
  // 3. In the second row the ranges 1 10, 1 7 and 1 4 come from the records' own sizes, combined
  // with the steps 1 2 1.
  struct {
    const char *what;
    std::vector<int> kinds;
    std::vector<std::string> lines;
    Bytes request;
    std::vector<std::string> selected;  // the selection line of part k
    std::vector<std::string> ranges;    // its noderange_i line ("" none)
  } rows[] = {
      {"three unstructured by select_all",
       {0, 1, 0, 0},
       {"data_type unstructured", "select_all", "create"},
       str("create quivane parts") + i32(3) + i32(0) + ints({1, 3, 4}),
       {"#          1", "#          2", "#          3"},
       {"", "", ""}},
      {"two structured, steps only",
       {1, 0, 1},
       {"data_type structured", "select_begin", "1 2", "select_end", "domain all", "nodestep 1 2 1",
        "create"},
       str("create quivane parts") + i32(2) + i32(1) + ints({1, 3}) + ints({1, 10, 1, 1, 7, 2, 1, 4, 1}) +
           i32(2) + ints({1, 10, 1, 1, 7, 2, 1, 4, 1}) + i32(2),
       {"#          1", "#          2"},
       {"# data_partbuild: noderange_i 1 10        ", "# data_partbuild: noderange_i 1 10        "}},
  };
  for (auto &r : rows) {
    SCOPED_TRACE(r.what);
    // Each row expects its new parts to be numbered from 1, so the parts of the row before have to
    // go first.
    clear_parts();
    partbld_vals_reset();
    CaseLink &s = connect_case(0);
    offer_records(r.kinds);
    int m = (int)r.selected.size();
    std::vector<int> numbers, sources;
    for (int k = 1; k <= m; k++) numbers.push_back(k);
    // The source records are those of the same kind as the first record: kinds 1 0 1 give 1 and 3.
    // A new row must therefore have its first record of the kind its commands select.
    for (int i = 0; i < (int)r.kinds.size(); i++)
      if ((r.kinds[i] != 0) == (r.kinds[0] != 0)) sources.push_back(i + 1);
    ScriptedCase server(&s.peer,
                        std::vector<CaseStep>{{no_parts_map()},
                                              {r.request, i32(m) + ints(numbers) + ints(sources) + i32(0)}} +
                            new_parts_load_steps(numbers, 0));
    run(r.lines);
    EXPECT_EQ(server.finish(), "");
    ASSERT_EQ(Num_p_loaded, m);
    for (int k = 0; k < m; k++) {
      std::string t = text_of(k + 1);
      // The selection line must stand directly between select_begin and select_end, so a part that
      // also listed the number of a sibling would fail here.
      EXPECT_NE(t.find("# data_partbuild: select_begin\n" + r.selected[k] + "\n# data_partbuild: select_end"),
                std::string::npos)
          << t;
      // Unstructured parts have no node ranges, which the rows mark with an empty string.
      if (!r.ranges[k].empty()) {
        EXPECT_NE(t.find(r.ranges[k] + "\n"), std::string::npos) << t;
      }
      // The closing line is 24 characters long, so this checks that the text ends right there,
      // with no newline or further command after it.
      EXPECT_EQ(t.substr(t.size() - 24), "# data_partbuild: create");
    }
  }
}

// An iblanked part of several parents names them all in its text: one
// selection placeholder per parent, each filled with its parent's number.
TEST_F(GenericLoader, IblankTextHoldsAPlaceForEveryParent) {
  CaseLink &s = connect_case(0);
  // The server's list is a count followed by the names. The script lets it be asked for twice in
  // this test.
  Bytes names = i32(2) + str("inside") + str("outside");
  ScriptedCase server(&s.peer, {{str("get bnd list"), names}, {str("get bnd list"), names}});
  // The type is given in capitals, yet the text below holds it as the server spells it, so the
  // name is matched without regard to case.
  run({"data_type structured", "select_begin", "4 7", "select_end", "iblank_type OUTSIDE"});
  // Parts 4 and 7 have no records here: the server is asked for nothing
  // more, and nothing is made.
  EXPECT_GE(cmd_process("data_partbuild: create_iblank"), 0);
  EXPECT_EQ(server.finish(), "");
  EXPECT_EQ(Num_p_loaded, 0);
  // Each parent's placeholder is filled with its number once the part is asked for.
  EXPECT_STREQ(Data_pbuildcmds,
               "# data_partbuild: description \n"
               "# data_partbuild: data_type structured\n"
               "# data_partbuild: select_begin\n"
               "#          4\n#          7\n"
               "# data_partbuild: select_end\n"
               "# data_partbuild: iblank_type outside\n"
               "# data_partbuild: create_iblank");
  // The first argument counts the parents from 0 and the second is the number to write. Afterwards
  // both numbers must still follow select_begin in their order, with the next line intact behind
  // them.
  pbuildcmds_fill_selection(0, 4);
  pbuildcmds_fill_selection(1, 7);
  EXPECT_NE(std::string(Data_pbuildcmds).find("select_begin\n#          4\n#          7\n#"),
            std::string::npos)
      << Data_pbuildcmds;
}

TEST_F(GenericLoader, BuildTextGoesOnlyToARecordedPart) {
  // Part 7 has not been recorded yet, so there is nowhere to keep the text and the call reports
  // -1.
  EXPECT_EQ(save_model_part_build_instructions(7, "# x"), -1);
  model_part(7, "seven");
  // 500 characters and the terminator need 501 bytes, which is the capacity checked at the end.
  std::string long_text(500, 'a');
  EXPECT_EQ(save_model_part_build_instructions(7, long_text.c_str()), 1);
  // The shorter text replaces the longer one completely, but the buffer keeps its size: the
  // capacity must still be at least 501 afterwards.
  EXPECT_EQ(save_model_part_build_instructions(7, "# short"), 1);
  EXPECT_EQ(text_of(7), "# short");
  EXPECT_GE(part_by_number(7)->build_text_cap, 501);
}

// ---- the data section -------------------------------------------------------------------

class DataSection : public ReadingTest {
 protected:
  void SetUp() override {
    ReadingTest::SetUp();
    // The preferences are marked as loaded because the tests fill in the removed names and the
    // default reader themselves.
    Data_readerpref_loaded = 1;
    Data_readerpref_default_set = 0;
    Data_readerpref_default[0] = '\0';
    Data_format[0] = DATA_FORMAT_CASEFILE;
  }
  void TearDown() override {
    free(Data_readerpref_removed);
    // The pointer is cleared after the free because the next call of removed frees it again;
    // freeing a null pointer does nothing.
    Data_readerpref_removed = nullptr;
    Data_readerpref_removed_cnt = 0;
    Data_readerpref_default[0] = '\0';
    // A value of 1 means that no default is waiting to be applied, so later tests keep the format
    // they set.
    Data_readerpref_default_set = 1;
    Data_format[0] = DATA_FORMAT_CASEFILE;
    Gexist[0] = 0;
    ReadingTest::TearDown();
  }
  // Replaces the whole list of removed readers. The memory comes from calloc because it is
  // released with free, and one spare entry keeps the allocation from being empty when no names
  // are given. Longer names are cut to READER_PREF_NAME_MAX.
  void removed(const std::vector<std::string> &names) {
    free(Data_readerpref_removed);
    Data_readerpref_removed = (char(*)[READER_PREF_NAME_MAX])calloc(names.size() + 1, READER_PREF_NAME_MAX);
    for (size_t k = 0; k < names.size(); k++)
      snprintf(Data_readerpref_removed[k], READER_PREF_NAME_MAX, "%s", names[k].c_str());
    Data_readerpref_removed_cnt = (int)names.size();
  }
  // Fills the section and hands back what went to stderr meanwhile, so that rows can check both a
  // message and silence.
  int formats(Data_section_rec *s, std::string *err) {
    testing::internal::CaptureStderr();
    int r = data_section_formats(s);
    *err = testing::internal::GetCapturedStderr();
    return r;
  }
};

TEST_F(DataSection, PreferencesDecideTheOfferedRowsAndTheCaseFormat) {
  // The names of all the built-in rows. Removing every one leaves nothing to offer, since no
  // server is connected here to name readers of its own.
  const std::vector<std::string> fixed = {"Case", "Quivane 5", "ABAQUS", "ANSYS RESULTS", "ESTET",
                                          "FAST UNSTRUCTURED", "FIDAP NEUTRAL", "Movie", "TARV 4.1",
                                          "N3S", "PLOT3D"};
  // Names are compared without regard to case: "case" removes Case, and "fast unstructured"
  // selects format 9. With Case removed, the next row is Quivane 5, whose code is 0. When nothing
  // is left, the call gives -1 and the case format stays 10.
  struct {
    const char *what;
    std::vector<std::string> removed;
    const char *default_reader;
    int geometry;
    int result, format;  // result of the call, case format after it
    const char *err;     // in what went to stderr ("" nothing)
  } rows[] = {
      {"Case removed: the next offered row", {"case"}, "", 0, 1, 0, ""},
      {"everything removed", fixed, "", 0, -1, 10, "ERROR: No data formats available."},
      {"a default applied", {}, "fast unstructured", 0, 1, 9, ""},
      {"a removed default", {"Movie"}, "Movie", 0, 1, 10,
       "User specified default reader was also specified to be removed. Default ignored.\n"},
      {"a read case keeps its removed format", {"Case"}, "", 1, 1, 10, ""},
  };
  for (auto &r : rows) {
    SCOPED_TRACE(r.what);
    removed(r.removed);
    snprintf(Data_readerpref_default, READER_PREF_NAME_MAX, "%s", r.default_reader);
    // Applying a default uses it up, so each row has to make its default pending again.
    Data_readerpref_default_set = 0;
    Data_format[0] = DATA_FORMAT_CASEFILE;
    Gexist[0] = r.geometry;
    Data_section_rec s;
    std::string err;
    EXPECT_EQ(formats(&s, &err), r.result);
    EXPECT_EQ(Data_format[0], r.format);
    if (r.err[0]) {
      EXPECT_NE(err.find(r.err), std::string::npos) << err;
    } else {
      EXPECT_EQ(err, "");
    }
    // The section record is examined only after a successful call; the row where everything is
    // removed expects no usable selection.
    if (r.result == 1) {
      // The chosen row is an index into the table, while the case format is a code, and the two
      // differ: Case is offered first but has code 10.
      EXPECT_EQ(Data_format_rows[s.row].code, r.format);
      EXPECT_EQ(s.offered[s.row], 1);
      for (int k = DATA_FIXED_ROWS; k < DATA_FORMAT_ROWS; k++) EXPECT_EQ(s.offered[k], 0) << k;
    }
  }
  // The default is applied once per run: a later filling leaves the format.
  removed({});
  snprintf(Data_readerpref_default, READER_PREF_NAME_MAX, "%s", "Movie");
  Data_readerpref_default_set = 0;
  Data_section_rec s;
  std::string err;
  EXPECT_EQ(formats(&s, &err), 1);
  EXPECT_EQ(Data_format[0], 6);
  // The format is put back by hand, so that a second use of the default would show up as 6 again.
  Data_format[0] = DATA_FORMAT_CASEFILE;
  EXPECT_EQ(formats(&s, &err), 1);
  EXPECT_EQ(Data_format[0], DATA_FORMAT_CASEFILE);
}

TEST_F(DataSection, ServerReadersNameTheFirstUserRows) {
  CaseLink &link = connect_case(0);
  // The reply is a 1, the number of readers, and then a name with an int for each reader.
  ScriptedCase server(&link.peer, {{str("get userd reader"), i32(1) + i32(2) + str("Custom VTK") + i32(0) +
                                                                  str("Other Reader") + i32(1)}});
  // The name is given in lower case on purpose, to show that server readers are also removed
  // without regard to case.
  removed({"other reader"});
  Data_section_rec s;
  std::string err;
  EXPECT_EQ(formats(&s, &err), 1);
  EXPECT_EQ(server.finish(), "");
  EXPECT_STREQ(s.labels[DATA_FIXED_ROWS], "Custom VTK");
  // A removed reader keeps its row and its label. Only the offered flag tells that it cannot be
  // chosen.
  EXPECT_STREQ(s.labels[DATA_FIXED_ROWS + 1], "Other Reader");
  EXPECT_EQ(s.offered[DATA_FIXED_ROWS], 1);
  EXPECT_EQ(s.offered[DATA_FIXED_ROWS + 1], 0);  // removed by its name
  for (int k = DATA_FIXED_ROWS + 2; k < DATA_FORMAT_ROWS; k++) EXPECT_EQ(s.offered[k], 0) << k;
}

namespace {
// The format that section_fields reports as chosen; each row of the next test sets it.
int Shown_format = 10;
// Stands in for the file selection fields of the window. Everything but the format is left empty,
// which is what brings on the refusals about missing file names.
int section_fields(Data_fileselect_rec *f) {
  *f = Data_fileselect_rec{};
  f->format = Shown_format;
  return 0;
}
}  // namespace

TEST_F(DataSection, RefusalsOfOkayAndOfThePartLoaderEntry) {
  // The callback is global and is put back at the end. The loop uses only EXPECT checks, so a
  // failing row cannot leave the test before that happens.
  auto *saved = Data_fileselect_get;
  Data_fileselect_get = section_fields;
  // The first row has a read case of format 10 while the window shows format 1. In the rows about
  // missing names, the case and the window agree, so the names are the only reason to refuse.
  struct {
    const char *what;
    int geometry, case_format, shown;
    bool okay;  // the section's Okay, else "Data (Part Loader)..."
    const char *message;
  } rows[] = {
      {"another format after a read", 1, 10, 1, true,
       "ERROR: The format for this case cannot be changed unless you replace the case.\n"},
      {"PLOT3D without names", 0, 1, 1, true, "ERROR: Must enter a geometry or a results file name.\n"},
      {"N3S without both names", 0, 3, 3, true, "ERROR: Must enter a both the geometry and results file name.\n"},
      {"ESTET without geometry", 0, 4, 4, true, "ERROR: Must enter the geometry file name.\n"},
      {"loader before a read", 0, 10, 10, false,
       "ERROR: Must have data read in before bring up the part builder.\n"},
      {"loader of FIDAP NEUTRAL", 1, 2, 2, false,
       "ERROR: The data format in use does not allow reentry for part building.\n"},
  };
  for (auto &r : rows) {
    SCOPED_TRACE(r.what);
    Gexist[0] = r.geometry;
    Data_format[0] = r.case_format;
    Shown_format = r.shown;
    testing::internal::CaptureStderr();
    // The loader entry is judged by its message alone, while Okay must also return -1.
    if (r.okay)
      EXPECT_EQ(data_read_byformat(), -1);
    else
      data_pbuild_manageinit_menu();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(r.message), std::string::npos) << err;
    // A refusal must leave the case's format as it was, even when the window shows another one.
    EXPECT_EQ(Data_format[0], r.case_format);
  }
  Data_fileselect_get = saved;
}

namespace {
std::string Shown_title;
int Generic_shown = 0;
// Counts the openings, so that a window shown twice is caught as well as one not shown.
void fake_generic_show() { Generic_shown++; }
void fake_generic_mode(const char *title, int, int) { Shown_title = title; }
}  // namespace

// Every user-defined format opens the generic loader, titled with the name
// of that format's own reader.
TEST_F(DataSection, UserDefinedFormatsOpenTheGenericLoaderNamedForTheirReader) {
  CaseLink &link = connect_case(0);
  Bytes readers = i32(1) + i32(20);
  // There are more readers than the highest format tested needs, so format 29 finds its name
  // inside the list rather than at its end.
  for (int k = 1; k <= 20; k++) readers = readers + str("Reader " + std::to_string(k)) + i32(0);
  Data_loader_windep_rec saved = Data_loader_windep;
  // Only the two callbacks that show the window and set its title are supplied; the others are
  // null, so this path must get by without them.
  Data_loader_windep = Data_loader_windep_rec{fake_generic_show, fake_generic_mode, nullptr, nullptr, nullptr, nullptr};
  Gexist[0] = 1;
  // User-defined formats start at 11, so the reader's place in the list is the format minus 10: 11
  // gives Reader 1 and 29 gives Reader 19. Formats 10 and 0 take their titles from the built-in
  // names.
  struct {
    int format;
    const char *title;
  } rows[] = {{11, "Data Part Loader (Reader 1)"},
              {29, "Data Part Loader (Reader 19)"},
              {10, "Data Part Loader (Case)"},
              {0, "Data Part Loader (Quivane 5)"}};
  for (auto &r : rows) {
    SCOPED_TRACE(r.format);
    Data_format[0] = r.format;
    Generic_shown = 0;
    std::vector<CaseStep> steps;
    // Only a user-defined format needs the server's reader list. For the other two the script is
    // empty, so a request would not match it.
    if (r.format >= 11) steps.push_back({str("get userd reader"), readers});
    ScriptedCase server(&link.peer, steps);
    data_pbuild_manageinit_menu();
    EXPECT_EQ(server.finish(), "");
    EXPECT_EQ(Generic_shown, 1);
    EXPECT_EQ(Shown_title, r.title);
  }
  Data_loader_windep = saved;
}
