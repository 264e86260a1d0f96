// A person's road through the picture's outputs, in the real main window on
// the real stand-in server, driven by the real pointer and keys: a series
// read through File > Data (Reader) and Load All; File > Print/Save
// Image... saving the picture as JPEG, TIFF and Encapsulated PostScript,
// each format chosen in the Image/Movie Format And Options dialog, and the
// dialog's "Current Format" label following each choice (a format picked in
// the list and not yet okayed asks before an existing file of its own
// extension is overwritten); a keyframe animation of two keyframes a view
// apart, recorded from its recorder dialog as an AVI movie and as an MPEG
// movie, the recorder's label following the format; the series loaded as a
// flipbook and its pages saved as numbered TIFF files from the "Save
// Flipbook Pages To" dialog, whose label follows the format too.  Every
// file is read back by a reader of its own (identify, tiffinfo, ffprobe,
// ffmpeg, Ghostscript), and the session record plays in a fresh client to
// the same picture and the same files.  The road runs at 1280 x 1024 and
// at 1024 x 768 with -smallscreen.
#include <gtest/gtest.h>

#include <Xm/MessageB.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

#include "anim/flipbook.h"
#include "app/ui/feature_icons.h"
#include "anim/ui/qintr_flipbook_intf.h"
#include "anim/ui/qintr_keyframe_intf.h"
#include "data/ui/data_windep.h"
#include "harness.h"
#include "journey.h"
#include "journey_files.h"
#include "model/keyframes.h"
#include "model/part_table.h"
#include "output/ui/image_dialogs.h"
#include "ui/file_select.h"
#include "ui/general_windep.h"
#include "ui/mainwin_state.h"
#include "xm_lists.h"
#include "xt_shell.h"
#include "xtest_pointer.h"

namespace {

using qtest::JourneyTest;

const int Flipbook_feature = 15, Keyframe_feature = 16;

class JourneyImageRoad : public JourneyTest {
 protected:
  // The moving plate's four steps read as a series through File > Data
  // (Reader), every part built with Load All, the loader closed.
  void load_series() {
    menu("File", {"Data (Reader)..."});
    ASSERT_TRUE(wait_for([] { return up(Fileselect_dialog); })) << "the Data Reader is not up";
    choose(Fileselect_format_optmen, "Case");
    type_into(Fileselect_path_text, qtest::test_data() + "/vtk/moving", false);
    type_into(Fileselect_geom_text, "moving_0000.vtk", false);
    click(Fileselect_okay_but);
    ASSERT_EQ(qtest::xt_take_error(), "");
    ASSERT_TRUE(wait_for([] { return up(File_genericdata_dialog); })) << "the part loader is not up";
    click(showing(File_genericdata_dialog, "DataGenericLoadAll"));
    ASSERT_EQ(qtest::xt_take_error(), "");
    ASSERT_GT(Num_p_loaded, 0);
    click(showing(File_genericdata_dialog, "DataGenericUnstClose"));
    ASSERT_TRUE(wait_for([] { return !up(File_genericdata_dialog); }));
  }

  // The format chosen in the Image/Movie Format And Options dialog that
  // format_button opens: its row clicked in the list, more options set
  // (options), Okay.
  void pick_format(Widget format_button, const std::string &row,
                   const std::function<void()> &options = {}) {
    SCOPED_TRACE(row);
    click(format_button);
    ASSERT_TRUE(wait_for([] { return up(Imageformat_dialog); })) << "no format dialog";
    ASSERT_TRUE(click_row_ending(Imagesavprnt_type_list, row))
        << testing::PrintToString(qtest::xm_list_items(Imagesavprnt_type_list));
    if (options) options();
    click(showing(Imageformat_dialog, "ImageFormatOkay"));
    ASSERT_EQ(qtest::xt_take_error(), "");
    ASSERT_TRUE(wait_for([] { return !up(Imageformat_dialog); })) << "the format dialog stays";
  }

  // File > Print/Save Image..., the dialog up.
  void open_save_image() {
    menu("File", {"Print/Save Image..."});
    ASSERT_TRUE(wait_for([] { return up(Imagesavprnt_dialog); })) << "no Print/Save Image dialog";
  }

  // The picture saved to prefix from the Print/Save Image dialog in the
  // format chosen (with its options); the dialog's label names the format
  // stored before (when before is given) and the one chosen at once.
  void save_image_as(const std::string &row, const std::string &label, const std::string &prefix,
                     const std::function<void()> &options = {}, const std::string &before = "") {
    SCOPED_TRACE(row);
    open_save_image();
    if (HasFatalFailure()) return;
    if (!before.empty()) {
      EXPECT_EQ(text_of(Imagesavprnt_format_label), "Current Format: " + before);
    }
    pick_format(showing(Imagesavprnt_dialog, "SaveImageFormat"), row, options);
    if (HasFatalFailure()) return;
    EXPECT_EQ(text_of(Imagesavprnt_format_label), "Current Format: " + label);
    ASSERT_TRUE(XmToggleButtonGetState(Imagesavprnt_file_tggl)) << "To File(Prefix) is off";
    type_into(Imagesavprnt_file_text, prefix, false);
    click(showing(Imagesavprnt_dialog, "SaveImageOkay"));
    ASSERT_EQ(qtest::xt_take_error(), "");
    ASSERT_TRUE(wait_for([] { return !up(Imagesavprnt_dialog); })) << "the dialog stays";
  }

  // The warning box the next click brings up: its text kept in *text, then
  // answered with Cancel.
  static void cancel_warning_when_up(std::string *text) {
    meanwhile([] { return Warn_dialog && up(Warn_dialog); }, [text] {
      *text = qtest::xm_label_text(XmMessageBoxGetChild(Warn_dialog, XmDIALOG_MESSAGE_LABEL));
      while (!text->empty() && text->back() == '\n') text->pop_back();
      click(XmMessageBoxGetChild(Warn_dialog, XmDIALOG_CANCEL_BUTTON));
    });
  }

  // Pixels of p other than its corner's colour.
  static long drawn(const qtest::Pixels &p) {
    if (!p.ok()) return 0;
    const unsigned char *bg = p.at(0, 0);
    return count_pixels(p, 0, 0, 1, 1, [bg](const unsigned char *c) {
      return c[0] != bg[0] || c[1] != bg[1] || c[2] != bg[2];
    });
  }
};

TEST_P(JourneyImageRoad, ImagesMoviesAndFlipbookPagesSavedFromTheirDialogs) {
  if (alone()) return;
  load_series();
  if (HasFatalFailure()) return;
  const qtest::Pixels model = graphics("model");
  ASSERT_TRUE(model.ok());
  ASSERT_GT(drawn(model), 500) << "the plate does not show";

  // ---- Print/Save Image: JPEG, TIFF, EPS ----
  const std::string shot = work("shot");
  save_image_as("JPEG", "JPEG", shot, {}, "Silicon Graphics RGB");
  ASSERT_FALSE(HasFatalFailure());
  const qtest::Image_read jpeg = qtest::identify_image(shot + ".jpg");
  EXPECT_EQ(jpeg.format, "JPEG");
  EXPECT_EQ(jpeg.w, model.w);
  EXPECT_EQ(jpeg.h, model.h);
  // The picture itself: the coding keeps each 8 x 8 block's mean colour
  // though it smears thin lines within it.
  const long jpeg_off = qtest::blocks_off(qtest::read_pixels(shot + ".jpg"), model, 8, 12);
  EXPECT_EQ(jpeg_off, 0) << "the JPEG is not the picture";

  save_image_as("TIFF", "TIFF", shot);
  ASSERT_FALSE(HasFatalFailure());
  const qtest::Tiff_read tiff = qtest::tiffinfo_read(shot + ".tif");
  EXPECT_EQ(tiff.w, model.w) << tiff.report;
  EXPECT_EQ(tiff.h, model.h) << tiff.report;
  const long tiff_off = JourneyTest::pixels_off(qtest::read_pixels(shot + ".tif"), model, 2);
  EXPECT_EQ(tiff_off, 0) << "the TIFF is not the picture";

  // JPEG picked in the list, not okayed, and the main Okay: the JPEG file
  // of the same prefix exists, so the person is asked first; a Cancel
  // keeps it.
  const std::string jpeg_bytes = qtest::read_file(shot + ".jpg");
  open_save_image();
  ASSERT_FALSE(HasFatalFailure());
  click(showing(Imagesavprnt_dialog, "SaveImageFormat"));
  ASSERT_TRUE(wait_for([] { return up(Imageformat_dialog); }));
  ASSERT_TRUE(click_row_ending(Imagesavprnt_type_list, "JPEG"));
  // (The format dialog, placed at the pointer, covers the main Okay: the
  // prefix's Return okays the dialog.)
  std::string asked;
  cancel_warning_when_up(&asked);
  type_into(Imagesavprnt_file_text, shot, true);
  ASSERT_TRUE(wait_for([&asked] { return !asked.empty(); }, 5000))
      << "an existing " << shot << ".jpg is overwritten without a question";
  EXPECT_EQ(asked, "File '" + shot + ".jpg' already exists.\nOkaying will overwrite it.");
  EXPECT_EQ(qtest::read_file(shot + ".jpg"), jpeg_bytes);
  EXPECT_TRUE(up(Imagesavprnt_dialog)) << "a refused Okay closes the dialog";
  EXPECT_EQ(text_of(Imagesavprnt_format_label), "Current Format: TIFF");
  click(showing(Imageformat_dialog, "ImageFormatCancel"));
  click(showing(Imagesavprnt_dialog, "SaveImageCancel"));
  ASSERT_TRUE(wait_for([] { return !up(Imagesavprnt_dialog) && !up(Imageformat_dialog); }));

  save_image_as("PostScript", "PostScript", shot, [] {
    ASSERT_TRUE(up(Imagesavprnt_eps_tggl)) << "no Encapsulated toggle for PostScript";
    click(Imagesavprnt_eps_tggl);
    ASSERT_TRUE(XmToggleButtonGetState(Imagesavprnt_eps_tggl));
  });
  ASSERT_FALSE(HasFatalFailure());
  const qtest::Eps_read eps = qtest::ghostscript_eps(shot + ".eps", work("eps.ppm"));
  ASSERT_TRUE(eps.has_box) << "no bounding box";
  ASSERT_TRUE(eps.page.ok()) << eps.err;
  EXPECT_EQ(eps.err, "");
  // The page has the picture's proportions and shows the plate.
  const double box_aspect = double(eps.urx - eps.llx) / (eps.ury - eps.lly);
  EXPECT_NEAR(box_aspect, double(model.w) / model.h, 0.03);
  EXPECT_GT(count_pixels(eps.page, 0, 0, 1, 1,
                         [](const unsigned char *c) { return c[0] > 150 && c[1] < 80 && c[2] < 80; }),
            500)
      << "the EPS page does not show the red plate";

  // ---- a keyframe movie, AVI then MPEG ----
  feature(Keyframe_feature);
  Widget keyf = Feature_tbl[Keyframe_feature].panel;
  ASSERT_TRUE(wait_for([keyf] { return keyf && up(keyf); })) << "no keyframe panel";
  click(showing(keyf, "IntrKeyfCreate"));
  ASSERT_EQ(qtest::xt_take_error(), "");
  // The model turned by a drag of button 1 across the graphics area, a
  // second keyframe.
  // Pressed, held a few reads, moved in steps, held, let go.
  int reads = 0;
  bool pressed = false, released = false;
  ASSERT_TRUE(in_graphics_loop(model.w / 2, model.h / 2, [&](int b1, int, int) {
    if (!pressed) return !(pressed = qtest::xdotool({"mousedown", "1"}));
    if (b1 && !released && ++reads > 5 && reads <= 15)
      qtest::xdotool({"mousemove_relative", "--", "12", "4"});
    if (reads > 20 && !released) released = qtest::xdotool({"mouseup", "1"});
    return released && !b1;
  })) << "the drag did not end";
  const qtest::Pixels turned = graphics("turned");
  EXPECT_GT(JourneyTest::pixels_off(model, turned, 16), 200) << "the view did not change";
  click(showing(keyf, "IntrKeyfCreate"));
  ASSERT_EQ(qtest::xt_take_error(), "");
  int keyframes = 0;
  get_number_of_keyframes_defined(&keyframes);
  ASSERT_EQ(keyframes, 2);
  // Two sub-frames between them: a run of four frames.
  click(showing(keyf, "IntrKeyfSpdAct"));
  ASSERT_TRUE(wait_for([] { return up(Featintr_keyfspdact_dialog); }));
  type_into(Featintr_keyfspdactbetw_text, "2");
  ASSERT_EQ(qtest::xt_take_error(), "");
  click(showing(Featintr_keyfspdact_dialog, "IntrKeyfSpdActClose"));
  // The recorder: to file, its label naming the format stored last.
  click(showing(keyf, "IntrKeyfRec"));
  ASSERT_TRUE(wait_for([] { return up(Featintr_keyfrec_dialog); })) << "no recorder dialog";
  EXPECT_EQ(text_of(Featintr_keyfcurformat_lbl), "Current Format: PostScript");
  click(Featintr_keyfrectype_tggl);
  ASSERT_TRUE(XmToggleButtonGetState(Featintr_keyfrectype_tggl));
  const std::string movie = work("turn");
  const struct {
    const char *row, *extension;
    int w, h;
  } movies[] = {{"AVI", ".avi", model.w, model.h},
                // MPEG pictures have even sides.
                {"MPEG", ".mpg", (model.w + 1) / 2 * 2, (model.h + 1) / 2 * 2}};
  for (const auto &m : movies) {
    SCOPED_TRACE(m.row);
    if (!up(Featintr_keyfrec_dialog)) {
      click(showing(keyf, "IntrKeyfRec"));
      ASSERT_TRUE(wait_for([] { return up(Featintr_keyfrec_dialog); })) << "no recorder dialog";
      ASSERT_TRUE(XmToggleButtonGetState(Featintr_keyfrectype_tggl)) << "recording was not kept";
    }
    pick_format(Featintr_keyfrecformat_but, m.row);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(text_of(Featintr_keyfcurformat_lbl), std::string("Current Format: ") + m.row);
    type_into(Featintr_keyfrecfile_text, movie);
    ASSERT_EQ(qtest::xt_take_error(), "");
    // The recorder opened where the pointer was, over the panel's Run
    // button: it is closed first, as a person would, and keeps its settings.
    click(showing(Featintr_keyfrec_dialog, "IntrKeyfRecClose"));
    ASSERT_TRUE(wait_for([] { return !up(Featintr_keyfrec_dialog); }));
    click(showing(keyf, "IntrKeyfRun"));
    ASSERT_EQ(qtest::xt_take_error(), "");
    const qtest::Movie_read read = qtest::ffprobe_movie(movie + m.extension);
    EXPECT_EQ(read.frames, 4) << read.report;
    EXPECT_EQ(read.w, m.w) << read.report;
    EXPECT_EQ(read.h, m.h) << read.report;
  }
  // The keyframes' pictures differ: the movie turns.
  const std::vector<std::string> digests = qtest::movie_frame_digests(movie + ".avi");
  ASSERT_EQ(digests.size(), 4u) << testing::PrintToString(digests);
  EXPECT_NE(digests.front(), digests.back()) << "the movie does not turn";

  // ---- the flipbook: the series' steps as pages, saved as TIFF files ----
  feature(Flipbook_feature);
  Widget flip = Feature_tbl[Flipbook_feature].panel;
  ASSERT_TRUE(wait_for([flip] { return flip && up(flip); })) << "no flipbook panel";
  choose(Featintr_fliploadtype_optmen, "Transient");
  click(Featintr_flipload_but);
  ASSERT_EQ(qtest::xt_take_error(), "");
  ASSERT_EQ(Flipbook_state.page_count, 4) << "one page a step";
  click(Featintr_fliprecord_but);
  ASSERT_TRUE(wait_for([] { return up(Featintr_flipsave_dialog); })) << "no Save Flipbook Pages To";
  EXPECT_EQ(text_of(Featintr_flipcurformat_lbl), "Current Format: MPEG");
  pick_format(showing(Featintr_flipsave_dialog, "IntrFlipBkSaveFormat"), "TIFF");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(text_of(Featintr_flipcurformat_lbl), "Current Format: TIFF");
  const std::string pages = work("page");
  type_into(Featintr_flipsavefile_text, pages, false);
  click(Featintr_flipsaveokay_but);
  ASSERT_EQ(qtest::xt_take_error(), "");
  ASSERT_TRUE(wait_for([] { return !up(Featintr_flipsave_dialog); }));
  std::vector<std::string> page_files;
  std::vector<qtest::Pixels> page_pixels;
  for (int k = 1; k <= 4; k++) {
    char name[32];
    snprintf(name, sizeof name, "_%04d.tif", k);
    page_files.push_back(pages + name);
    const qtest::Tiff_read t = qtest::tiffinfo_read(page_files.back());
    EXPECT_EQ(t.w, model.w) << page_files.back() << "\n" << t.report;
    EXPECT_EQ(t.h, model.h) << page_files.back() << "\n" << t.report;
    page_pixels.push_back(qtest::read_pixels(page_files.back()));
    EXPECT_GT(drawn(page_pixels.back()), 500) << page_files.back() << " is blank";
  }
  EXPECT_EQ(qtest::read_file(pages + "_0005.tif"), "") << "a page too many";
  // The plate moves from step to step.
  for (size_t k = 1; k < page_pixels.size(); k++)
    EXPECT_GT(JourneyTest::pixels_off(page_pixels[k - 1], page_pixels[k], 16), 50)
        << "pages " << k << " and " << k + 1 << " show the same";

  // The pages' run stopped: the scene as it is drawn.
  choose(Featintr_flipruntype_optmen, "Off");
  const qtest::Pixels last = graphics("last");
  ASSERT_GT(drawn(last), 500);

  // ---- the replay: the same picture and the same files ----
  std::vector<std::string> files = {shot + ".jpg", shot + ".tif", shot + ".eps", movie + ".avi"};
  files.insert(files.end(), page_files.begin(), page_files.end());
  for (const std::string &f : files) keep_file(f);
  // The MPEG movie is compared by its decoded frames.
  const std::vector<std::string> mpeg_frames = qtest::movie_frame_digests(movie + ".mpg");
  ASSERT_EQ(mpeg_frames.size(), 4u);
  ASSERT_EQ(unlink((movie + ".mpg").c_str()), 0);
  expect_replay(last, files, qtest::postscript_stamp);
  EXPECT_EQ(qtest::movie_frame_digests(movie + ".mpg"), mpeg_frames)
      << "the replayed MPEG movie has other frames";
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyImageRoad,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

}  // namespace
