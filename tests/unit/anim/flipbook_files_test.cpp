// The flipbook's files without a display: how many frames a save writes,
// the pages file read back (and refused whole when it is short or its
// counts do not hold), and the "transient_view" archive section: its empty
// size, a byte-exact round trip of object and pixel pages with their
// recorded blocks and dynamic records, and a truncated archive.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "anim/flipbook.h"
#include "anim/flipbook_bkup.h"
#include "anim/flipbook_dynamic.h"
#include "anim/flipbook_files.h"
#include "base/bkup_section.h"
#include "cmd_lines.h"
#include "output/image_settings.h"
#include "model/anim_state.h"
#include "render/display_list.h"
#include "state/backup.h"
#include "harness.h"
#include "../parts/parts_fixture.h"

namespace {

// Big-endian words of a hand-made pages file.
struct Words {
  std::string bytes;
  // Appends the most significant byte first, so 258 becomes the bytes 0, 0, 1, 2. The unsigned
  // copy makes the shifts plain bit moves for negative values too.
  Words &i(int32_t v) {
    uint32_t u = (uint32_t)v;
    for (int s = 24; s >= 0; s -= 8) bytes += (char)(u >> s);
    return *this;
  }
  // Copies the bit pattern instead of converting the number, then writes it in the same byte order
  // as an integer.
  Words &f(float v) {
    int32_t u;
    memcpy(&u, &v, 4);
    return i(u);
  }
  // Takes bytes unchanged, for pixels or for pieces cut from another file.
  Words &raw(const std::string &b) {
    bytes += b;
    return *this;
  }
};

// Two 4x3 pixel pages at steps 0 and 1 (times 0 and 2.5); page k's pixels
// are all (10k+1, 10k+2, 10k+3, 255).  a and b are the skipped counts of
// each page; pixel_count may differ from 12 to make a bad file.
std::string pages_file(int a = 2, int b = 3, int pixel_count = 12) {
  Words w;
  const float create[11] = {0, 10, 0, 1, 1, 1, 1, 1, 0, 2.5f, 2.5f};
  for (float v : create) w.f(v);
  for (float v : {0.0f, 1.0f, 0.5f, 0.0f}) w.f(v);
  // The first of these words is the page count. It sits at byte 60, after 15 floats of 4 bytes,
  // and the case with an impossible page count replaces exactly that word.
  w.i(2).i(0).i(2).i(1).i(1);
  // Pixel count, width and height are stored separately, so a count of 11 with 4 x 3 contradicts
  // itself.
  w.i(pixel_count).i(4).i(3).i(0).i(0);
  w.f(0).f(2.5f);
  for (int k = 0; k < 2; k++) {
    w.i(a).i(b).f((float)k).f(k * 2.5f);
    // The filler words are really written, so a skip count of 5001 is refused for its size and not
    // because the file ends early.
    for (int s = 0; s < a + b; s++) w.i(-7);
    std::string px;
    for (int p = 0; p < 12; p++)
      px += std::string{(char)(10 * k + 1), (char)(10 * k + 2), (char)(10 * k + 3), (char)255};
    w.raw(px);
  }
  return w.bytes;
}

class FlipbookFilesTest : public qtest::PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    // These hooks lead to the rest of the program. They are emptied first, then redraw gets a
    // function that does nothing, so page changes need no window.
    Flipbook_neighbours = {};
    Flipbook_neighbours.redraw = [](int) {};
    flipbook_reset();
    flipbook_attr_defaults(0);
    flipbook_dynamic_clear();
    // These flags are global and would otherwise carry over from an earlier test.
    Flppix = Flplod = 0;
  }
  void TearDown() override {
    // Playback ends before the pages are freed, because parts point at page objects while it runs.
    // The redraw hook is still set at this moment and is cleared only afterwards.
    end_flipbook_run();
    flipbook_reset();
    flipbook_dynamic_clear();
    Flipbook_image = {};
    Flppix = Flplod = 0;
    Flipbook_neighbours = {};
    PartsTest::TearDown();
  }
  std::string write(const std::string &name, const std::string &bytes) {
    const std::string path = dir_.file(name);
    FILE *fp = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), fp);
    fclose(fp);
    return path;
  }
  static std::vector<float> steps() {
    std::vector<float> v;
    for (Flipbook_page_rec *p = Flipbook_state.first; p; p = p->next) v.push_back(p->step_value);
    return v;
  }
  // An object whose n blocks hold distinct records.
  static Display_object_rec *object(int n, int seed) {
    auto *o = (Display_object_rec *)calloc(1, sizeof(Display_object_rec));
    // Points at the link to fill next: first the object's own, then the next field of the newest
    // block. The blocks therefore stay in creation order without a special case for the first.
    Display_list_block_rec **tail = &o->first;
    for (int k = 0; k < n; k++) {
      Display_list_block_rec *b = nullptr;
      EXPECT_EQ(allocate_display_list_memory(&b), 1);
      b->next = nullptr;
      b->reserved1 = 0, b->reserved2 = 0;
      b->used = 100 + k;
      // Block number and byte position both enter the value, so swapped or shifted blocks show up.
      // Seed 10, block 1, byte 7 gives 18.
      for (int j = 0; j < DL_RECORD_BYTES; j++) b->records[j] = (unsigned char)(seed + k + j);
      *tail = b;
      tail = &b->next;
    }
    return o;
  }
  // Returns the bytes one save writes. The file position after the save is the length, so it has
  // to be taken before rewind.
  static std::string section(int mode) {
    FILE *fp = tmpfile();
    EXPECT_EQ(transient_bkup(fp, mode), 1);
    std::string bytes((size_t)ftell(fp), '\0');
    rewind(fp);
    EXPECT_EQ(fread(&bytes[0], 1, bytes.size(), fp), bytes.size());
    fclose(fp);
    return bytes;
  }
  // Hands the result code back unchecked, since some tests expect the restore to fail.
  static int restore(const std::string &bytes, int mode) {
    FILE *fp = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), fp);
    rewind(fp);
    const int r = transient_bkup(fp, mode);
    fclose(fp);
    return r;
  }
  qtest::TempDir dir_{"qfbfiles"};
};

TEST_F(FlipbookFilesTest, FramesArePagesInRangeTimesTheTruncatedRepeat) {
  for (int k = 0; k < 12; k++) flipbook_insert_page(flipbook_page_new((float)k, (float)k));
  // The repeat is 1 / speed cut to a whole number and at least 1: speed 0.3 gives 3, so 12 pages
  // make 36 frames, while speeds 4 and 0 both give 1. The 0.1 row is sensitive to rounding: 0.1f
  // lies slightly above 0.1, and a quotient kept in double precision would be cut to 9. A range
  // without pages gives 0 frames but still a repeat of 1.
  struct {
    float from, to, speed;
    int pages, repeat;
  } cases[] = {{0, 9, 0.5f, 10, 2}, {2, 5, 4.0f, 4, 1}, {0, 11, 0.0f, 12, 1},
               {0, 11, 0.3f, 12, 3}, {0, 11, 0.1f, 12, 10}, {20, 30, 1.0f, 0, 1}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.speed);
    Flipbook_attr.run[FLB_SHOW_FROM] = c.from, Flipbook_attr.run[FLB_SHOW_TO] = c.to;
    Flipbook_attr.run[FLB_SPEED] = c.speed;
    // Neither -1 is a valid answer, so a result left unwritten is noticed.
    int pages = -1, repeat = -1;
    EXPECT_EQ(flipbook_frames_to_save(&pages, &repeat), c.pages * c.repeat);
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(repeat, c.repeat);
  }
}

TEST_F(FlipbookFilesTest, APagesFileBecomesPixelPages) {
  ASSERT_EQ(restore_flipbook_images(write("two.pages", pages_file()).c_str()), 1);
  EXPECT_EQ(Flipbook_state.page_count, 2);
  EXPECT_EQ(steps(), (std::vector<float>{0, 1}));
  EXPECT_EQ(Flipbook_state.first->next->time_value, 2.5f);
  EXPECT_EQ(Flppix, 1);
  EXPECT_EQ(Flplod, 1);
  EXPECT_EQ(Flipbook_image.width, 4);
  EXPECT_EQ(Flipbook_image.height, 3);
  EXPECT_EQ(Flipbook_attr.run[FLB_SPEED], 0.5f);
  EXPECT_EQ(Flipbook_attr.create[FLB_END_SIMTIME], 2.5f);
  EXPECT_EQ(Flipbook_state.repeat, 2);
  ASSERT_NE(Flipbook_state.page_values, nullptr);
  EXPECT_EQ(Flipbook_state.page_values[1], 2.5f);
  const unsigned char *px = Flipbook_state.first->next->pixels;
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(px[0], 11);
  // Pixels take 4 bytes each, so this is the third component of pixel 11, the last of the twelve:
  // 10 * 1 + 3 = 13.
  EXPECT_EQ(px[4 * 11 + 2], 13);
  EXPECT_EQ(Flipbook_state.first->part_count, 0);
  // Loading only fills the page list; playback does not start and no page is current.
  EXPECT_EQ(Flipbook_state.current, nullptr);
  EXPECT_EQ(Flprun, 0);
}

TEST_F(FlipbookFilesTest, ABadPagesFileChangesNothing) {
  // A good file is loaded first, so that there are pages a refused file could damage.
  ASSERT_EQ(restore_flipbook_images(write("good.pages", pages_file()).c_str()), 1);
  const std::string good = pages_file();
  struct {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"truncated in the last page", good.substr(0, good.size() - 5)},
      {"truncated in the head", good.substr(0, 40)},
      {"skip count above 5000", pages_file(5001, 0)},
      {"negative skip count", pages_file(-1, 3)},
      {"pixel count not width x height", pages_file(2, 3, 11)},
      {"page count the file cannot hold",
       Words().raw(good.substr(0, 60)).i(100000000).raw(good.substr(64)).bytes},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    // A file that opens but does not hold together gives -2, and one that cannot be opened gives
    // -1 below. In both cases the two earlier pages must survive.
    EXPECT_EQ(restore_flipbook_images(write("bad.pages", c.bytes).c_str()), -2);
    EXPECT_EQ(Flipbook_state.page_count, 2);
    EXPECT_EQ(Flipbook_state.first->next->pixels[0], 11);
  }
  EXPECT_EQ(restore_flipbook_images(dir_.file("missing").c_str()), -1);
  EXPECT_EQ(Flipbook_state.page_count, 2);
}

TEST_F(FlipbookFilesTest, AnEmptySectionHasItsFixedSize) {
  const std::string bytes = section(BKUP_SAVE);
  EXPECT_EQ(bytes.size(), (size_t)FLIPBOOK_BKUP_EMPTY_BYTES);
  // Without pages: the page values flag 0, then the end marker 0.
  EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string(8, '\0'));
  // A scenario while playback is stopped: the version and a 0.
  EXPECT_EQ(section(BKUP_SCENARIO_SAVE).size(), 8u);
}

TEST_F(FlipbookFilesTest, ArchiveRoundTripKeepsPagesObjectsPixelsAndRecords) {
  // Two object pages, the second current; one entry empty, one with two blocks.
  for (int k = 0; k < 2; k++) {
    // The time value comes first and the step value second: the second page has time 1.5 and step
    // 1.
    Flipbook_page_rec *p = flipbook_page_new(k * 1.5f, (float)k);
    p->part_count = 3;
    p->part_numbers = (int32_t *)calloc(3, sizeof(int32_t));
    // Zeroed, so entry 1, which is never filled, stays null and tests a part without an object on
    // the page.
    p->objects = (Display_object_rec **)calloc(3, sizeof(Display_object_rec *));
    for (int j = 0; j < 3; j++) p->part_numbers[j] = j + 1;
    p->objects[0] = object(2, 10 * k);
    p->objects[2] = object(1, 10 * k + 5);
    snprintf(p->texts[7], ANNOT_TEXT_LEN, "page %d", k);
    flipbook_insert_page(p);
  }
  // Builds the list of one value per page, which accounts for the 8 extra bytes in the expected
  // size.
  flipbook_rebuild_page_values();
  Flipbook_state.current = Flipbook_state.first->next;
  Flipbook_attr.run[FLB_SPEED] = 0.25f;
  Flipbook_state.repeat = 4;
  snprintf(Init_text[3], ANNOT_TEXT_LEN, "before the run");
  // The dynamic tables are filled at three different indexes: a value pair at 5, a line at 6 and a
  // plane with moves at 7.
  Flipbook_dynamic_flag[5] = 1;
  Flipbook_dynamic_value[5][0] = 1.0f, Flipbook_dynamic_value[5][1] = 3.0f;
  Flipbook_dynamic_line[6] = (Flipbook_dynamic_line_rec *)calloc(1, sizeof(Flipbook_dynamic_line_rec));
  Flipbook_dynamic_line[6]->end2[2] = 9.0f;
  auto *plane = (Flipbook_dynamic_plane_rec *)calloc(1, sizeof(Flipbook_dynamic_plane_rec));
  plane->start[3][1] = 4.0f;
  for (int m = 0; m < 2; m++) {
    auto *mv = (Flipbook_plane_move_rec *)calloc(1, sizeof(Flipbook_plane_move_rec));
    mv->kind = 3 + m;
    mv->amounts[2] = 0.5f * (m + 1);
    // Each move goes in at the front, so the list runs from kind 4 to kind 3. A restore that
    // reversed it would fail the check on the first move.
    mv->next = plane->moves;
    plane->moves = mv;
  }
  Flipbook_dynamic_plane[7] = plane;

  const std::string saved = section(BKUP_SAVE);
  // 2 pages: marker, page image, current flag, 3 part numbers, entries.
  const size_t page_bytes = 4 + FLIPBOOK_PAGE_IMAGE_BYTES + 4 + 12 + (4 + 2 * (4 + DL_BLOCK_BYTES) + 4) +
                            4 + (4 + (4 + DL_BLOCK_BYTES) + 4);
  // The line, the plane and its two moves add 48 + 100 + 48 + 4 = 200 bytes. The value pair at
  // index 5 adds none, because it lies in the part with a fixed size.
  const size_t records = 48 + 100 + 2 * (4 + 20) + 4;
  EXPECT_EQ(saved.size(), FLIPBOOK_BKUP_EMPTY_BYTES + 2 * page_bytes + 8 + records);

  // Pages and dynamic records are both emptied before the restore, so what is found afterwards can
  // only come from the saved bytes. The reset reads no file and takes a null one.
  ASSERT_EQ(transient_bkup(nullptr, BKUP_RESET), 1);
  EXPECT_EQ(Flipbook_state.page_count, 0);
  flipbook_dynamic_clear();
  ASSERT_EQ(restore(saved, BKUP_RESTORE), 1);
  EXPECT_EQ(Flipbook_state.page_count, 2);
  ASSERT_NE(Flipbook_state.current, nullptr);
  EXPECT_EQ(Flipbook_state.current->step_value, 1.0f);
  EXPECT_STREQ(Flipbook_state.current->texts[7], "page 1");
  EXPECT_EQ(Flipbook_state.current->objects[1], nullptr);
  ASSERT_NE(Flipbook_state.current->objects[0], nullptr);
  EXPECT_EQ(Flipbook_state.current->objects[0]->first->next->used, 101);
  EXPECT_EQ(Flipbook_state.current->objects[0]->first->next->records[7], (unsigned char)(10 + 1 + 7));
  EXPECT_STREQ(Init_text[3], "before the run");
  ASSERT_NE(Flipbook_dynamic_plane[7], nullptr);
  EXPECT_EQ(Flipbook_dynamic_plane[7]->moves->kind, 4);
  EXPECT_EQ(Flipbook_dynamic_value[5][1], 3.0f);
  // Saved again: the same bytes.
  EXPECT_EQ(section(BKUP_SAVE), saved);
}

TEST_F(FlipbookFilesTest, ArchiveOfPixelPagesAndScenarioRoundTrip) {
  ASSERT_EQ(restore_flipbook_images(write("two.pages", pages_file()).c_str()), 1);
  const std::string saved = section(BKUP_SAVE);
  // Each page adds its 4 x 3 x 4 = 48 pixel bytes behind the page image and its two 4-byte words;
  // the 8 are the two page values.
  EXPECT_EQ(saved.size(), FLIPBOOK_BKUP_EMPTY_BYTES + 8 + 2 * (4 + FLIPBOOK_PAGE_IMAGE_BYTES + 4 + 48));
  ASSERT_EQ(restore(saved, BKUP_RESTORE), 1);
  EXPECT_EQ(steps(), (std::vector<float>{0, 1}));
  EXPECT_EQ(Flipbook_state.first->next->pixels[0], 11);
  EXPECT_EQ(section(BKUP_SAVE), saved);

  // A scenario saved while stopped is only 8 bytes, so playback has to run for the pages to be
  // included. Reading it back starts playback again, as Flprun shows.
  ASSERT_EQ(start_flipbook_run(0, 0), 1);
  const std::string scenario = section(BKUP_SCENARIO_SAVE);
  ASSERT_EQ(transient_bkup(nullptr, BKUP_RESET), 1);
  ASSERT_EQ(restore(scenario, BKUP_SCENARIO_READ), 1);
  EXPECT_EQ(Flprun, 1);
  EXPECT_EQ(Flipbook_state.page_count, 2);
}

TEST_F(FlipbookFilesTest, ATruncatedArchiveFailsAndKeepsAConsistentList) {
  ASSERT_EQ(restore_flipbook_images(write("two.pages", pages_file()).c_str()), 1);
  const std::string saved = section(BKUP_SAVE);
  // Cut inside the second page's pixels.
  EXPECT_EQ(restore(saved.substr(0, saved.size() - 20), BKUP_RESTORE), -1);
  EXPECT_EQ(Flipbook_state.page_count, 2);
  int n = 0;
  // Counts the links themselves: after a failed read the stored count and the real list must still
  // agree, or later walks over the pages would go wrong.
  for (Flipbook_page_rec *p = Flipbook_state.first; p; p = p->next) n++;
  EXPECT_EQ(n, Flipbook_state.page_count);
  // A geometry that does not match the pixel count is refused.
  std::string bad = saved;
  // Skips one word and the tables of 5000 entries: 4 + 60000 + 40000 = 100004.
  const size_t state_at = 4 + 4 * 5000 * 3 + 4 * 5000 * 2;
  // The pixel count is the fifth word of this block. Words are big-endian, so its low byte is the
  // last one, at 100023, and 12 becomes 13.
  bad[state_at + 16 + 3] = 13;  // pixel count 13 for 4 x 3
  EXPECT_EQ(restore(bad, BKUP_RESTORE), -1);
  // The refusal comes before any page is read, but the pages held earlier are already gone by
  // then.
  EXPECT_EQ(Flipbook_state.page_count, 0);
}

TEST_F(FlipbookFilesTest, LinesThatDoNothingFail) {
  Image_settings_rec s;
  image_settings_io(0, &s);
  const int format = s.format;
  // A null message marks a line that must succeed. The jpeg row shows that the movie kind is
  // checked before the pages, since there are none here and the complaint is about the kind.
  // Blanks after sqv do not count as a prefix.
  struct {
    const char *line;
    const char *message;
  } cases[] = {
      {"anim_flipbook: run_type step", "There are no flipbook pages to play."},
      {"anim_flipbook: save_images /tmp/qfb_none", "There are no flipbook pages to save."},
      {"anim_flipbook: save_images avi /tmp/qfb_none", "There are no flipbook pages to save."},
      {"anim_flipbook: save_images jpeg /tmp/qfb_none", "Unknown flipbook movie kind 'jpeg'"},
      {"anim_flipbook: save_images sqv   ", "needs a file prefix"},
      {"anim_flipbook: save_images quivane_image x", "no longer supported"},
      {"anim_flipbook: load_type transient_data", nullptr},
      {"anim_flipbook: load", "Your data only\ncontains 1 time step."},
  };
  // Rows share state, so their order matters: load_type picks the transient load that the last
  // line then refuses for having a single time step.
  for (auto &c : cases) {
    SCOPED_TRACE(c.line);
    std::string err;
    const int r = qtest::run_lines({c.line}, &err);
    if (!c.message) {
      EXPECT_NE(r, -1) << err;
      continue;
    }
    EXPECT_EQ(r, -1);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // A save that did not go ahead leaves the image format alone.
    image_settings_io(0, &s);
    EXPECT_EQ(s.format, format);
  }
}

}  // namespace
