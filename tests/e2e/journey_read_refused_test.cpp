// A read the server refuses, as a person meets it in the real main window on
// the real stand-in: File > Data (Reader), a format and a file, Okay (and
// the simple loader's Okay for a single-file format).  The File Selection
// dialog comes back for another try and the error box says why; the box
// stands over the dialog, so the person reads it and closes it with its
// own Okay, pressed with the real pointer where the box shows.
#include <gtest/gtest.h>

#include <Xm/FileSB.h>

#include <string>
#include <vector>

#include "data/data_format.h"
#include "data/ui/data_windep.h"
#include "journey_geom.h"
#include "ui/file_select.h"
#include "ui/general_windep.h"

namespace {

struct Refused_read {
  const char *name;
  const char *format;  // the Format row chosen
  const char *file;    // the geometry file typed
  bool simple_loader;  // a single-file format: its loader's Okay reads
  const char *reason;  // the start of the error box's text
};

const Refused_read Refused_reads[] = {
    // The stand-in reads no single-file format: the geometry is refused.
    {"single-file format", "FIDAP NEUTRAL", "single.neu", true, "ERROR: Error opening files."},
    // A Case file that is not there.
    {"missing case file", "Case", "not_there.vtk", false, "ERROR: "},
};

class JourneyReadRefused : public qtest::JourneyModelRoad {};

TEST_P(JourneyReadRefused, TheReasonShowsOverTheDialogItBringsBack) {
  if (alone()) return;
  for (const Refused_read &r : Refused_reads) {
    SCOPED_TRACE(r.name);
    menu("File", {"Data (Reader)..."});
    ASSERT_TRUE(wait_for([] { return up(Fileselect_dialog); })) << "the Data Reader is not up";
    choose(Fileselect_format_optmen, r.format);
    type_into(Fileselect_path_text, qtest::test_data() + "/vtk", false);
    type_into(Fileselect_geom_text, r.file, false);
    click(Fileselect_okay_but);
    if (r.simple_loader) {
      ASSERT_TRUE(wait_for([] { return File_tarvdata_dialog && up(File_tarvdata_dialog); }))
          << "the simple loader is not up";
      click(XtNameToWidget(File_tarvdata_dialog, "readtarvOk"));
    }
    ASSERT_TRUE(wait_for([] { return Err_dialog && XtIsManaged(Err_dialog); }))
        << "no error box";
    EXPECT_EQ(text_of(Disperr_errlabel).rfind(r.reason, 0), 0u) << text_of(Disperr_errlabel);
    ASSERT_TRUE(wait_for([] { return up(Fileselect_dialog); })) << "the Data Reader is not back";
    // The box's Okay, pressed where the screen shows it, closes it: a box
    // under the dialog would leave the press to the dialog.
    click(XtNameToWidget(Err_dialog, "de-frame.de-form.Okay"));
    ASSERT_TRUE(wait_for([] { return !XtIsManaged(Err_dialog); }, 3000))
        << "the error box stays: the File Selection dialog covers it";
    click(XmFileSelectionBoxGetChild(Fileselect_dialog, XmDIALOG_CANCEL_BUTTON));
    ASSERT_TRUE(wait_for([] { return !up(Fileselect_dialog); }));
  }
}

// Whether any reader's loader dialog is up.
bool a_loader_up() {
  for (Widget d : {File_genericdata_dialog, File_tarvdata_dialog, File_abaqusdata_dialog,
                   File_plot3ddata_dialog, File_n3sdata_dialog, File_estetdata_dialog,
                   File_estetvctbld_dialog})
    if (d && JourneyReadRefused::up(d)) return true;
  return false;
}

// The refusal each format gives to an Okay without a file name.
std::string refusal_of(int code) {
  if (code == 1) return "ERROR: Must enter a geometry or a results file name.";
  if (code == 3) return "ERROR: Must enter a both the geometry and results file name.";
  return "ERROR: Must enter the geometry file name.";
}

// Okay with the file fields empty, for every format row the Data Reader
// offers: the error box says which name is missing, no loader opens and the
// session record gains nothing.
TEST_P(JourneyReadRefused, OkayWithoutAFileNameSaysWhichNameIsMissing) {
  if (alone()) return;
  const std::string before = record();
  menu("File", {"Data (Reader)..."});
  ASSERT_TRUE(wait_for([] { return up(Fileselect_dialog); })) << "the Data Reader is not up";
  int walked = 0;
  for (int r = 0; r < DATA_FORMAT_ROWS; r++) {
    if (!XtIsManaged(Data_format_menu[r].widget)) continue;
    const std::string label = text_of(Data_format_menu[r].widget);
    SCOPED_TRACE(label);
    if (!up(Fileselect_dialog)) menu("File", {"Data (Reader)..."});
    ASSERT_TRUE(wait_for([] { return up(Fileselect_dialog); })) << "the Data Reader is not up";
    choose(Fileselect_format_optmen, label);
    type_into(Fileselect_geom_text, "", false);
    if (XtIsSensitive(Fileselect_result_text)) type_into(Fileselect_result_text, "", false);
    click(Fileselect_okay_but);
    ASSERT_TRUE(wait_for([] { return Err_dialog && XtIsManaged(Err_dialog); })) << "no error box";
    EXPECT_EQ(text_of(Disperr_errlabel).rfind(refusal_of(Data_format_rows[r].code), 0), 0u)
        << text_of(Disperr_errlabel);
    EXPECT_FALSE(a_loader_up()) << "a loader opened with nothing to load";
    EXPECT_EQ(record(), before) << "the refused Okay was recorded";
    click(XtNameToWidget(Err_dialog, "de-frame.de-form.Okay"));
    ASSERT_TRUE(wait_for([] { return !XtIsManaged(Err_dialog); }, 3000));
    walked++;
  }
  EXPECT_GE(walked, 11) << "the fixed formats were not all offered";
  if (up(Fileselect_dialog)) click(XmFileSelectionBoxGetChild(Fileselect_dialog, XmDIALOG_CANCEL_BUTTON));
  ASSERT_TRUE(wait_for([] { return !up(Fileselect_dialog); }));
}

// A name typed for one format's files does not stay for the next format's:
// for each offered format row in turn, names typed into every field it
// leaves open are gone once the next row is chosen, while choosing the
// same row again keeps them.
TEST_P(JourneyReadRefused, AFormatChangeEmptiesTheNamesTypedForTheFormatBefore) {
  if (alone()) return;
  menu("File", {"Data (Reader)..."});
  ASSERT_TRUE(wait_for([] { return up(Fileselect_dialog); })) << "the Data Reader is not up";
  std::vector<std::string> labels;
  for (int r = 0; r < DATA_FORMAT_ROWS; r++)
    if (XtIsManaged(Data_format_menu[r].widget)) labels.push_back(text_of(Data_format_menu[r].widget));
  ASSERT_GE(labels.size(), 2u);
  const Widget fields[] = {Fileselect_geom_text, Fileselect_result_text, Fileselect_meas_text};
  for (size_t k = 0; k < labels.size(); k++) {
    const std::string &from = labels[k], &to = labels[(k + 1) % labels.size()];
    SCOPED_TRACE(from + " to " + to);
    choose(Fileselect_format_optmen, from);
    int typed = 0;
    for (Widget f : fields)
      if (XtIsSensitive(f)) {
        type_into(f, "box.vtk", false);
        typed++;
      }
    ASSERT_GT(typed, 0) << "no field open";
    choose(Fileselect_format_optmen, from);
    EXPECT_EQ(text_of(Fileselect_geom_text), "box.vtk") << "the same format emptied the name";
    choose(Fileselect_format_optmen, to);
    for (Widget f : fields) EXPECT_EQ(text_of(f), "") << XtName(f) << " keeps the name";
  }
  click(XmFileSelectionBoxGetChild(Fileselect_dialog, XmDIALOG_CANCEL_BUTTON));
  ASSERT_TRUE(wait_for([] { return !up(Fileselect_dialog); }));
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyReadRefused,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);

}  // namespace
