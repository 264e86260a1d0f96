// Palette files and the "function_view" archive section: a vector's four
// blocks written and read back onto a variable of the same name under
// another palette key, files that cannot be applied (or cut short)
// refused whole without touching the palette, the section's bytes, a save
// and restore that keeps every record, and an archive from before component palettes growing the
// X, Y and Z palettes of its vector once.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>

#include "base/bkup_section.h"
#include "harness.h"
#include "palette/palette_file.h"
#include "palette_editor_fixture.h"
#include "state/backup.h"

namespace {

using namespace qtest;

class PaletteFile : public PaletteEditorTest {};

TEST_F(PaletteFile, AVectorsFourBlocksRestoreOntoTheSameNameUnderAnotherKey) {
  TempDir dir("qpalfile");
  const std::string path = dir.file("pal.txt");
  variable("velocity", 1, 7, 5);
  Palette_rec *y = pal(5, 2);
  y->type = PAL_BANDED;
  y->limit_fringes = PAL_LIMIT_PART_COLOR;
  y->scale = PAL_QUADRATIC;
  y->colors[2][0] = 0.25f;
  FILE *fp = fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  ASSERT_EQ(save_palette(fp, 5), 1);
  fclose(fp);
  const std::string text = read_file(path);
  EXPECT_EQ(text.find("variable_type vector\nvariable 'velocity'\ncomponent 'magnitude'\ntype continuous\n"), 0u);
  EXPECT_NE(text.find("component 'Y'\ntype banded\nlimit_fringes by_part_color\nscale quadratic\nnumber_of_levels 5\ncolors\n"),
            std::string::npos);
  EXPECT_NE(text.find("0.250000 1.000000 0.000000\n"), std::string::npos);

  // Another run: the same name, another palette key, other values.
  remove_all_palettes();
  rows_.clear();
  variable("pressure", 0, 1, 3);
  variable("velocity", 1, 2, 9);
  for (int c = 0; c < 4; c++) pal(9, c)->values[4] = 999.0f;
  ASSERT_EQ(restore_palette(path.c_str()), 1);
  for (int c = 0; c < 4; c++) {
    std::vector<float> want;
    for (int i = 0; i < 5; i++) want.push_back(10.0f * (float)i + 100.0f * (float)c);
    EXPECT_EQ(levels(9, c), want) << "component " << c;
  }
  EXPECT_EQ(pal(9, 2)->type, PAL_BANDED);
  EXPECT_EQ(pal(9, 2)->limit_fringes, PAL_LIMIT_PART_COLOR);
  EXPECT_EQ(pal(9, 2)->scale, PAL_QUADRATIC);
  EXPECT_FLOAT_EQ(pal(9, 2)->colors[2][0], 0.25f);
  EXPECT_EQ(pal(9, 1)->type, PAL_CONTINUOUS);
  EXPECT_EQ(levels(3), (std::vector<float>{0, 10, 20, 30, 40})) << "another variable is untouched";
}

// Levels and colours of any size come back from a palette file exactly:
// a variable running 0 to 1.4e-6 keeps its five distinct levels, a range
// of ordinary numbers keeps its fifth digit, and levels from 1e-30 to 1e30
// keep every digit.
TEST_F(PaletteFile, LevelsAndColoursOfAnySizeComeBackExactly) {
  TempDir dir("qpalfile");
  const std::string path = dir.file("pal.txt");
  const std::vector<std::vector<float>> tables = {
      {0.0f, 3.5e-7f, 7e-7f, 1.05e-6f, 1.4e-6f},
      {1.3022f, 1.30225f, 1.3023f, 1.30235f, 1.3024f},
      {1e-30f, 3.3333333e-20f, 1e-10f, 1.0f / 3.0f, 1e30f},
      {-1e30f, -7.777777e10f, -1e-30f, 2.5e-38f, 9.999999e29f},
  };
  for (const std::vector<float> &want : tables) {
    SCOPED_TRACE(want[1]);
    remove_all_palettes();
    rows_.clear();
    variable("small", 0, 1, 3);
    Palette_rec *p = pal(3);
    for (int i = 0; i < 5; i++) {
      p->values[i] = want[i];
      for (int k = 0; k < 3; k++) p->colors[i][k] = (float)(i + k + 1) / 7.0f;
    }
    FILE *fp = fopen(path.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(save_palette(fp, 3), 1);
    fclose(fp);
    for (int i = 0; i < 5; i++) p->values[i] = 10.0f * (float)i;
    ASSERT_EQ(restore_palette(path.c_str()), 1) << read_file(path);
    EXPECT_EQ(levels(3), want) << read_file(path);
    for (int i = 0; i < 5; i++)
      for (int k = 0; k < 3; k++) EXPECT_EQ(pal(3)->colors[i][k], (float)(i + k + 1) / 7.0f);
  }
}

TEST_F(PaletteFile, LinesAreMatchedByPrefixAndComponentsByTheirFirstLetter) {
  TempDir dir("qpalfile");
  const std::string path = dir.file("pal.txt");
  variable("velocity", 1, 2, 9);
  write_file(path,
             "variable_type vector\nVariable 'velocity' extra\ncomponent 'Yellow'\n"
             "type nonsense\nScale exponential\nnumber_of_levels 2\nColors\n0 0 0\n1 1 1\n"
             "VALUES\n-1\n1\n");
  ASSERT_EQ(restore_palette(path.c_str()), 1);
  EXPECT_EQ(levels(9, 2), (std::vector<float>{-1, 1}));
  EXPECT_EQ(pal(9, 2)->scale, PAL_QUADRATIC);
  EXPECT_EQ(pal(9, 2)->type, PAL_CONTINUOUS) << "an unknown type word keeps the type";
  EXPECT_EQ(pal(9, 0)->levels, 5);
}

TEST_F(PaletteFile, FilesThatCannotBeAppliedAreRefusedAndLeaveThePaletteAlone) {
  TempDir dir("qpalfile");
  const std::string path = dir.file("pal.txt");
  variable("pressure", 0, 1, 3);
  const std::string levels2 = "number_of_levels 2\ncolors\n0 0 0\n1 1 1\nvalues\n-5\n5\n";
  const std::string good = "variable_type scalar\nvariable 'pressure'\n" + levels2;
  struct Case {
    const char *what;
    std::string text;
    const char *message;
  } cases[] = {
      {"too many levels", "variable_type scalar\nvariable 'pressure'\nnumber_of_levels 25\n",
       "number of levels"},
      {"no variable", "variable_type scalar\n" + levels2, "names no variable"},
      {"unknown variable", "variable_type scalar\nvariable 'density'\n" + levels2,
       "Couldn't find variable \"density\""},
      {"no coordinates", "variable_type coordinate\n" + levels2,
       "Couldn't find variable \"Coordinates\""},
      {"short values", "variable_type scalar\nvariable 'pressure'\nnumber_of_levels 3\ncolors\n0 0 0\n1 1 1\n0 1 0\nvalues\n1\n2\n",
       "fewer values"},
      {"unquoted name", "variable_type scalar\nvariable pressure\n" + levels2, "quoted"},
      // A good block, then a line with no end: refused at the line's limit.
      {"a line with no end", "variable_type scalar\nvariable 'pressure'\n" + levels2 + std::string(4000, 'x'),
       "has a line longer than 1022 characters"},
      // Nothing is applied before the whole file is read: a good block
      // followed by a fault, or by a file cut short, changes nothing.
      {"a good block, then an unknown variable",
       good + "variable_type scalar\nvariable 'density'\n" + levels2,
       "Couldn't find variable \"density\""},
      {"a good block, then one cut before its values",
       good + "variable_type scalar\nvariable 'pressure'\nnumber_of_levels 2\n",
       "does not end in its values"},
      {"the last value cut", good.substr(0, good.size() - 1), "fewer values"},
  };
  for (const Case &c : cases) {
    write_file(path, c.text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(restore_palette(path.c_str()), -1) << c.what;
    std::string err = testing::internal::GetCapturedStderr();
    std::replace(err.begin(), err.end(), '\n', ' ');  // a long message is broken into lines
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(levels(3), (std::vector<float>{0, 10, 20, 30, 40})) << c.what;
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(restore_palette(dir.file("missing").c_str()), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not open the file."), std::string::npos);
}

// A PLOT3D solution's constant named Time stands in the table before the
// pseudo-variable Time: a time block goes to the pseudo-variable's
// palette.  A block of a variable without a palette here (not active) is
// passed over with a note, and the blocks after it still apply.
TEST_F(PaletteFile, BlocksGoToTheirTypesVariableAndOneWithoutAPaletteIsPassedOver) {
  TempDir dir("qpalfile");
  const std::string path = dir.file("pal.txt");
  variable("Time", -1, 1, 0);
  Variable_rec density{};
  snprintf(density.name, sizeof density.name, "%s", "density");
  density.id = density.uniq_id = 2;
  for (int &s : density.server_id) s = -1;
  rows_.add(density);
  variable("pressure", 0, 3, 3);
  variable("Time", 3, 4, 4);
  ASSERT_EQ(new_palette(4, 0, "Time"), 1);
  Colorpal_last->var_type = 3;
  Colorpal_last->levels = 5;
  const std::string levels2 = "number_of_levels 2\ncolors\n0 0 0\n1 1 1\nvalues\n-5\n5\n";
  write_file(path, "variable_type time\n" + levels2 + "variable_type scalar\nvariable 'density'\n" +
                       levels2 + "variable_type scalar\nvariable 'pressure'\n" + levels2);
  testing::internal::CaptureStderr();
  EXPECT_EQ(restore_palette(path.c_str()), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(levels(4), (std::vector<float>{-5, 5})) << "the pseudo-variable's palette";
  EXPECT_EQ(levels(3), (std::vector<float>{-5, 5})) << "the block after the passed one";
  EXPECT_NE(err.find("The palette of variable \"density\" was not restored"), std::string::npos)
      << err;
  EXPECT_EQ(err.find("Error setting palette information."), std::string::npos) << err;
}

// The section written into a temporary file and the file's bytes.
static std::string section_bytes(int mode) {
  FILE *fp = tmpfile();
  EXPECT_EQ(function_bkup(fp, mode), 1);
  std::string bytes((size_t)ftell(fp), '\0');
  rewind(fp);
  EXPECT_EQ(fread(&bytes[0], 1, bytes.size(), fp), bytes.size());
  fclose(fp);
  return bytes;
}

static int restore_bytes(const std::string &bytes, int mode) {
  FILE *fp = tmpfile();
  fwrite(bytes.data(), 1, bytes.size(), fp);
  rewind(fp);
  const int r = function_bkup(fp, mode);
  fclose(fp);
  return r;
}

TEST_F(PaletteFile, TheArchiveSectionKeepsEveryRecordAndTheLegendDefaults) {
  variable("pressure", 0, 1, 3);
  variable("velocity", 1, 2, 9);
  pal(9, 3)->legend.value[LGND_VISIBLE] = 1.0f;
  snprintf(pal(9, 3)->format, PALETTE_FORMAT_LEN, "%s", "%.2f");
  const Legend_settings_rec saved_defaults = Legend_defaults;
  Legend_defaults.value[LGND_TEXT_SIZE] = 55.0f;
  const std::string bytes = section_bytes(BKUP_SAVE);
  ASSERT_EQ(bytes.size(), 4u + 56u + 80u + 4u + 5u * 616u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x41\x20\x00\x00", 4)) << "version 10.0 big-endian";
  // The "next" word of the last record is 0, the others not.
  EXPECT_EQ(bytes.substr(144 + 4 * 616, 4), std::string(4, '\0'));
  EXPECT_NE(bytes.substr(144, 4), std::string(4, '\0'));

  std::vector<Palette_rec> before;
  for (Palette_rec *p = Colorpal; p; p = p->next) before.push_back(*p);
  Legend_defaults = saved_defaults;
  remove_all_palettes();
  ASSERT_EQ(restore_bytes(bytes, BKUP_RESTORE), 1);
  EXPECT_EQ(Legend_defaults.value[LGND_TEXT_SIZE], 55.0f);
  size_t k = 0;
  for (Palette_rec *p = Colorpal; p; p = p->next, k++) {
    ASSERT_LT(k, before.size());
    EXPECT_EQ(memcmp(p->name, before[k].name, sizeof p->name), 0);
    EXPECT_EQ(memcmp(&p->key, &before[k].key,
                     sizeof(Palette_rec) - offsetof(Palette_rec, key)), 0)
        << "record " << k;
  }
  EXPECT_EQ(k, before.size());
  EXPECT_EQ(Colorpal_last->component, 3);

  // Reset keeps the legend defaults; the scenario form holds no defaults.
  ASSERT_EQ(function_bkup(nullptr, BKUP_RESET), 1);
  EXPECT_EQ(Colorpal, nullptr);
  EXPECT_EQ(Legend_defaults.value[LGND_TEXT_SIZE], 55.0f);
  Legend_defaults = saved_defaults;
}

TEST_F(PaletteFile, AnArchiveBeforeComponentPalettesGrowsThemOnce) {
  // An old archive held only the magnitude palette of a vector.
  variable("velocity2", 1, 4, 11);
  while (Colorpal && Colorpal->next) {
    Palette_rec *p = Colorpal_last;
    Colorpal_last = p->prev;
    Colorpal_last->next = nullptr;
    free(p);
  }
  ASSERT_EQ(Colorpal, Colorpal_last);
  Colorpal->legend.value[LGND_VISIBLE] = 1.0f;
  const std::string bytes = section_bytes(BKUP_SAVE);
  remove_all_palettes();
  ASSERT_EQ(restore_bytes(bytes, BKUP_RESTORE), 1);
  initialize_vector_palettes_archive_of(6.0);
  std::vector<int> comps;
  for (Palette_rec *p = Colorpal; p; p = p->next) comps.push_back(p->component);
  EXPECT_EQ(comps, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Colorpal_last->component, 3) << "the list's tail follows the inserted records";
  static const char *const names[] = {"velocity2[X]", "velocity2[Y]", "velocity2[Z]"};
  for (int c = 1; c <= 3; c++) {
    Palette_rec *p = pal(11, c);
    EXPECT_STREQ(p->name, names[c - 1]);
    EXPECT_EQ(p->legend.value[LGND_VISIBLE], 0.0f);
    EXPECT_EQ(p->weights[c - 1], 1.0f);
    EXPECT_EQ(p->undefined_display, 0);
    EXPECT_EQ(levels(11, c), levels(11, 0));
  }
  initialize_vector_palettes_archive_of(6.0);
  int count = 0;
  for (Palette_rec *p = Colorpal; p; p = p->next) count++;
  EXPECT_EQ(count, 4) << "a second pass makes nothing";
  remove_all_palettes();
  ASSERT_EQ(restore_bytes(bytes, BKUP_RESTORE), 1);
  initialize_vector_palettes_archive_of(7.1);
  initialize_vector_palettes_archive_of(0.0);
  EXPECT_EQ(Colorpal, Colorpal_last) << "a new archive, or none restored, is left as it is";
}

TEST_F(PaletteFile, AShortOrInsaneSectionFailsOrSkipsItsRecord) {
  variable("pressure", 0, 1, 3);
  std::string bytes = section_bytes(BKUP_SAVE);
  remove_all_palettes();
  testing::internal::CaptureStderr();
  EXPECT_EQ(restore_bytes(bytes.substr(0, bytes.size() - 10), BKUP_RESTORE), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("function_bkup:"), std::string::npos);
  // 40 levels cannot be held by a palette: the record is left out.
  const size_t levels_at = 144 + 8 + 80 + 16 + 12 + 12;
  bytes[levels_at + 3] = 40;
  testing::internal::CaptureStderr();
  EXPECT_EQ(restore_bytes(bytes, BKUP_RESTORE), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Colorpal, nullptr);
}

}  // namespace
